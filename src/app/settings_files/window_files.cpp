// SPDX-License-Identifier: GPL-3.0-or-later
// The settings requester over the shared drawer, and local file names.
#include "app/settings_files/window_files.h"

#include <QDir>
#include <QFile>

#include "app/texts/app_texts.h"
#include "app/widgets/field_bytes.h"
#include "file/report.h"

int ask_settings_file(SettingsFiles &files, QString &path, RequesterPurpose purpose) {
    return aslReq(files.requester, files.presentMessage,
                  QStringLiteral("Please select file to save"), path, &files.drawer, false,
                  purpose);
}

std::string local_path(const QString &path) {
    return QFile::encodeName(path).toStdString();
}

QUrl file_url(const std::string &path) {
    QByteArray absolute = QByteArray::fromStdString(path);
    if (!absolute.startsWith('/')) {
        absolute.prepend(QFile::encodeName(QDir::currentPath()) + '/');
    }
    return QUrl::fromEncoded("file://" + absolute.toPercentEncoding("/"), QUrl::StrictMode);
}

void report_unsaved(SettingsFiles &files, const std::string &file, const SaveOutcome &outcome) {
    if (outcome.written() || !files.presentMessage) {
        return;
    }
    // The form of the worker's messages: the text, then the file and why.
    files.presentMessage(ui_text(Text::kCannotSaveFile) + QLatin1Char('\n') + shown_text(file) +
                         QStringLiteral(": ") +
                         QString::fromLocal8Bit(system_reason(outcome.error)));
}
