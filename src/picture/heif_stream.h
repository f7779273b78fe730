// SPDX-License-Identifier: GPL-3.0-or-later
// libheif's reader over a size-bounded stdio stream, the owners of its
// objects and the bounded open, shared by the HEIF decoder and the
// metadata reader.
#pragma once

#include <libheif/heif.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "picture/heif_items.h"

// The stream libheif reads through the reader below: only the boxes and
// the data of the items asked for, never beyond `size`.
struct HeifStream {
    FILE *file;
    uint64_t size;
};

// The reader to give heif_context_read_from_reader with a HeifStream.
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
// headers declare.
struct HeifFile {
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

// Reads the HEIF file behind `stream` (which must outlive `file`: libheif
// reads the items' data through it later) and its primary picture's
// handle. Its items are counted first: more items or references than
// most_heif_items allows at the pixel cap are refused before libheif
// reads a box, more than its own size allows once its header is read.
HeifOpen open_heif(HeifStream *stream, HeifFile *file);
