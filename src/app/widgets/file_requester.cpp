// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file requester over QFileDialog, and its path and drawer rules.
#include "app/widgets/file_requester.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/texts/app_texts.h"
#include "file/path_join.h"

namespace {

// Asks the user for a path in two layers. show_file_dialog runs the Qt dialog and reports an
// outcome with drawer and file name apart; aslReq takes any function of that shape, turns its
// answer into one path, a message or a plain 0, and writes the caller's variables only once every
// check has passed.
constexpr int kRequesterHeight = 400;

}  // namespace

QString default_requester_drawer() {
    return QDir::homePath();
}

RequesterAnswer show_file_dialog(QWidget *parent, const QString &title, const QString &startDrawer,
                                 bool drawersOnly, RequesterPurpose purpose) {
    // A QFileDialog is a widget and needs a QApplication. The cast gives null both for a bare
    // QCoreApplication and for no application at all.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        return {RequesterOutcome::NoService, {}, {}};
    }
    QFileDialog dialog(parent, title, startDrawer);
    if (drawersOnly) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else if (purpose == RequesterPurpose::Save) {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.resize(dialog.sizeHint().width(), kRequesterHeight);
    // An accepted dialog with nothing selected counts as cancelled, which also keeps constFirst
    // below from an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {RequesterOutcome::Cancelled, {}, {}};
    }
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    // A chosen directory is itself the drawer, so its whole path is returned; a file such as
    // /home/a/x.txt is split into /home/a and x.txt.
    if (drawersOnly) {
        return {RequesterOutcome::Chosen, chosen.absoluteFilePath(), {}};
    }
    return {RequesterOutcome::Chosen, chosen.absolutePath(), chosen.fileName()};
}

int aslReq(const RequesterDialog &dialog, const std::function<void(const QString &)> &error,
           const QString &title, QString &path, QString *drawer, bool drawersOnly,
           RequesterPurpose purpose) {
    const QString start = drawer != nullptr ? *drawer : default_requester_drawer();
    const RequesterAnswer answer = dialog(title, start, drawersOnly, purpose);
    switch (answer.outcome) {
        case RequesterOutcome::Chosen:
            break;
        case RequesterOutcome::Cancelled:
            return 0;
        case RequesterOutcome::NoService:
            error(QStringLiteral("Cannot open asl.library!"));
            return 0;
        // show_file_dialog never gives this outcome; it is there for other functions passed as the
        // dialog.
        case RequesterOutcome::NoRequester:
            error(drawersOnly ? QStringLiteral("Cannot open requester!")
                              : QStringLiteral("Cannot open requester"));
            return 0;
    }
    QString chosen = answer.drawer;
    if (!drawersOnly) {
        chosen =
            QString::fromStdString(AddPart(answer.drawer.toStdString(), answer.file.toStdString()));
    }
    // Checked before path and drawer are assigned, so a refused name leaves both as they were.
    if (chosen.contains(QChar::ReplacementCharacter)) {
        error(ui_text(Text::kNameNotUtf8).arg(chosen));
        return 0;
    }
    path = chosen;
    if (drawer != nullptr) {
        *drawer = answer.drawer;
    }
    return 1;
}
