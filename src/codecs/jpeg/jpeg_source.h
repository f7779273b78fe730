// SPDX-License-Identifier: GPL-3.0-or-later
// The libjpeg source of the JPEG header readers (the header cost and the
// metadata reader): markers they do not keep are skipped by seeking, so a
// file of large APP markers costs no reads, and an ended file reads as its
// end marker, as libjpeg's own source does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

// Plain data, as it lives in frames that libjpeg's errors jump out of.
struct JpegHeaderSource {
    jpeg_source_mgr base;  // first: the object's `src` points here
    FILE *file;
    uint64_t readLimit;  // bytes read at most before the file reads as ended; 0: no limit
    uint64_t fetched;    // bytes read through the buffer so far
    bool ended;          // the buffer holds a made-up end marker
    JOCTET buffer[4096];
};

// Makes `source` read `file` from where it stands, within `read_limit`
// bytes (0 for no limit), and sets it as the source of `cinfo`.
void use_jpeg_header_source(j_decompress_ptr cinfo, JpegHeaderSource *source, FILE *file,
                            uint64_t read_limit);

// Copies the next `count` bytes of `cinfo`'s header source into `out`;
// false when the file ends first.
bool read_jpeg_source_bytes(j_decompress_ptr cinfo, uint8_t *out, size_t count);

// Skips the next `count` bytes of `cinfo`'s header source, seeking past
// those not in its buffer.
void skip_jpeg_source_bytes(j_decompress_ptr cinfo, long count);
