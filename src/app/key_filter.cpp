// Accepted-character filtering for text fields.
#include "key_filter.h"

#include <QLineEdit>

AcceptedCharacters::AcceptedCharacters(const QString &accepted, QLineEdit *field)
    : QValidator(field), accepted_(accepted), lastText_(field->text()) {
    // While an edit is checked the field already holds the new text, so
    // the text before it is kept here.
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString &text) { lastText_ = text; });
}

int AcceptedCharacters::foreignCount(const QString &text) const {
    int count = 0;
    for (const QChar c : text) {
        if (!accepted_.contains(c)) {
            ++count;
        }
    }
    return count;
}

QValidator::State AcceptedCharacters::validate(QString &input, int &) const {
    return foreignCount(input) <= foreignCount(lastText_) ? Acceptable : Invalid;
}
