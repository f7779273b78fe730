// Setting a gadget's value without firing its notifications.
#pragma once

#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>

// Sets the text of `field` without notifying anyone of the change.
inline void set_text_silently(QLineEdit *field, const QString &text) {
    const QSignalBlocker blocker(field);
    field->setText(text);
}
