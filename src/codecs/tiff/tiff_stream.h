// SPDX-License-Identifier: GPL-3.0-or-later
// libtiff over a size-bounded stdio stream, shared by the TIFF decoder and
// the metadata reader.
#pragma once

#include <tiffio.h>

#include <cstdio>
#include <memory>

struct TiffCloser {
    void operator()(TIFF *tif) const { TIFFClose(tif); }
};

// Opens the TIFF file read from `file` (left open, read at positions from
// its start) for reading, with libtiff's texts reported as library texts
// and no single allocation above `max_single_allocation` bytes. Null when
// libtiff cannot read its header.
TIFF *open_tiff(FILE *file, tmsize_t max_single_allocation);
