// SPDX-License-Identifier: GPL-3.0-or-later
// What the format of TIFF files (libtiff) gives the table of formats
// (codecs/formats.cpp): each function does what its type in
// codecs/common/decoder.h says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "codecs/common/decoder.h"

bool sniff_tiff(const uint8_t *head, size_t length);
DecodeStatus decode_tiff(const DecodeInput &input, Picture *picture);
bool cost_tiff(const DecodeInput &input, PictureCost *cost);
void read_tiff_metadata(FILE *file, uint64_t size, PictureMetadata *metadata);
std::string tiff_library_version();
