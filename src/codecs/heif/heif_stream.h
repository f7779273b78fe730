// SPDX-License-Identifier: GPL-3.0-or-later
// libheif's reader over a size-bounded stdio stream, the owners of its
// objects and the bounded open, shared by the HEIF decoder and the
// metadata reader.
#pragma once

#include <libheif/heif.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "codecs/heif/heif_items.h"

// The stream libheif reads through the reader below: only the boxes and
// the data of the items asked for, never beyond `size`. While `reads` is
// set, every range read is kept there (as long as they stay within
// `most_kept` bytes), so that the file's context can be known unchanged.
struct HeifRead {
    uint64_t offset = 0;
    std::string bytes;
};
struct HeifStream {
    FILE *file;
    uint64_t size;
    std::vector<HeifRead> *reads = nullptr;
    uint64_t kept = 0;
    bool overflowed = false;
};

extern const heif_reader kHeifStreamReader;

struct HeifContextFree {
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HeifHandleRelease {
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
using HeifContext = std::unique_ptr<heif_context, HeifContextFree>;
using HeifHandle = std::unique_ptr<heif_image_handle, HeifHandleRelease>;

// A HEIF file as libheif read it: its primary picture and what its box
// headers declare. It owns the stream libheif reads the items' data
// through, which reads the file it was opened or last found for.
struct HeifFile {
    std::unique_ptr<HeifStream> stream;  // outlives the context
    std::vector<HeifRead> reads;         // what libheif read of its boxes
    HeifContext context;
    HeifHandle primary;
    HeifItemCount count;
    uint64_t width = 0;  // the primary picture's, as shown
    uint64_t height = 0;
    uint64_t most = 0;  // items and references allowed for its size
};

enum class HeifOpen {
    ok,
    unreadable,      // no HEIF file libheif can read
    too_many_items,  // more items or references than its size allows
};

// Reads the HEIF file of `size` bytes behind `file` (which must stay open
// while `heif` reads items) and its primary picture's handle. Its items
// are counted first: more items or references than most_heif_items allows
// at the pixel cap are refused before libheif reads a box, more than its
// own size allows once its header is read. A file kept by keep_heif whose
// boxes libheif read are byte for byte those of this one, at the same
// size, is taken instead of read again: libheif takes half a second to
// read the boxes of a grid of thousands of tiles, and a picture's header,
// metadata and pixels are each read in turn.
HeifOpen open_heif(FILE *file, uint64_t size, HeifFile *heif);

// Keeps `heif`, opened ok, for the next open_heif of the same file; the
// oldest of a few kept files are let go.
void keep_heif(HeifFile &&heif);

// Lets go of every kept file: the next open of each reads it again.
void forget_kept_heif_files();
