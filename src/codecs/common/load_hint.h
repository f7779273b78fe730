// SPDX-License-Identifier: GPL-3.0-or-later
// How much smaller than its full size a caller lets a picture be decoded:
// what the loader takes and hands each decoder.
#pragma once

#include <functional>

// The smallest size the caller will make of the picture (upright, after any
// EXIF turn). With it a JPEG may be decoded at 1/2, 1/4 or 1/8 of its size,
// as long as the result stays at least twice this size in both directions.
struct LoadHint {
    int min_width = 0;
    int min_height = 0;
};

// Chooses the hint once the header gives the picture's full upright size,
// for a caller whose target size depends on that size (a percentage, an
// aspect). Called at most once, and only by decoders that can reduce; it
// must not throw.
using LoadHintRule = std::function<LoadHint(int full_width, int full_height)>;
