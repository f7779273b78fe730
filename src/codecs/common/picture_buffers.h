// SPDX-License-Identifier: GPL-3.0-or-later
// The RGB buffers the decoders fill: the size check every decode passes and
// the two ways of allocating a picture's pixels.
#pragma once

#include <cstdint>

#include "pixels/picture.h"

enum class DecodeStatus;

// Width and height 1 to 65535 and width x height x 3 within 32 bits (and
// within the pixel cap of decode_limits.h, when one is set).
bool picture_size_allowed(uint64_t width, uint64_t height);

// Gives `picture` its zero-filled RGB buffer after the size check.
DecodeStatus allocate_rgb(Picture *picture, uint64_t width, uint64_t height);

// The same for a decoder that writes every byte of the buffer before it
// reports success: the buffer is not cleared first (a failed decode drops
// it), and a large one is backed by huge pages where the system has them.
DecodeStatus allocate_rgb_for_overwrite(Picture *picture, uint64_t width, uint64_t height);
