// SPDX-License-Identifier: GPL-3.0-or-later
// libheif's reader over a size-bounded stdio stream and the owners of its
// objects, shared by the HEIF decoder and the metadata reader.
#pragma once

#include <libheif/heif.h>

#include <cstdint>
#include <cstdio>
#include <memory>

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
