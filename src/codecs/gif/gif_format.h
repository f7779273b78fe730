// SPDX-License-Identifier: GPL-3.0-or-later
// What the format of GIF files (giflib) gives the table of formats
// (codecs/formats.cpp): each function does what its type in
// codecs/common/decoder.h says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "codecs/common/decoder.h"

bool sniff_gif(const uint8_t *head, size_t length);
DecodeStatus decode_gif(const DecodeInput &input, Picture *picture);
bool cost_gif(const DecodeInput &input, PictureCost *cost);
bool gif_animated(int fd, uint64_t size, const uint8_t *head, size_t length);
std::string gif_library_version();
