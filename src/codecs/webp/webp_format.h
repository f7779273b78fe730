// SPDX-License-Identifier: GPL-3.0-or-later
// What the format of WebP files (libwebp) gives the table of formats
// (codecs/formats.cpp): each function does what its type in
// codecs/common/decoder.h says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "codecs/common/decoder.h"

bool sniff_webp(const uint8_t *head, size_t length);
DecodeStatus decode_webp(const DecodeInput &input, Picture *picture);
bool cost_webp(const DecodeInput &input, PictureCost *cost);
void read_webp_metadata(FILE *file, uint64_t size, PictureMetadata *metadata);
bool webp_animated(int fd, uint64_t size, const uint8_t *head, size_t length);
std::string webp_library_version();
