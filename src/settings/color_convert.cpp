// SPDX-License-Identifier: GPL-3.0-or-later
// Colour-adjuster component conversions in the adjuster's own arithmetic.
#include "settings/color_convert.h"

#include <array>

namespace {

// The hex digits at the start of `part`, up to its first other character.
int parse_hex_part(std::string_view part) {
    int value = 0;
    for (const char c : part) {
        const int digit = hex_digit_value(c);
        if (digit < 0) {
            break;
        }
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int get_rgb(uint32_t component) {
    // Each step rounds to single precision on its own (the build forbids
    // contraction), which is what makes the powers of two come back low.
    float value = static_cast<float>(component);
    value = value * 0x1p-32f;
    value = value * 255.0f;
    return static_cast<int>(static_cast<uint32_t>(value) & 0xFFu);
}

uint32_t component_from_level(int level) {
    return (static_cast<uint32_t>(level) & 0xFFu) * 0x01010101u;
}

ColorTriple color_from_adjuster(const AdjusterColor &color) {
    return ColorTriple{get_rgb(color.red), get_rgb(color.green), get_rgb(color.blue)};
}

AdjusterColor adjuster_from_color(const ColorTriple &color) {
    return AdjusterColor{component_from_level(color.red), component_from_level(color.green),
                         component_from_level(color.blue)};
}

std::string color_hex_text(const ColorTriple &color) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const int level : {color.red, color.green, color.blue}) {
        const unsigned byte = static_cast<unsigned>(level) & 0xFFu;
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xFu]);
    }
    return text;
}

std::optional<ColorTriple> getColors(std::string_view text) {
    const size_t n = text.size();
    if (n < 3) {
        return std::nullopt;
    }
    // Lengths of the red, green and blue parts for n = 3, 4, 5, 6 or more.
    static constexpr std::array<std::array<size_t, 3>, 4> kPartLengths = {
        {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {2, 2, 2}}};
    const auto &lengths = kPartLengths[n >= 6 ? 3 : n - 3];
    const std::string_view red = text.substr(0, lengths[0]);
    const std::string_view green = text.substr(lengths[0], lengths[1]);
    const std::string_view blue = text.substr(lengths[0] + lengths[1], lengths[2]);
    return ColorTriple{parse_hex_part(red), parse_hex_part(green), parse_hex_part(blue)};
}
