// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping of control characters and broken UTF-8 for terminal output.
#include "file/terminal_text.h"

#include <cstddef>
#include <cstdint>

#include "file/utf8_text.h"

namespace {

// Whether a valid sequence of `length` bytes is a control character: C0,
// DEL, or C1 (U+0080 to U+009F, encoded 0xC2 0x80 to 0xC2 0x9F).
bool is_control(std::string_view sequence, size_t length) {
    const uint8_t lead = static_cast<uint8_t>(sequence[0]);
    if (length == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    return length == 2 && lead == 0xC2 && static_cast<uint8_t>(sequence[1]) < 0xA0;
}

void append_escaped(std::string &out, uint8_t byte) {
    static const char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// Length of the piece at the start of `text` that stays as it is, or 0
// when its first byte is written escaped.
size_t plain_length(std::string_view text) {
    const size_t length = utf8_sequence_length(text);
    return length != 0 && !is_control(text, length) ? length : 0;
}

}  // namespace

std::string terminal_safe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        const size_t length = plain_length(rest);
        if (length == 0) {
            append_escaped(out, static_cast<uint8_t>(rest[0]));
            at += 1;
            continue;
        }
        out.append(rest.substr(0, length));
        at += length;
        if (rest[0] == '\\' && at < text.size()) {
            // What follows starts with a backslash when it is escaped.
            const char next = plain_length(text.substr(at)) == 0 ? '\\' : text[at];
            if (next == 'x' || next == '\\') {
                out += '\\';
            }
        }
    }
    return out;
}
