// SPDX-License-Identifier: GPL-3.0-or-later
// The names the modern page style gives a picture's files and its shared
// files, each with an extension that says what the file holds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The stylesheet and the script of the modern pages, as the run planned
// them in the destination (a planned name may be numbered).
struct ModernSharedFiles {
    std::string stylesheet = "style.css";
    std::string script = "gallery.js";
};

// The shared files by their planned names, in the order the style asks for
// them (the stylesheet, then the script); the names it asks for when
// `planned` does not hold them both.
ModernSharedFiles modern_shared_files(const std::vector<std::string> &planned);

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

// Where the 2x thumbnail and the web version stand among an entry's
// further files (EntryFiles::extras).
inline constexpr size_t kModernThumbnail2x = 0;
inline constexpr size_t kModernWebVersion = 1;
