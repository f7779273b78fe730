// SPDX-License-Identifier: GPL-3.0-or-later
// Hands a whole picture to a row sink the way a decoder would: its rows top
// to bottom in chunks of given sizes, optionally from a buffer whose rows
// are padded (so that the stride differs from the row's bytes).
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "pixels/picture.h"
#include "pixels/row_sink.h"

namespace row_feed {

// Feeds `rows` rows of `picture` (all by default) in chunks whose sizes
// cycle through `chunks` (0: the sink's preferred_rows); stops at the
// first refusal. Returns the last call's result, finish included when
// every row went in and `finish` is set.
inline bool feed(RowSink *sink, const Picture &picture, const std::vector<int> &chunks,
                 size_t padding = 0, int rows = -1, bool finish = true) {
    if (!sink->start(picture.width, picture.height, picture.channels)) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(picture.width) * picture.channels;
    const size_t stride = rowBytes + padding;
    const int total = rows < 0 ? picture.height : rows;
    std::vector<uint8_t> chunk;
    size_t next = 0;
    for (int y = 0; y < total;) {
        const int size = chunks[next++ % chunks.size()];
        const int count = std::min(size > 0 ? size : sink->preferred_rows(), total - y);
        chunk.assign(stride * count, 0xEE);
        for (int r = 0; r < count; ++r) {
            std::memcpy(chunk.data() + r * stride, picture.data.get() + (y + r) * rowBytes,
                        rowBytes);
        }
        if (!sink->put_rows(chunk.data(), stride, count)) {
            return false;
        }
        y += count;
    }
    return finish ? sink->finish() : true;
}

}  // namespace row_feed
