// SPDX-License-Identifier: GPL-3.0-or-later
// Accepted-character filtering for text fields.
#include "app/widgets/key_filter.h"

#include <QLineEdit>

AcceptedCharacters::AcceptedCharacters(const QString &accepted, QLineEdit *field)
    : QValidator(field), accepted_(accepted), lastText_(field->text()) {
    // While an edit is checked the field already holds the new text, so
    // the text before it is kept here.
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString &text) { lastText_ = text; });
}

QHash<QChar, int> AcceptedCharacters::foreignCounts(const QString &text) const {
    QHash<QChar, int> counts;
    for (const QChar c : text) {
        if (!accepted_.contains(c)) {
            ++counts[c];
        }
    }
    return counts;
}

QValidator::State AcceptedCharacters::validate(QString &input, int &) const {
    // Counted per character: typing "D" over the "C" of "0083C1" keeps the
    // number of foreign characters, yet brings in one the field never held.
    const QHash<QChar, int> before = foreignCounts(lastText_);
    const QHash<QChar, int> after = foreignCounts(input);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.value() > before.value(it.key(), 0)) {
            return Invalid;
        }
    }
    return Acceptable;
}
