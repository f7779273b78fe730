// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding UTF-8 sequence lengths and cutting text between characters.
#include "file/utf8_text.h"

#include <cstdint>

size_t utf8_sequence_length(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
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

std::string cut_at_character(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) {
        return std::string(text);
    }
    size_t end = 0;
    while (end < max_bytes) {
        // The whole text is looked at, so that a character running past the
        // cut is known to be a character and not a stray Latin-1 byte.
        const size_t length = utf8_sequence_length(text.substr(end));
        if (length == 0) {
            return std::string(text.substr(0, max_bytes));
        }
        if (end + length > max_bytes) {
            break;
        }
        end += length;
    }
    return std::string(text.substr(0, end));
}
