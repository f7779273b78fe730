// SPDX-License-Identifier: GPL-3.0-or-later
// The table of picture formats: the one place that lists them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/common/decoder.h"

// The format whose sniffer accepts `head`, or null.
const PictureFormat *find_picture_format(const uint8_t *head, size_t length);

// Every format, in the order their sniffers are asked.
std::span<const PictureFormat> picture_formats();
