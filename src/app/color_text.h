// Conversions between a colour adjuster's 32-bit components, 8-bit values and hex texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A colour as the adjuster holds it: each component a 32-bit fraction of
// full intensity, the 8-bit value b being b * 0x01010101.
struct AdjusterColor {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

// The 8-bit value of a 32-bit component, computed in single precision as
// the gallery has always done: trunc(float(v) * 2^-32 * 255) & 0xFF. So
// 0x80808080 gives 0x7F and 0xFFFFFFFF gives 0xFF.
int get_rgb(uint32_t component);

// The 32-bit component of an 8-bit value: b * 0x01010101.
uint32_t component_of_byte(int byte);

// The hex field text of an adjuster colour: three lower-case two-digit parts.
std::string hex_text_of(const AdjusterColor &color);

// The three 8-bit values a hex field text stands for, split by its length:
// 3 -> 1+1+1 digits, 4 -> 2+1+1, 5 -> 2+2+1, 6 or more -> 2+2+2. Each part
// is read as hex up to its first non-digit (either case), no digits = 0.
// Texts shorter than 3 characters give no colour.
struct ByteColor {
    int red = 0;
    int green = 0;
    int blue = 0;
};
std::optional<ByteColor> getColors(const std::string &text);
