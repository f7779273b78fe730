// Tessarine's window program: start-up, the event loop and the quit path.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "app_identity.h"
#include "app_texts.h"
#include "signal_pipe.h"
#include "tessarine_app.h"

int main(int argc, char **argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QLatin1String(kAppBaseName));
    QApplication::setApplicationName(QLatin1String(kAppBaseName));
    QApplication::setApplicationDisplayName(QLatin1String(kAppTitle));
    QApplication::setApplicationVersion(QStringLiteral(TESSARINE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tessarine"));
    // Closing the about or the picture window must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    load_interface_texts();

    SignalPipe termination;
    TessarineApp tessarine;
    QObject::connect(&termination, &SignalPipe::terminationRequested, &tessarine,
                     &TessarineApp::quitRequested);
    // exit(), not quit(): quit() would first ask every window to close.
    QObject::connect(
        &tessarine, &TessarineApp::quitRequested, &application, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    tessarine.startUp();
    if (qEnvironmentVariable("TESSARINE_DEBUG") == QLatin1String("1")) {
        std::fprintf(stderr, "tessarine: main window shown after %lld ms\n",
                     static_cast<long long>(sinceStart.elapsed()));
    }
    QApplication::exec();
    tessarine.shutDown();
    return 0;
}
