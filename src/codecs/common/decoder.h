// SPDX-License-Identifier: GPL-3.0-or-later
// What the loader and the per-format decoders share: the decode request,
// its outcomes, the format entries and the table of formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "codecs/common/decode_status.h"
#include "codecs/common/load_hint.h"
#include "codecs/common/picture_buffers.h"
#include "pixels/decode_limits.h"
#include "pixels/picture.h"
#include "pixels/row_sink.h"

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

using SniffFunction = bool (*)(const uint8_t *head, size_t length);
using DecodeFunction = DecodeStatus (*)(const DecodeInput &input, Picture *picture);
// Reads a file's header only: fills `cost` with the picture's size, the
// bytes its decoder holds besides the RGB buffer, and whether the decoder
// will refuse it. False when no header can be read.
using CostFunction = bool (*)(const DecodeInput &input, PictureCost *cost);

struct PictureFormat {
    const char *name;
    SniffFunction sniff;
    DecodeFunction decode;
    CostFunction cost;
};

// Bytes of the file head the sniffers look at (fewer when the file is shorter).
constexpr size_t kSniffLength = 64;

// The format whose sniffer accepts `head`, or null.
const PictureFormat *find_picture_format(const uint8_t *head, size_t length);

// Each format's entry, defined beside its decoder (decode_<format>.cpp).
extern const PictureFormat kJpegFormat;
extern const PictureFormat kPngFormat;
extern const PictureFormat kGifFormat;
extern const PictureFormat kWebpFormat;
extern const PictureFormat kTiffFormat;
extern const PictureFormat kHeifFormat;

// Whether `head` (of `length` bytes) starts with the `magic_length` bytes
// of `magic`; a sniffer's usual test.
inline bool head_starts_with(const uint8_t *head, size_t length, const char *magic,
                             size_t magic_length) {
    return length >= magic_length && std::memcmp(head, magic, magic_length) == 0;
}
