// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of an embedded ICC colour profile before it is copied into a
// picture of our own.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether `profile` (`length` bytes) is a whole ICC profile whose data
// colour space is RGB: at least its 128-byte header and tag count, the
// header's size equal to `length`, the "acsp" signature, and a tag table
// that fits with every tag's data inside the profile.
bool is_rgb_icc_profile(const uint8_t *profile, size_t length);
