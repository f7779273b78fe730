// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata of a picture file that its web versions and pages use: the
// raw EXIF block, an RGB colour profile and the turn its loader applies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// Reads the metadata of the picture file at `path`, found by its content,
// reading only the parts that hold it (never the pixel data) through the
// same safe open as the loader. Never throws: a file that cannot be read,
// is no picture, or whose blocks are broken gives empty fields.
PictureMetadata read_picture_metadata(const std::string &path);

// The same for the open file `fd` (a regular file, read from its first
// byte up to its size now with positioned reads: the descriptor stays open
// and its offset unmoved), so that the metadata is the same file's that
// the loader decodes from that descriptor; `label` names it in debug lines.
PictureMetadata read_open_picture_metadata(int fd, const char *label);

// The same for a picture file held in memory.
PictureMetadata read_picture_metadata_from_memory(const uint8_t *bytes, size_t size);
