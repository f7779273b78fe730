// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes behind a text field: what a file, the store or the disk gave
// it, kept beside the text it shows, so text that is not UTF-8 survives.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QLineEdit;

// `bytes` as a text to show: each valid UTF-8 sequence as its character,
// each other byte as the Latin-1 character of its value, so no byte is
// shown as a replacement mark. Never fails.
QString shown_text(std::string_view bytes);

// True when `bytes` is valid UTF-8 throughout: a QString holds it exactly.
bool is_utf8(std::string_view bytes);

// Shows `bytes` in `field`, cut to its maximum length the way the field
// keeps a text (cut_to_field_length), and remembers them with the text
// shown. Notifies textChanged as an edit does, after the bytes are kept.
void set_field_bytes(QLineEdit *field, std::string_view bytes);

// The same without notifying anyone (set_text_silently).
void set_field_bytes_silently(QLineEdit *field, std::string_view bytes);

// The bytes `field` holds. While its text is the one its bytes were shown
// as, those bytes. After an edit, the start and end the edit left alone
// keep their bytes and the changed middle is UTF-8. A field never given
// bytes reads as the UTF-8 of its text.
std::string field_bytes(const QLineEdit *field);
