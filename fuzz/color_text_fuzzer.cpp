// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the hex-colour and number texts against simple reference readings.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "settings/color_convert.h"
#include "settings/gadget_values.h"
#include "settings/number_text.h"

namespace {

// The leading number by a plain reading: sign and digits, saturated by
// counting significant digits.
int64_t reference_number(std::string_view text) {
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos) {
        return 0;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // Leading zeros are skipped so that the run below holds significant digits only: "-0012x"
    // leaves "12" and gives -12.
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    const size_t digits = text.find_first_not_of("0123456789", i);
    const std::string_view run =
        text.substr(i, (digits == std::string_view::npos ? text.size() : digits) - i);
    // More than 12 significant digits means at least 10^12, far past the int32_t range, so the
    // sign alone picks the limit. This also keeps std::stoll, which throws on overflow, within 12
    // digits.
    if (run.size() > 12) {
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    // A lone sign or "+-5" leaves an empty run, which counts as 0; std::stoll would throw on it.
    int64_t value = run.empty() ? 0 : std::stoll(std::string(run));
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return value;
}

void check_hex(std::string_view text) {
    const auto color = getColors(text);
    // Length alone decides whether there is a colour: any three bytes must give one, hex digits or
    // not.
    if (color.has_value() != (text.size() >= 3)) {
        std::abort();
    }
    if (!color) {
        return;
    }
    for (const int level : {color->red, color->green, color->blue}) {
        if (level < 0 || level > 255) {
            std::abort();
        }
    }
    const auto back = getColors(color_hex_text(*color));
    if (!back || back->red != color->red || back->green != color->green ||
        back->blue != color->blue) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    check_hex(text);
    if (leading_number(text) != reference_number(text)) {
        std::abort();
    }
    if (size >= 4) {
        uint32_t component = 0;
        // Copied rather than cast, since the input bytes need not be aligned for a uint32_t.
        std::memcpy(&component, data, sizeof component);
        const int level = get_rgb(component);
        const int back = get_rgb(component_from_level(level));
        // The round trip may lose one level but never gain one: 200 may come back as 200 or 199.
        if (level < 0 || level > 255 || (back != level && back != level - 1)) {
            std::abort();
        }
    }
    // The limit runs from 0 to 96. The cut must be a prefix of the text with at most four bytes
    // per unit of the limit: 100 input bytes give limit 3, so at most 12 bytes.
    const std::string cut = cut_to_field_length(text, size % 97);
    if (text.substr(0, cut.size()) != cut || cut.size() > 4 * (size % 97)) {
        std::abort();
    }
    return 0;
}
