// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a picture file of any supported format into a 3-channel Picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/common/load_hint.h"
#include "pixels/picture.h"
#include "pixels/row_sink.h"

// Decodes `path` into `picture` as RGB (3 channels), releasing what the
// record held. Returns 0 on success, -1 when the file is not a picture the
// loader can read (or the buffer cannot be allocated), 1 when a temporary
// buffer of the palette path cannot be allocated.
int LoadDTPicture(const char *path, Picture *picture);

// Frees the pixels; width and height become -1, channels stays.
void RemoveDTPicture(Picture *picture);

// LoadDTPicture with a reduced-size hint; results as above.
int LoadDTPicture(const char *path, Picture *picture, const LoadHint &hint);

// LoadDTPicture with the hint that `rule` gives for the picture's size;
// results as above. A format decoded at full size never calls `rule`.
int load_picture_for_size(const char *path, Picture *picture, const LoadHintRule &rule);

// Decodes a picture held in memory (the same decoders as the file entry;
// `label` names it in debug lines). `hint` may be null. Results as above.
int load_picture_from_memory(const uint8_t *bytes, size_t size, const char *label, Picture *picture,
                             const LoadHint *hint);

// Decodes `path` as LoadDTPicture would (with the hint of `rule`, which may
// be null, as load_picture_for_size) and hands its upright RGB rows to
// `sink`, top to bottom: start, the rows, and finish once the decode has
// succeeded. The rows are the pixels the whole decode gives. Formats and
// files that can stream (most JPEG, PNG, TIFF and GIF files) hand each band
// of rows as it is decoded and never hold the whole picture; the others
// are decoded whole first. Returns 0 when the sink finished, otherwise the
// loader's failure (-1, or 1 as above) after aborting the sink; a sink
// that gives up ends the decode with -1.
int load_picture_rows(const char *path, RowSink &sink, const LoadHintRule *rule);

// load_picture_rows from the open file `fd` from its first byte, reading no
// further than its size now; `label` names it in debug lines. The
// descriptor stays open and its offset unmoved. A descriptor of no regular
// file is refused.
int load_open_picture_rows(int fd, const char *label, RowSink &sink, const LoadHintRule *rule);
