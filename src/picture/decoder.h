// What the loader and the per-format decoders share: the decode request,
// its outcomes, the size limits and the table of formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "picture/decode_limits.h"
#include "picture/loader.h"
#include "picture/picture.h"

// One opened picture file (or a memory stream standing in for one).
struct DecodeInput {
    FILE *file;                // positioned at the first byte
    uint64_t size;             // bytes in the stream
    const LoadHint *hint;      // null unless a reduced size may be decoded
    const LoadHintRule *rule;  // null, or chooses the hint from the full size
};

enum class DecodeStatus {
    ok,              // the picture holds the RGB pixels
    bad_header,      // the header cannot be read, or its size is out of range
    no_buffer,       // the RGB buffer cannot be allocated
    bad_data,        // the pixel data is broken
    no_temp_buffer,  // a working row of the palette path cannot be allocated
};

// Width and height 1 to 65535 and width x height x 3 within 32 bits (and
// within the pixel cap of decode_limits.h, when one is set).
bool picture_size_allowed(uint64_t width, uint64_t height);

// Gives `picture` its zero-filled RGB buffer after the size check.
DecodeStatus allocate_rgb(Picture *picture, uint64_t width, uint64_t height);

// The same for a decoder that writes every byte of the buffer before it
// reports success: the buffer is not cleared first (a failed decode drops
// it), and a large one is backed by huge pages where the system has them.
DecodeStatus allocate_rgb_for_overwrite(Picture *picture, uint64_t width, uint64_t height);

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

DecodeStatus decode_jpeg(const DecodeInput &input, Picture *picture);
DecodeStatus decode_png(const DecodeInput &input, Picture *picture);
DecodeStatus decode_gif(const DecodeInput &input, Picture *picture);
DecodeStatus decode_webp(const DecodeInput &input, Picture *picture);
DecodeStatus decode_tiff(const DecodeInput &input, Picture *picture);
DecodeStatus decode_heif(const DecodeInput &input, Picture *picture);

bool cost_jpeg(const DecodeInput &input, PictureCost *cost);
bool cost_png(const DecodeInput &input, PictureCost *cost);
bool cost_gif(const DecodeInput &input, PictureCost *cost);
bool cost_webp(const DecodeInput &input, PictureCost *cost);
bool cost_tiff(const DecodeInput &input, PictureCost *cost);
bool cost_heif(const DecodeInput &input, PictureCost *cost);
