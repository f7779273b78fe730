// SPDX-License-Identifier: GPL-3.0-or-later
// What the pages may show of one written picture, as its work made it.
#pragma once

#include <cstdint>
#include <optional>

#include "codecs/picture_facts.h"
#include "settings/picture_sizes.h"

// The files the work wrote for a picture, with the sizes the pages give
// the browser (so nothing moves while the pictures load). The classic
// pages show none of it; a run of theirs notes the picture's size alone.
struct ShownOutputs {
    PictureSize full;                       // the picture, upright
    PictureSize thumbnail;                  // the thumbnail, written
    bool thumbnail2x = false;               // its 2x version was written
    std::optional<PictureSize> webVersion;  // the web version, when written
    uint64_t fileBytes = 0;                 // bytes of the picture file
    PictureFacts facts;                     // from its EXIF block
};
