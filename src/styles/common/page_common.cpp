// SPDX-License-Identifier: GPL-3.0-or-later
// The document head and the colour body tag of the gallery pages.
#include "styles/common/page_common.h"

#include <cstdio>

std::string page_document_head(const std::string &title) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
           "<title>" +
           title +
           "</title>\n<meta http-equiv=\"content-type\" content=\"text/html; "
           "CHARSET=iso-8859-1\">\n</head>\n";
}

namespace {

// One colour component as "%x", with a leading "0" when it is 15 or less.
std::string component_hex(int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, value <= 15 ? "0%x" : "%x",
                  static_cast<unsigned int>(value));
    return digits;
}

std::string color_value(const ColorTriple &color) {
    std::string value(1, '#');
    value += component_hex(color.red);
    value += component_hex(color.green);
    value += component_hex(color.blue);
    return value;
}

}  // namespace

std::string put_colors(const GallerySettings &settings) {
    return "<body bgcolor=\"" + color_value(settings.col1) + "\" link=\"" +
           color_value(settings.col2) + "\" vlink=\"" + color_value(settings.col3) + "\" text=\"" +
           color_value(settings.col4) + "\" >\n";
}
