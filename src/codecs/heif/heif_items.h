// SPDX-License-Identifier: GPL-3.0-or-later
// The items a HEIF or AVIF file declares, counted from its box headers
// before libheif reads it: libheif 1.15 parses every item, decodes every
// tile of a grid and has no limit on them nor a way to stop, so the count
// bounds its work by the size the picture declares.
#pragma once

#include <cstdint>
#include <cstdio>

struct HeifItemCount {
    uint64_t items = 0;       // entries of the item information box
    uint64_t references = 0;  // item references, of which a grid's tiles
};

// The most items, and the most references, a picture of `pixels` may
// declare: 16 a megapixel and 64 (a phone's photo has about 50, most of
// them the tiles of its grid), at most 4160 (that of 256 megapixels).
uint64_t most_heif_items(uint64_t pixels);

// Counts the items and references that the HEIF file read from `file`
// (`size` bytes from its start) declares, reading only box headers and
// counts: the top-level boxes up to the meta box, its children, and the
// reference boxes of its iref box, a few hundred box headers at most. The
// count stops once it passes `most` (the count is then above it). False
// when the boxes cannot be walked: sizes beyond their parent, no meta box
// among the first boxes, no item information box.
bool count_heif_items(FILE *file, uint64_t size, uint64_t most, HeifItemCount *count);
