// Colour component conversions for the adjusters and their hex fields.
#include "color_text.h"

#include <cstdio>

// Converts colour components between 32 bits, 8 bits and hex text. Going down truncates, so a byte
// does not always survive the trip up and back: 0x80 becomes 0x80808080 and returns as 0x7F.
int get_rgb(uint32_t component) {
    const float fraction = static_cast<float>(component) * 0x1p-32f;
    const float scaled = fraction * 255.0f;
    return static_cast<int>(scaled) & 0xFF;
}

uint32_t component_of_byte(int byte) {
    // The multiplication repeats the byte in all four places: 0x12 gives 0x12121212.
    return static_cast<uint32_t>(byte & 0xFF) * 0x01010101u;
}

std::string hex_text_of(const AdjusterColor &color) {
    // Six digits and the closing NUL fit, because get_rgb never exceeds 0xFF.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", get_rgb(color.red), get_rgb(color.green),
                  get_rgb(color.blue));
    return text;
}

namespace {

int hex_digit(char c) {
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

// The hex number at the start of text[start, start + length).
int parse_part(const std::string &text, size_t start, size_t length) {
    // The caller keeps start + length within the text; "1g" gives 1.
    int value = 0;
    for (size_t i = start; i < start + length; ++i) {
        const int digit = hex_digit(text[i]);
        if (digit < 0) {
            break;
        }
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::optional<ByteColor> getColors(const std::string &text) {
    const size_t n = text.size();
    if (n < 3) {
        return std::nullopt;
    }
    // "abcd" splits into "ab", "c" and "d", giving 171, 12 and 13. A single digit is not doubled,
    // and characters after the sixth are ignored.
    const size_t redLength = n >= 4 ? 2 : 1;
    const size_t greenLength = n >= 5 ? 2 : 1;
    const size_t blueLength = n >= 6 ? 2 : 1;
    ByteColor color;
    color.red = parse_part(text, 0, redLength);
    color.green = parse_part(text, redLength, greenLength);
    color.blue = parse_part(text, redLength + greenLength, blueLength);
    return color;
}
