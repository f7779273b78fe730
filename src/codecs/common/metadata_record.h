// SPDX-License-Identifier: GPL-3.0-or-later
// What a picture's metadata holds, as the reading of picture_metadata.h
// returns it and the per-format readers fill it in.
#pragma once

#include <cstdint>
#include <vector>

struct PictureMetadata {
    // The raw EXIF block, its TIFF header ("II" or "MM") first and no
    // "Exif\0\0" before it; empty when the file has none or it is too large.
    std::vector<uint8_t> exif;
    // The embedded ICC profile, only when it is a whole, well-formed RGB
    // profile (pixels are written as RGB, so a gray or CMYK one would lie);
    // otherwise empty.
    std::vector<uint8_t> iccProfile;
    // The turn (1 to 8, as EXIF numbers them) that the loader applies to
    // make the decoded picture upright: a JPEG's EXIF orientation, a TIFF's
    // Orientation tag; 1 for the other formats, whose pixels are shown as
    // stored (HEIF's own rotation boxes are applied by its library).
    int orientation = 1;
};
