// The settings requester over the shared drawer, and local file names.
#include "window_files.h"

#include <QFile>

int askSettingsFile(SettingsFiles &files, QString &path, RequesterPurpose purpose) {
    return aslReq(files.requester, files.presentMessage,
                  QStringLiteral("Please select file to save"), path, &files.drawer, false,
                  purpose);
}

std::string localPath(const QString &path) {
    return QFile::encodeName(path).toStdString();
}
