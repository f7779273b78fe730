// SPDX-License-Identifier: GPL-3.0-or-later
// What the per-format metadata readers share: the checks every EXIF block
// and colour profile passes before it is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include "codecs/common/metadata_record.h"

// Keeps `bytes` as the EXIF block when it is one: an "Exif\0\0" before it
// (which some writers put in every container) is dropped, and what is left
// must start with a TIFF header and be at most kMaxExifBytes. Otherwise the
// block stays as it was.
void keep_exif_block(const uint8_t *bytes, size_t length, PictureMetadata *metadata);

// Keeps `profile` as the colour profile when it is a whole RGB one of at
// most kMaxIccProfileBytes (is_rgb_icc_profile); otherwise the profile
// stays empty.
void keep_icc_profile(const uint8_t *profile, size_t length, PictureMetadata *metadata);
