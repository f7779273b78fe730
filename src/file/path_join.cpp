// SPDX-License-Identifier: GPL-3.0-or-later
// The path join: one separator between two parts, none after "/" or ":".
#include "file/path_join.h"

std::string AddPart(const std::string &first, const std::string &second) {
    if (first.empty() || first.back() == '/' || first.back() == ':') {
        return first + second;
    }
    return first + "/" + second;
}
