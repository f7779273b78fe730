// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told about a picture that is too large to decode.
#pragma once

#include <cstdint>
#include <string>

#include "pixels/decode_limits.h"

// The reason for refusing a picture of `cost` under the pixel cap
// `maxPixels` (0: none), without the file name: "too large (W x H pixels,
// cap N megapixels)" when it is over the cap, otherwise "too large to
// decode (W x H pixels)" (without the size when the header gave none),
// with what else refused it after a colon ("too large to decode (W x H
// pixels: 16385 items, at most 1137 for its size)").
std::string refusal_text(const PictureCost &cost, uint64_t maxPixels);
