// A text field with a button beside it that opens a file or directory requester.
#pragma once

#include <QString>
#include <QWidget>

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
    QLineEdit *lineEdit() const { return edit_; }
    QToolButton *requesterButton() const { return button_; }
    QString requesterTitle() const { return title_; }

  signals:
    // Return pressed in the field, or a path chosen in the requester.
    void acknowledged();
    // Every change of the text.
    void textChanged(const QString &text);

  private:
    void openRequester();

    Kind kind_;
    QString title_;
    QLineEdit *edit_;
    QToolButton *button_;
};
