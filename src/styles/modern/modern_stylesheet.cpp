// SPDX-License-Identifier: GPL-3.0-or-later
// The stylesheet and the script that every modern page links.
#include "styles/modern/modern_stylesheet.h"

#include <cstdio>

#include "styles/modern/modern_assets.h"

namespace {

std::string css_color(const ColorTriple &color) {
    // Exactly "#", six digits and the terminator. The masks keep each channel to two digits: 255,
    // 128, 0 gives "#ff8000", and 300 would become 2c.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red & 0xFF, color.green & 0xFF,
                  color.blue & 0xFF);
    return text;
}

}  // namespace

std::string modern_stylesheet(const GallerySettings &settings) {
    // The settings become custom properties on the root element, ahead of the fixed stylesheet
    // text, which is appended unchanged.
    std::string css =
        ":root {\n  --background: " + css_color(settings.col1) +
        ";\n  --link: " + css_color(settings.col2) + ";\n  --visited: " + css_color(settings.col3) +
        ";\n  --text: " + css_color(settings.col4) +
        ";\n  --thumbnail: " + std::to_string(settings.modernThumbnailBox) + "px;\n}\n";
    css += modern_stylesheet_asset();
    return css;
}

std::string modern_script() {
    return std::string(modern_script_asset());
}
