// SPDX-License-Identifier: GPL-3.0-or-later
// Path fields: a line edit, a requester button and their notifications.
#include "app/widgets/path_field.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "app/widgets/field_bytes.h"

PathField::PathField(Kind kind, const QString &title, int maxLength, QWidget *parent)
    : QWidget(parent),
      kind_(kind),
      title_(title),
      edit_(new QLineEdit(this)),
      button_(new QToolButton(this)) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    edit_->setMaxLength(maxLength);
    button_->setIcon(style()->standardIcon(kind == Kind::Directory ? QStyle::SP_DirOpenIcon
                                                                   : QStyle::SP_FileDialogStart));
    button_->setToolTip(title);
    button_->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::returnPressed, this, &PathField::acknowledged);
    connect(edit_, &QLineEdit::textChanged, this, &PathField::textChanged);
    connect(button_, &QToolButton::clicked, this, &PathField::openRequester);
}

QString PathField::text() const {
    return edit_->text();
}

void PathField::setText(const QString &text) {
    edit_->setText(text);
}

std::string PathField::bytes() const {
    return field_bytes(edit_);
}

void PathField::setBytes(std::string_view bytes) {
    const QString textBefore = edit_->text();
    const std::string bytesBefore = this->bytes();
    set_field_bytes(edit_, bytes);
    // "Caf\xe9" and the UTF-8 "Caf\xc3\xa9" show alike: the field's own
    // signal stays quiet, yet the path is another one.
    if (edit_->text() == textBefore && this->bytes() != bytesBefore) {
        emit textChanged(textBefore);
    }
}

namespace {

// True when `path` names something as it stands (a link counts).
bool names_something(const QByteArray &path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

}  // namespace

void PathField::takeChosenPath(const QString &chosen) {
    // Qt shows a name that is not UTF-8 with replacement marks; encoded
    // again it names another path, or none. Such a folder is not used.
    const QByteArray local = QFile::encodeName(chosen);
    if (chosen.contains(QChar::ReplacementCharacter) || !names_something(local)) {
        emit pathRefused(chosen);
        return;
    }
    setBytes(local.toStdString());
    emit acknowledged();
}

void PathField::openRequester() {
    const std::string current = bytes();
    const QString start =
        current.empty() ? QDir::homePath() : QFile::decodeName(QByteArray::fromStdString(current));
    const QString chosen =
        kind_ == Kind::Directory
            ? QFileDialog::getExistingDirectory(this, title_, start, QFileDialog::ShowDirsOnly)
            : QFileDialog::getOpenFileName(this, title_, start);
    if (chosen.isEmpty()) {
        return;
    }
    takeChosenPath(chosen);
}
