// SPDX-License-Identifier: GPL-3.0-or-later
// Baseline JPEG output of 3-channel RGB buffers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

#include "file/failure.h"

// Writes width x height RGB pixels to `path` as a baseline JPEG of the given
// quality, replacing any file there. Returns nothing when written (and
// when `data` is null: nothing is done), the Failure of `path` when the
// file cannot be created or the library fails (a partial file is removed
// then). Its reason is the system's, such as "No space left on device", or
// the library's, such as "Maximum supported image dimension is 65500
// pixels"; it also goes to the debug output. Prints only "can't open" and
// the path when the file cannot be created.
std::optional<Failure> write_JPEG_file(const unsigned char *data, const char *path, int quality,
                                       int width, int height);

// The same into the open stream `file`, which stays open: the caller owns
// the file and decides what becomes of it; `label` names it in reports.
// Returns nothing when written (or `data` is null) and every byte was
// handed on and flushed, the Failure of `label` when the library fails or
// a write falls short (its reason as above).
std::optional<Failure> write_JPEG_file(const unsigned char *data, std::FILE *file,
                                       const char *label, int quality, int width, int height);

// The same with the colour profile `iccProfile` embedded (as APP2
// "ICC_PROFILE" markers) unless it is empty; a profile larger than JPEG's
// 255 markers can hold is left out. The writers above embed none.
std::optional<Failure> write_JPEG_file(const unsigned char *data, const char *path, int quality,
                                       int width, int height, std::span<const uint8_t> iccProfile);
std::optional<Failure> write_JPEG_file(const unsigned char *data, std::FILE *file,
                                       const char *label, int quality, int width, int height,
                                       std::span<const uint8_t> iccProfile);
