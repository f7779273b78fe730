// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory RGB(A) picture: a plain record owning its pixel buffer.
#pragma once

#include <cstdint>
#include <memory>

// Rows top to bottom without gaps, 8-bit samples, R, G, B (, A) order.
// `data` is owned by the record and released with free_picture (or
// RemoveDTPicture); a record without pixels has no `data`.
struct Picture {
    std::unique_ptr<uint8_t[]> data;
    int width = -1;
    int height = -1;
    int channels = 0;
};

// Byte count of a width x height x channels buffer, or 0 when a size is
// below 1 or the product does not fit in 32 bits.
uint32_t picture_byte_count(int width, int height, int channels);

// Gives `picture` a zero-filled buffer of width x height x channels bytes,
// freeing the one it held first. Returns the buffer, or nullptr when the
// size is out of range or the allocation fails; then `data` is absent and
// the three numbers keep their previous values.
uint8_t *new_picture(Picture *picture, int width, int height, int channels);

// Frees the buffer and sets width, height and channels to -1. A record
// without pixels is left as it is.
void free_picture(Picture *picture);

// Deep copy. The destination takes the source's numbers even when its
// allocation fails (it then has no pixels).
void copy_picture(Picture *destination, const Picture *source);
