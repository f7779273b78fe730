// SPDX-License-Identifier: GPL-3.0-or-later
// The version texts of the picture libraries, as the table of formats
// gives them.
#pragma once

#include <string>
#include <string_view>

// The first line of a library's version text, "?" for none.
inline std::string first_line_of(const char *text) {
    if (text == nullptr) {
        return "?";
    }
    const std::string_view all(text);
    return std::string(all.substr(0, all.find('\n')));
}
