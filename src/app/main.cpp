// Tessarine's window program: start-up, the event loop and the quit path.
#include <QApplication>

#include "app_identity.h"
#include "app_texts.h"
#include "signal_pipe.h"
#include "tessarine_app.h"

int main(int argc, char **argv) {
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
    QObject::connect(&tessarine, &TessarineApp::quitRequested, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    tessarine.startUp();
    QApplication::exec();
    tessarine.shutDown();
    return 0;
}
