// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of pseudo-random bytes, the same for the same seed: detail in
// every sample, so that a pass that reads a wrong pixel, row or channel
// changes the result.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "pixels/picture.h"

inline Picture random_picture(int width, int height, int channels, unsigned seed) {
    Picture picture;
    EXPECT_NE(new_picture(&picture, width, height, channels), nullptr);
    std::mt19937 random(seed);
    for (size_t i = 0; i < picture_byte_count(width, height, channels); ++i) {
        picture.data[i] = static_cast<uint8_t>(random());
    }
    return picture;
}
