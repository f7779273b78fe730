// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between colour-adjuster components, 8-bit levels and hex texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/gallery_settings.h"

// A colour adjuster's red, green and blue as it holds them: unsigned 32-bit
// fractions of full intensity, the 8-bit level b held as b * 0x01010101.
struct AdjusterColor {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    bool operator==(const AdjusterColor &) const = default;
};

// The value of one hex digit of either case, or -1 for any other character.
int hex_digit_value(char c);

// The 8-bit level (0 to 255) of an adjuster component: the component in
// single precision, times 2^-32, times 255, each step in single precision,
// truncated toward zero, low 8 bits. Levels 1, 2, 4, ... 128 held as
// b * 0x01010101 come back one less (0x80808080 gives 0x7F), every other
// level comes back unchanged.
int get_rgb(uint32_t component);

// The adjuster component of an 8-bit level: level * 0x01010101 (the level's
// low 8 bits are used).
uint32_t component_from_level(int level);

// The 8-bit colour of an adjuster, each component through get_rgb.
ColorTriple color_from_adjuster(const AdjusterColor &color);

// The adjuster components of an 8-bit colour, each through component_from_level.
AdjusterColor adjuster_from_color(const ColorTriple &color);

// The hex field text of a colour: each level (low 8 bits) as two lower-case
// hex digits, red, green, blue; 0x0A, 0xFF, 0x00 gives "0aff00".
std::string color_hex_text(const ColorTriple &color);

// The colour a hex field's text names, split by its length n: 3 gives one
// character per part, 4 gives 2-1-1, 5 gives 2-2-1, 6 or more 2-2-2 from the
// start (later characters ignored). Each part is read as hex digits of either
// case up to the first other character; a part without digits gives 0. A
// one-character part is 0 to 15 ("fff" is 15, 15, 15). A text of fewer than
// three characters names no colour: nullopt, and the adjuster stays as it is.
std::optional<ColorTriple> getColors(std::string_view text);
