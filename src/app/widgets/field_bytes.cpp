// SPDX-License-Identifier: GPL-3.0-or-later
// Fields that keep the bytes they were filled with beside the text shown.
#include "app/widgets/field_bytes.h"

#include <QByteArray>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "app/widgets/silent.h"
#include "file/utf8_text.h"
#include "settings/gadget_values.h"

namespace {

// The field's remembered bytes and the text they were shown as, kept on
// the field itself so that every gadget can carry them.
constexpr char kBytesProperty[] = "tessarineBytes";
constexpr char kShownProperty[] = "tessarineShown";

// `bytes` as shown, with the byte offset where each UTF-16 unit's
// character starts, and one more entry for the end.
struct ShownBytes {
    QString text;
    std::vector<size_t> unitStart;
};

ShownBytes shown_with_offsets(std::string_view bytes) {
    ShownBytes shown;
    shown.text.reserve(static_cast<qsizetype>(bytes.size()));
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t length = utf8_sequence_length(bytes.substr(at));
        if (length == 0) {
            shown.text += QChar(static_cast<unsigned char>(bytes[at]));
            shown.unitStart.push_back(at);
            ++at;
            continue;
        }
        const QString character = QString::fromUtf8(bytes.data() + at, qsizetype(length));
        for (qsizetype unit = 0; unit < character.size(); ++unit) {
            shown.unitStart.push_back(at);
        }
        shown.text += character;
        at += length;
    }
    shown.unitStart.push_back(bytes.size());
    return shown;
}

void remember(QLineEdit *field, const std::string &bytes, const QString &shown) {
    field->setProperty(kBytesProperty, QByteArray::fromStdString(bytes));
    field->setProperty(kShownProperty, shown);
}

// The bytes as the field keeps them, remembered before the text is set.
QString prepare(QLineEdit *field, std::string_view bytes) {
    const std::string kept =
        cut_to_field_length(bytes, static_cast<size_t>(std::max(field->maxLength(), 0)));
    const QString shown = shown_text(kept);
    remember(field, kept, shown);
    return shown;
}

}  // namespace

QString shown_text(std::string_view bytes) {
    return shown_with_offsets(bytes).text;
}

bool is_utf8(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t length = utf8_sequence_length(bytes.substr(at));
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

void set_field_bytes(QLineEdit *field, std::string_view bytes) {
    field->setText(prepare(field, bytes));
}

void set_field_bytes_silently(QLineEdit *field, std::string_view bytes) {
    set_text_silently(field, prepare(field, bytes));
}

std::string field_bytes(const QLineEdit *field) {
    const QString text = field->text();
    const QVariant remembered = field->property(kBytesProperty);
    if (!remembered.isValid()) {
        return text.toStdString();
    }
    const std::string bytes = remembered.toByteArray().toStdString();
    const QString shownBefore = field->property(kShownProperty).toString();
    if (text == shownBefore) {
        return bytes;
    }
    const ShownBytes shown = shown_with_offsets(bytes);
    if (shown.text != shownBefore) {
        return text.toStdString();  // not ours: set by other means
    }
    // What the edit left alone at either end keeps its bytes; a boundary
    // never falls inside a character's two UTF-16 units.
    const qsizetype most = std::min(text.size(), shown.text.size());
    qsizetype head = 0;
    while (head < most && text[head] == shown.text[head]) {
        ++head;
    }
    if (head > 0 && shown.text[head - 1].isHighSurrogate()) {
        --head;
    }
    qsizetype tail = 0;
    while (tail < most - head &&
           text[text.size() - 1 - tail] == shown.text[shown.text.size() - 1 - tail]) {
        ++tail;
    }
    if (tail > 0 && shown.text[shown.text.size() - tail].isLowSurrogate()) {
        --tail;
    }
    const size_t headEnd = shown.unitStart[static_cast<size_t>(head)];
    const size_t tailStart = shown.unitStart[static_cast<size_t>(shown.text.size() - tail)];
    return bytes.substr(0, headEnd) + text.mid(head, text.size() - head - tail).toStdString() +
           bytes.substr(tailStart);
}
