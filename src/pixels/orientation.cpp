// SPDX-License-Identifier: GPL-3.0-or-later
// EXIF orientation: a bounds-checked reader of the tag and the row placer.
#include "pixels/orientation.h"

#include <cstring>

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

struct TiffReader {
    const uint8_t *bytes;
    size_t length;
    bool little_endian;

    bool u16(size_t offset, uint16_t *value) const {
        if (offset > length || length - offset < 2) {
            return false;
        }
        const uint8_t *p = bytes + offset;
        *value = little_endian ? static_cast<uint16_t>(p[0] | (p[1] << 8))
                               : static_cast<uint16_t>((p[0] << 8) | p[1]);
        return true;
    }
    bool u32(size_t offset, uint32_t *value) const {
        if (offset > length || length - offset < 4) {
            return false;
        }
        const uint8_t *p = bytes + offset;
        *value = little_endian ? (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                  uint32_t{p[3]} << 24)
                               : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 |
                                  uint32_t{p[2]} << 8 | uint32_t{p[3]});
        return true;
    }
};

}  // namespace

int exif_orientation_from_tiff(const uint8_t *tiff, size_t length) {
    if (length < 8) {
        return 1;
    }
    TiffReader reader{tiff, length, false};
    if (std::memcmp(tiff, "II", 2) == 0) {
        reader.little_endian = true;
    } else if (std::memcmp(tiff, "MM", 2) != 0) {
        return 1;
    }
    uint16_t magic = 0;
    uint32_t ifd = 0;
    uint16_t entries = 0;
    if (!reader.u16(2, &magic) || magic != 42 || !reader.u32(4, &ifd) ||
        !reader.u16(ifd, &entries)) {
        return 1;
    }
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t entry = size_t{ifd} + 2 + size_t{i} * 12;
        uint16_t tag = 0, type = 0, value = 0;
        if (!reader.u16(entry, &tag)) {
            return 1;
        }
        if (tag != kOrientationTag) {
            continue;
        }
        if (!reader.u16(entry + 2, &type) || type != kShortType || !reader.u16(entry + 8, &value)) {
            return 1;
        }
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

int exif_orientation_from_app1(const uint8_t *payload, size_t length) {
    if (length < 6 || std::memcmp(payload, "Exif\0\0", 6) != 0) {
        return 1;
    }
    return exif_orientation_from_tiff(payload + 6, length - 6);
}

UprightWriter::UprightWriter(uint8_t *upright, int stored_width, int stored_height, int orientation)
    : upright_(upright), width_(stored_width), height_(stored_height), orientation_(orientation) {}

void UprightWriter::put_row(int y, const uint8_t *row) const {
    const size_t w = static_cast<size_t>(width_);
    const size_t h = static_cast<size_t>(height_);
    const size_t sy = static_cast<size_t>(y);
    // Stored pixel (x, y) goes to upright (ux, uy); `step` is the distance in
    // bytes between the upright places of stored pixels x and x + 1.
    size_t start = 0;
    ptrdiff_t step = 3;
    switch (orientation_) {
        case 2:  // mirrored left to right
            start = (sy * w + w - 1) * 3, step = -3;
            break;
        case 3:  // turned half round
            start = ((h - 1 - sy) * w + w - 1) * 3, step = -3;
            break;
        case 4:  // mirrored top to bottom
            start = (h - 1 - sy) * w * 3, step = 3;
            break;
        case 5:  // transposed: upright is h wide, (x, y) -> (y, x)
            start = sy * 3, step = static_cast<ptrdiff_t>(h * 3);
            break;
        case 6:  // turned a quarter clockwise: (x, y) -> (h-1-y, x)
            start = (h - 1 - sy) * 3, step = static_cast<ptrdiff_t>(h * 3);
            break;
        case 7:  // transverse: (x, y) -> (h-1-y, w-1-x)
            start = ((w - 1) * h + h - 1 - sy) * 3, step = -static_cast<ptrdiff_t>(h * 3);
            break;
        case 8:  // turned a quarter anticlockwise: (x, y) -> (y, w-1-x)
            start = ((w - 1) * h + sy) * 3, step = -static_cast<ptrdiff_t>(h * 3);
            break;
        default:
            std::memcpy(upright_ + sy * w * 3, row, w * 3);
            return;
    }
    ptrdiff_t at = static_cast<ptrdiff_t>(start);
    for (size_t x = 0; x < w; ++x, at += step) {
        uint8_t *out = upright_ + at;
        out[0] = row[x * 3];
        out[1] = row[x * 3 + 1];
        out[2] = row[x * 3 + 2];
    }
}
