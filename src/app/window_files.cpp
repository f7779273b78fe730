// The settings requester over the shared drawer, and local file names.
#include "window_files.h"

#include <QFile>

int ask_settings_file(SettingsFiles &files, QString &path, RequesterPurpose purpose) {
    return aslReq(files.requester, files.presentMessage,
                  QStringLiteral("Please select file to save"), path, &files.drawer, false,
                  purpose);
}

std::string local_path(const QString &path) {
    return QFile::encodeName(path).toStdString();
}
