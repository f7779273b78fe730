// SPDX-License-Identifier: GPL-3.0-or-later
// The names the modern page style gives a picture's files and its shared
// files, each with an extension that says what the file holds.
#pragma once

#include <string>

// The stylesheet and the script of the modern pages, as the run planned
// them in the destination (a planned name may be numbered).
struct ModernSharedFiles {
    std::string stylesheet = "style.css";
    std::string script = "gallery.js";
};

// The JPEG files the modern style makes of the entry whose output name is
// `name`, from its stem (`name` without a last ".jpg" or ".jpeg", in any
// case): the thumbnail "stem.jpg" and its 2x version "stem.2x.jpg" in the
// thumbnail folder, the web version "stem.web.jpg" beside the picture.
struct ModernFileNames {
    std::string thumbnail;
    std::string thumbnail2x;
    std::string webVersion;
};
ModernFileNames modern_file_names(const std::string &name);
