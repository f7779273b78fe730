// SPDX-License-Identifier: GPL-3.0-or-later
// A bounded walk of a HEIF file's box headers, counting its items and
// item references; nothing of the boxes is kept.
#include "codecs/heif/heif_items.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>

namespace {

// The top-level boxes and the meta box's children looked at, at most:
// a file has a handful of each.
constexpr int kMaxBoxes = 64;

struct Box {
    uint64_t start = 0;    // of its header
    uint64_t content = 0;  // after its header
    uint64_t end = 0;
    char type[4] = {};
};

uint64_t big_endian(const uint8_t *bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// Reads `count` bytes at `offset`; false when the file ends before.
bool read_at(FILE *file, uint64_t offset, uint8_t *bytes, size_t count) {
    return offset <= static_cast<uint64_t>(INT64_MAX) &&
           ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(bytes, 1, count, file) == count;
}

// The box whose header is at `at`, inside a parent that ends at `end`.
// False when it does not fit there.
bool read_box(FILE *file, uint64_t at, uint64_t end, Box *box) {
    uint8_t header[16];
    if (end - at < 8 || !read_at(file, at, header, 8)) {
        return false;
    }
    uint64_t size = big_endian(header, 4);
    box->content = at + 8;
    if (size == 1) {
        if (end - at < 16 || !read_at(file, at + 8, header + 8, 8)) {
            return false;
        }
        size = big_endian(header + 8, 8);
        box->content = at + 16;
    } else if (size == 0) {
        size = end - at;
    }
    if (size < box->content - at || size > end - at) {
        return false;
    }
    box->start = at;
    box->end = at + size;
    std::memcpy(box->type, header + 4, 4);
    return true;
}

bool is(const Box &box, const char *type) {
    return std::memcmp(box.type, type, 4) == 0;
}

// The first box of `type` among the children from `at` to `end`.
bool find_child(FILE *file, uint64_t at, uint64_t end, const char *type, Box *found) {
    for (int i = 0; i < kMaxBoxes && at < end; ++i) {
        if (!read_box(file, at, end, found)) {
            return false;
        }
        if (is(*found, type)) {
            return true;
        }
        at = found->end;
    }
    return false;
}

// The version byte of a full box, whose flags follow it.
bool full_box_version(FILE *file, const Box &box, uint8_t *version) {
    uint8_t head[4];
    if (box.end - box.content < 4 || !read_at(file, box.content, head, 4)) {
        return false;
    }
    *version = head[0];
    return true;
}

// The entry count of the item information box.
bool count_items(FILE *file, const Box &iinf, uint64_t *items) {
    uint8_t version = 0, field[4];
    if (!full_box_version(file, iinf, &version)) {
        return false;
    }
    const size_t width = version == 0 ? 2 : 4;
    if (iinf.end - iinf.content < 4 + width || !read_at(file, iinf.content + 4, field, width)) {
        return false;
    }
    *items = big_endian(field, static_cast<int>(width));
    return true;
}

// Adds the references of the item reference box's children (one a source
// item and type) until their count passes `most`; each child is at least
// a few bytes, so the children walked are as few as the count allows,
// and a child of no reference counts as one.
bool count_references(FILE *file, const Box &iref, uint64_t most, uint64_t *references) {
    uint8_t version = 0;
    if (!full_box_version(file, iref, &version)) {
        return false;
    }
    const size_t id_width = version == 0 ? 2 : 4;
    uint64_t at = iref.content + 4;
    while (at < iref.end && *references <= most) {
        Box child;
        uint8_t field[2];
        if (!read_box(file, at, iref.end, &child) || child.end - child.content < id_width + 2 ||
            !read_at(file, child.content + id_width, field, 2)) {
            return false;
        }
        const uint64_t count = big_endian(field, 2);
        *references += count != 0 ? count : 1;
        at = child.end;
    }
    return true;
}

}  // namespace

uint64_t most_heif_items(uint64_t pixels) {
    // libheif's reading of the boxes grows with the square of the items
    // (3721 take half a second, 16384 ten), so past 256 megapixels the
    // bound stays that of 256, 4160 items: a header read stays within
    // about half a second whatever the pixel cap. 64 x 64 tiles of 1024
    // pixels, a grid of the formats' largest size, still fit.
    constexpr uint64_t kMostPixels = 256'000'000;
    return std::min(pixels, kMostPixels) / 62'500 + 64;
}

bool count_heif_items(FILE *file, uint64_t size, uint64_t most, HeifItemCount *count) {
    Box meta, iinf, iref;
    if (!find_child(file, 0, size, "meta", &meta) || meta.end - meta.content < 4) {
        return false;
    }
    // The meta box is a full box: its children follow its version and flags.
    const uint64_t children = meta.content + 4;
    *count = HeifItemCount{};
    if (!find_child(file, children, meta.end, "iinf", &iinf) ||
        !count_items(file, iinf, &count->items)) {
        return false;
    }
    if (find_child(file, children, meta.end, "iref", &iref) &&
        !count_references(file, iref, most, &count->references)) {
        return false;
    }
    return true;
}
