// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata of a picture file that its web versions and pages use: the
// raw EXIF block, an RGB colour profile and the turn its loader applies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "codecs/common/metadata_record.h"

// Reads the metadata of the picture file at `path`, found by its content,
// reading only the parts that hold it (never the pixel data) through the
// same safe open as the loader. Never throws: a file that cannot be read,
// is no picture, or whose blocks are broken gives empty fields.
PictureMetadata read_picture_metadata(const std::string &path);

// The same for the open file `fd` (a regular file, read from its first
// byte up to its size now with positioned reads: the descriptor stays open
// and its offset unmoved), so that the metadata is the same file's that
// the loader decodes from that descriptor; `label` names it in debug lines.
PictureMetadata read_open_picture_metadata(int fd, const char *label);

// The same for a picture file held in memory.
PictureMetadata read_picture_metadata_from_memory(const uint8_t *bytes, size_t size);
