// Range checks and length limits of the settings gadgets.
#include "settings/gadget_values.h"

namespace {

// Bytes of the UTF-8 character starting at text[i], or 1 when no valid
// sequence starts there.
size_t character_length(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    unsigned minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 1;
    }
    if (i + length > text.size()) {
        return 1;
    }
    unsigned code = lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0u) != 0x80u) {
            return 1;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool valid = code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? length : 1;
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
