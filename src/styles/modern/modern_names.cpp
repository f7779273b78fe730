// SPDX-License-Identifier: GPL-3.0-or-later
// Names of the modern style's thumbnails and web versions.
#include "styles/modern/modern_names.h"

#include "settings/output_name_rules.h"

namespace {

// `name` without its last extension when that is a JPEG one.
std::string jpeg_stem(const std::string &name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return name;
    }
    const std::string extension = fold_case(name.substr(dot));
    return extension == ".jpg" || extension == ".jpeg" ? name.substr(0, dot) : name;
}

}  // namespace

ModernFileNames modern_file_names(const std::string &name) {
    const std::string stem = jpeg_stem(name);
    return ModernFileNames{stem + ".jpg", stem + ".2x.jpg", stem + ".web.jpg"};
}
