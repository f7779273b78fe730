// SPDX-License-Identifier: GPL-3.0-or-later
// Tessarine's window program: start-up, the event loop and the quit path.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/shell/command_line.h"
#include "app/shell/runtime_dir.h"
#include "app/shell/signal_pipe.h"
#include "app/shell/tessarine_app.h"
#include "app/texts/app_identity.h"
#include "app/texts/app_texts.h"
#include "app/texts/toolkit_texts.h"
#include "file/open_files_limit.h"
#include "file/report.h"
#include "pixels/decode_limits.h"

namespace {

void name_application() {
    QCoreApplication::setOrganizationName(QLatin1String(kAppBaseName));
    QCoreApplication::setApplicationName(QLatin1String(kAppBaseName));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARINE_VERSION));
}

// Our texts and Qt's own in the same language, so the window speaks one.
void load_all_texts() {
    load_interface_texts();
    load_toolkit_texts(interface_language());
}

// --help and --version need no display: a plain application answers them.
int answer_information(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    name_application();
    load_all_texts();
    read_command_line(application);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    limit_library_memory();
    if (asks_for_information(argc, argv)) {
        return answer_information(argc, argv);
    }
    QElapsedTimer sinceStart;
    sinceStart.start();
    ensure_runtime_dir();
    // Before Qt starts its threads; a deep album tree holds a few files
    // open a level.
    raise_open_files_limit();
    QApplication application(argc, argv);
    name_application();
    // No display name: Qt would append it to every window title, and the
    // titles are meant to read exactly as set.
    QApplication::setDesktopFileName(QStringLiteral("tessarine"));
    // Closing the about or the picture window must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    load_all_texts();
    read_command_line(application);

    SignalPipe termination;
    TessarineApp tessarine;
    QObject::connect(&termination, &SignalPipe::terminationRequested, &tessarine,
                     &TessarineApp::quitRequested);
    // exit(), not quit(): quit() would first ask every window to close.
    QObject::connect(
        &tessarine, &TessarineApp::quitRequested, &application, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    tessarine.startUp();
    report_debug("tessarine: main window shown after %lld ms\n",
                 static_cast<long long>(sinceStart.elapsed()));
    QApplication::exec();
    // The quit path waits for the pictures in hand; a termination signal
    // meanwhile, the second stop, cancels them instead.
    termination.setCancelFlag(&tessarine.bridge().state().cancelPictures);
    tessarine.shutDown();
    termination.setCancelFlag(nullptr);
    return 0;
}
