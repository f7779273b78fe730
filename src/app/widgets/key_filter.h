// SPDX-License-Identifier: GPL-3.0-or-later
// A validator that refuses new characters outside a set, as a field's accepted keys do.
#pragma once

#include <QHash>
#include <QString>
#include <QValidator>

class QLineEdit;

// Refuses an edit of `field` that brings in a character outside `accepted`.
// Characters the field already held (a default set by the program, such as
// "0083C1" in a lower-case hex field) stay editable and deletable.
class AcceptedCharacters : public QValidator {
    Q_OBJECT
  public:
    AcceptedCharacters(const QString &accepted, QLineEdit *field);
    State validate(QString &input, int &pos) const override;
    // True when the keys may bring `c` into the field.
    bool accepts(QChar c) const { return accepted_.contains(c); }
    // Takes `text` as the field's text; for texts set while its signals
    // are blocked.
    void remember(const QString &text) const { lastText_ = text; }

  private:
    // How often each character outside `accepted_` occurs in `text`.
    QHash<QChar, int> foreignCounts(const QString &text) const;

    QString accepted_;
    mutable QString lastText_;  // the field's text before the edit being checked
};
