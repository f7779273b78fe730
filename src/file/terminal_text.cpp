// Escaping of control characters and broken UTF-8 for terminal output.
#include "file/terminal_text.h"

#include <cstddef>
#include <cstdint>

namespace {

// Length of the valid UTF-8 sequence at the start of `text` (1 to 4), or 0
// when its first byte does not start one.
size_t utf8_sequence_length(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    uint8_t low = 0x80;   // the bounds of the second byte, which rule out
    uint8_t high = 0xBF;  // overlong forms, surrogates and past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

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
