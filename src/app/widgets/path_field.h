// SPDX-License-Identifier: GPL-3.0-or-later
// A text field with a button beside it that opens a file or directory requester.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

class QLineEdit;
class QToolButton;

class PathField : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { Directory, File };

    // `title` is the requester's title; `maxLength` the field's length.
    PathField(Kind kind, const QString &title, int maxLength, QWidget *parent = nullptr);

    QString text() const;
    // Replaces the text; notifies textChanged like an edit does.
    void setText(const QString &text);
    // The path as the file system names it (field_bytes).
    std::string bytes() const;
    // Shows the path `bytes` and keeps them (set_field_bytes); notifies
    // textChanged like an edit does, also when only the bytes changed.
    void setBytes(std::string_view bytes);
    // Takes a path the requester chose: one that names an existing file
    // or folder exactly replaces the text and is acknowledged; one whose
    // bytes Qt could not keep (a name that is not UTF-8) is refused with
    // pathRefused and changes nothing.
    void takeChosenPath(const QString &chosen);
    QLineEdit *lineEdit() const { return edit_; }
    QToolButton *requesterButton() const { return button_; }
    QString requesterTitle() const { return title_; }

  signals:
    // Return pressed in the field, or a path chosen in the requester.
    void acknowledged();
    // Every change of the text.
    void textChanged(const QString &text);
    // The requester chose `chosen`, a path that cannot be used as it was
    // shown there.
    void pathRefused(const QString &chosen);

  private:
    void openRequester();

    Kind kind_;
    QString title_;
    QLineEdit *edit_;
    QToolButton *button_;
};
