// SPDX-License-Identifier: GPL-3.0-or-later
// Range checks and length limits of the settings gadgets.
#include "settings/gadget_values.h"

#include <algorithm>

#include "file/utf8_text.h"

namespace {

// Bytes of the UTF-8 character starting at text[i], or 1 when no valid
// sequence starts there.
size_t character_length(std::string_view text, size_t i) {
    return std::max<size_t>(1, utf8_sequence_length(text.substr(i)));
}

}  // namespace

bool is_valid_choice(int32_t index, int count) {
    return index >= 0 && index < count;
}

bool check_box_state(int32_t value) {
    return value != 0;
}

std::string cut_to_field_length(std::string_view text, size_t capacity) {
    size_t end = 0;
    size_t units = 0;
    while (end < text.size()) {
        const size_t length = character_length(text, end);
        // The window's fields count UTF-16 units: a character beyond the
        // basic plane (a four-byte sequence) takes two.
        const size_t needed = length == 4 ? 2 : 1;
        if (units + needed > capacity) {
            break;
        }
        units += needed;
        end += length;
    }
    return std::string(text.substr(0, end));
}
