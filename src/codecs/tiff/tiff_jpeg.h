// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG data inside a TIFF (compressions 6 and 7): the header that
// libtiff's codec hands to libjpeg, read with our JPEG reader first, so
// that its own size and memory are bounded as a .jpg file's are.
#pragma once

#include <tiffio.h>

#include <cstdio>

#include "pixels/decode_limits.h"

// Reads the JPEG header of the first strip or tile of `tif` (read from
// `file`), with the JPEGTables of a new-style file before it, or the
// interchange stream of an old-style one, into `cost`: the size that JPEG
// declares, the bytes libjpeg will hold for it and whether our JPEG limits
// refuse it. Returns false when `tif` holds no JPEG data (`cost` is left
// as it was); a header that cannot be read within its first bytes is
// refused, as its cost cannot be known.
bool tiff_jpeg_cost(TIFF *tif, FILE *file, PictureCost *cost);
