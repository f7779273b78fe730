// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes of thumbnails and re-encoded pictures, in 32-bit float.
#pragma once

#include <optional>

#include "settings/gallery_settings.h"

// A width and a height in pixels; either may come out below 1.
struct PictureSize {
    int width = 0;
    int height = 0;
};

// `dimension` x (`percent` / 100), truncated, and at least 1.
int percent_of(int dimension, int percent);

// `value` truncated toward zero, saturating to INT_MIN or INT_MAX where it
// does not fit an int; NaN gives 0. The one float-to-int rule of the sizes
// and of the window's size coupling.
int truncate_to_int(float value);

// Thumbnail size of a `width` x `height` picture by settings.tScaleprv:
// pixels, percent, same width with aspect, same height with aspect. The
// aspect modes have no lower bound: a size below 1 means no thumbnail.
PictureSize thumbnail_size(const GallerySettings &settings, int width, int height);

// Size of the re-encoded picture by settings.tScale, or none for 0 (no
// resize). Every size is at least 1.
std::optional<PictureSize> picture_size(const GallerySettings &settings, int width, int height);
