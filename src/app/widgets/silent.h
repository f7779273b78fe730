// SPDX-License-Identifier: GPL-3.0-or-later
// Setting a gadget's value without firing its notifications.
#pragma once

#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>

#include "app/widgets/key_filter.h"

// Sets the text of `field` without notifying anyone of the change.
inline void set_text_silently(QLineEdit *field, const QString &text) {
    const QSignalBlocker blocker(field);
    field->setText(text);
    if (const auto *filter = qobject_cast<const AcceptedCharacters *>(field->validator())) {
        filter->remember(field->text());
    }
}
