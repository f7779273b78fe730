// Path fields: a line edit, a requester button and their notifications.
#include "path_field.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

// Joins a line edit and a requester button into one widget with two signals. textChanged passes on
// each change of the text, typed or set by code, while acknowledged marks a finished entry. A path
// chosen in openRequester is written to the edit before it is acknowledged, so listeners already
// find it in text().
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
    // Reached by Tab but not by a click, so clicking leaves the focus where it was.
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

void PathField::openRequester() {
    const QString start = edit_->text().isEmpty() ? QDir::homePath() : edit_->text();
    const QString chosen =
        kind_ == Kind::Directory
            ? QFileDialog::getExistingDirectory(this, title_, start, QFileDialog::ShowDirsOnly)
            : QFileDialog::getOpenFileName(this, title_, start);
    // A cancelled requester returns an empty string: the old text stays and nothing is
    // acknowledged.
    if (chosen.isEmpty()) {
        return;
    }
    edit_->setText(chosen);
    emit acknowledged();
}
