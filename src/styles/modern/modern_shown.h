// SPDX-License-Identifier: GPL-3.0-or-later
// What the modern pages show of one written picture, as its work made it.
#pragma once

#include <cstdint>
#include <optional>

#include "gallery/picture_sizes.h"
#include "picture/picture_facts.h"

// The files the modern style wrote for a picture, with the sizes its pages
// give the browser (so nothing moves while the pictures load).
struct ModernShown {
    PictureSize full;                       // the picture, upright
    PictureSize thumbnail;                  // the thumbnail, written
    bool thumbnail2x = false;               // its 2x version was written
    std::optional<PictureSize> webVersion;  // the web version, when written
    uint64_t fileBytes = 0;                 // bytes of the picture file
    PictureFacts facts;                     // from its EXIF block
};
