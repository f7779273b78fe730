// SPDX-License-Identifier: GPL-3.0-or-later
// What a picture format gives the loader and the rest of the program: the
// decode request and its outcomes, and the format's entry in the table of
// formats (codecs/formats.cpp), which names its functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "codecs/common/decode_status.h"
#include "codecs/common/load_hint.h"
#include "codecs/common/picture_buffers.h"
#include "pixels/decode_limits.h"
#include "pixels/picture.h"
#include "pixels/row_sink.h"

struct PictureMetadata;

// One opened picture file (or a memory stream standing in for one).
struct DecodeInput {
    FILE *file;                // positioned at the first byte
    uint64_t size;             // bytes in the stream
    const LoadHint *hint;      // null unless a reduced size may be decoded
    const LoadHintRule *rule;  // null, or chooses the hint from the full size
    // Null for a whole picture. Otherwise a decoder that can hands its rows
    // here as it decodes them (start and put_rows; the loader finishes or
    // aborts it) and leaves the picture without pixels; one that cannot
    // fills the picture, and the loader hands on its rows.
    RowSink *sink = nullptr;
};

// Whether the first `length` bytes of a file are of the format: the first
// bytes only, never the file's name.
using SniffFunction = bool (*)(const uint8_t *head, size_t length);
using DecodeFunction = DecodeStatus (*)(const DecodeInput &input, Picture *picture);
// Reads a file's header only: fills `cost` with the picture's size, the
// bytes its decoder holds besides the RGB buffer, and whether the decoder
// will refuse it. False when no header can be read.
using CostFunction = bool (*)(const DecodeInput &input, PictureCost *cost);
// Reads the metadata of the open stream `file` (`size` bytes, at its first
// byte) into `metadata`, which starts empty; what is broken or absent stays
// empty. Only the blocks that hold metadata are read, bounded by
// kMaxExifBytes and kMaxIccProfileBytes, never the pixel data.
using MetadataFunction = void (*)(FILE *file, uint64_t size, PictureMetadata *metadata);
// Whether browsers show the file that starts with `head`.
using ShownFunction = bool (*)(const uint8_t *head, size_t length);
// Whether the open file `fd` of `size` bytes (read at positions, its offset
// unmoved), which starts with `head`, is an animation of more than one
// frame.
using AnimatedFunction = bool (*)(int fd, uint64_t size, const uint8_t *head, size_t length);
// The name and version of the format's library as the running program has
// it, e.g. "png 10639".
using VersionFunction = std::string (*)();

struct PictureFormat {
    const char *name;
    SniffFunction sniff;
    DecodeFunction decode;
    CostFunction cost;
    MetadataFunction read_metadata;  // null: the format holds none we use
    ShownFunction shown_by_browsers;
    AnimatedFunction animated;  // null: the format has no animations we show
    VersionFunction library_version;
};

// Bytes of the file head the sniffers look at (fewer when the file is shorter).
constexpr size_t kSniffLength = 64;

// The shown_by_browsers of the formats every browser shows, and of those
// none does.
inline bool always_shown(const uint8_t *, size_t) {
    return true;
}
inline bool never_shown(const uint8_t *, size_t) {
    return false;
}

// Whether `head` (of `length` bytes) starts with the `magic_length` bytes
// of `magic`; a sniffer's usual test.
inline bool head_starts_with(const uint8_t *head, size_t length, const char *magic,
                             size_t magic_length) {
    return length >= magic_length && std::memcmp(head, magic, magic_length) == 0;
}
