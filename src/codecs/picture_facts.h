// SPDX-License-Identifier: GPL-3.0-or-later
// The facts of how a photograph was taken, read from its EXIF block, as
// short texts for a line under the picture.
#pragma once

#include <string>

#include "codecs/picture_metadata.h"

struct PictureFacts {
    std::string dateTaken;  // "YYYY-MM-DD HH:MM:SS", or empty
    std::string camera;     // "Make Model", or the model alone when it names the make
    std::string lens;       // the lens model
    std::string exposure;   // e.g. "1/125 s, f/2.8, ISO 100, 35 mm", the parts present

    // Whether no fact is known.
    bool empty() const;
};

// The facts of `metadata`'s EXIF block (date taken from DateTimeOriginal,
// else DateTime). A missing, empty or broken block gives no facts; a field
// that is absent, blank or out of range gives an empty text. The texts hold
// no control characters and are at most a line long, but are otherwise the
// file's own bytes (possibly not UTF-8): escape them for the page.
PictureFacts picture_facts(const PictureMetadata &metadata);

// The EXIF DateTimeOriginal of `metadata` as "YYYY-MM-DD HH:MM:SS", the
// camera's own clock when the picture was taken; empty when the block has
// none or it is no valid date (DateTime, the time of a later edit, is not
// taken).
std::string date_time_original(const PictureMetadata &metadata);
