// SPDX-License-Identifier: GPL-3.0-or-later
// What a browser makes of a picture file: whether it shows the format at
// all, and whether the file is an animation, judged by the file's content.
#pragma once

#include <cstdint>

// How a browser takes a picture file.
struct WebFormat {
    bool decodable = false;        // one of the loader's formats
    bool shownByBrowsers = false;  // JPEG, PNG, GIF, WebP, AVIF
    bool animated = false;         // a GIF or WebP of more than one frame
};

// Looks at the open file `fd` (from its first byte, at most `size` bytes;
// the descriptor's offset is not moved). A file that cannot be read is
// neither decodable nor shown. Never throws.
WebFormat web_format_of(int fd, uint64_t size);
