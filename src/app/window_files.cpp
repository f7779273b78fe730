// Default wiring of the settings requester, viewer and preferences into the application.
#include "window_files.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "main_window.h"
#include "preferences.h"
#include "tessarine_app.h"

void installWindowFiles(TessarineApp &app) {
    app.fileRequester = [&app](const QString &title, const QString &start, bool drawersOnly,
                               RequesterPurpose purpose) {
        return showFileDialog(app.WI_MainWindow, title, start, drawersOnly, purpose);
    };
    app.settingsDrawer = defaultRequesterDrawer();
    app.openWithDefaultViewer = [](const QString &path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    app.loadCfg = [&app] { loadCfg(app); };
    app.saveCfg = [&app] { saveCfg(app); };
}

int askSettingsFile(TessarineApp &app, QString &path, RequesterPurpose purpose) {
    return aslReq(
        app.fileRequester, [&app](const QString &text) { app.Error(text); },
        QStringLiteral("Please select file to save"), path, &app.settingsDrawer, false, purpose);
}

std::string localPath(const QString &path) {
    return QFile::encodeName(path).toStdString();
}
