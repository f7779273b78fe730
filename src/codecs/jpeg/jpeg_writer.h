// SPDX-License-Identifier: GPL-3.0-or-later
// Baseline JPEG output of 3-channel RGB buffers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

// Writes width x height RGB pixels to `path` as a baseline JPEG of the given
// quality, replacing any file there. Returns 0 when written (and when `data`
// is null: nothing is done), -1 when the file cannot be created or the
// library fails (a partial file is removed then). Prints nothing: the
// reason of a failure (the system's, such as "No space left on device",
// or the library's, such as "Maximum supported image dimension is 65500
// pixels") is reported for the caller (take_failure_reason) and to the
// debug output.
int write_JPEG_file(const unsigned char *data, const char *path, int quality, int width,
                    int height);

// The same into the open stream `file`, which stays open: the caller owns
// the file and decides what becomes of it; `label` names it in reports.
// Returns 0 when written (or `data` is null) and every byte was handed on
// and flushed, -1 when the library fails or a write falls short (the reason
// reported as above).
int write_JPEG_file(const unsigned char *data, std::FILE *file, const char *label, int quality,
                    int width, int height);

// The same with the colour profile `iccProfile` embedded (as APP2
// "ICC_PROFILE" markers) unless it is empty; a profile larger than JPEG's
// 255 markers can hold is left out. The writers above embed none.
int write_JPEG_file(const unsigned char *data, const char *path, int quality, int width, int height,
                    std::span<const uint8_t> iccProfile);
int write_JPEG_file(const unsigned char *data, std::FILE *file, const char *label, int quality,
                    int width, int height, std::span<const uint8_t> iccProfile);
