// SPDX-License-Identifier: GPL-3.0-or-later
// What the format of PNG files (libpng) gives the table of formats
// (codecs/formats.cpp): each function does what its type in
// codecs/common/decoder.h says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "codecs/common/decoder.h"

bool sniff_png(const uint8_t *head, size_t length);
DecodeStatus decode_png(const DecodeInput &input, Picture *picture);
bool cost_png(const DecodeInput &input, PictureCost *cost);
void read_png_metadata(FILE *file, uint64_t size, PictureMetadata *metadata);
std::string png_library_version();
