// SPDX-License-Identifier: GPL-3.0-or-later
// The resize entry points: a Picture rescaled in place with one of the
// seven filters (0 "Box" to 6 "BlackMan").
#pragma once

#include "pixels/picture.h"

// Resizes `picture` in place to newWidth x newHeight with filter `kind`.
// Returns 1 on success, 0 when a buffer cannot be allocated or the target
// size is out of range (the picture is then unchanged).
int scale(Picture *picture, int newWidth, int newHeight, int kind);

// Resizes `source` into `destination`, which may be `source` itself: the
// pixels of copy_picture followed by scale, without the full-size copy.
// Returns as scale; when it fails, a `destination` other than `source` is
// left without pixels or as it was.
int scale_into(const Picture *source, Picture *destination, int newWidth, int newHeight, int kind);

// Both entries behave the same: 0 (nothing done) for a picture without
// pixels, otherwise scale() runs and the result is 1 even if it failed.
int ScalePicture(Picture *picture, int newWidth, int newHeight, int kind);
int Convert(Picture *picture, int newWidth, int newHeight, int kind);
