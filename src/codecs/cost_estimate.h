// SPDX-License-Identifier: GPL-3.0-or-later
// The estimate of a picture's memory read from its header alone, through
// the format table.
#pragma once

#include <cstdint>
#include <functional>

#include "pixels/decode_limits.h"

// The cost of the picture at `path`; a file that is no picture, or cannot
// be read, is not known and costs 0 (its decode fails at once).
PictureCost estimate_picture_cost(const char *path);

// Bytes the row sinks of a picture of width x height keep (the resized
// outputs they make).
using OutputBytes = std::function<uint64_t(uint64_t width, uint64_t height)>;

// The cost of the picture at `path` decoded into row sinks that resize it
// (load_picture_rows into band resizers): a picture whose rows stream
// costs its decoder's storage, a band of rows and `outputs`, not its whole
// RGB picture; one decoded whole costs its picture besides. Unknown files
// as estimate_picture_cost.
PictureCost estimate_rows_cost(const char *path, const OutputBytes &outputs);
