// SPDX-License-Identifier: GPL-3.0-or-later
// What the per-format metadata readers share: their entries, and the checks
// every EXIF block and colour profile passes before it is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "codecs/common/metadata_record.h"

// Each reads the metadata of the open stream `file` (`size` bytes, at its
// first byte) into `metadata`, which starts empty; what is broken or
// absent stays empty. They read the blocks that hold metadata, bounded by
// kMaxExifBytes and kMaxIccProfileBytes, and skip the pixel data.
void read_jpeg_metadata(FILE *file, uint64_t size, PictureMetadata *metadata);
void read_png_metadata(FILE *file, uint64_t size, PictureMetadata *metadata);
void read_webp_metadata(FILE *file, uint64_t size, PictureMetadata *metadata);
void read_heif_metadata(FILE *file, uint64_t size, PictureMetadata *metadata);
void read_tiff_metadata(FILE *file, uint64_t size, PictureMetadata *metadata);

// Keeps `bytes` as the EXIF block when it is one: an "Exif\0\0" before it
// (which some writers put in every container) is dropped, and what is left
// must start with a TIFF header and be at most kMaxExifBytes. Otherwise the
// block stays as it was.
void keep_exif_block(const uint8_t *bytes, size_t length, PictureMetadata *metadata);

// Keeps `profile` as the colour profile when it is a whole RGB one of at
// most kMaxIccProfileBytes (is_rgb_icc_profile); otherwise the profile
// stays empty.
void keep_icc_profile(const uint8_t *profile, size_t length, PictureMetadata *metadata);
