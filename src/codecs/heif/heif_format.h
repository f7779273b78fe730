// SPDX-License-Identifier: GPL-3.0-or-later
// What the format of HEIF and AVIF files (libheif) gives the table of formats
// (codecs/formats.cpp): each function does what its type in
// codecs/common/decoder.h says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "codecs/common/decoder.h"

bool sniff_heif(const uint8_t *head, size_t length);
DecodeStatus decode_heif(const DecodeInput &input, Picture *picture);
bool cost_heif(const DecodeInput &input, PictureCost *cost);
void read_heif_metadata(FILE *file, uint64_t size, PictureMetadata *metadata);
// Only AVIF files (a brand of the family that names AVIF) are shown;
// browsers show no other HEIF file.
bool heif_shown_by_browsers(const uint8_t *head, size_t length);
std::string heif_library_version();
