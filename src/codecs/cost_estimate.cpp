// SPDX-License-Identifier: GPL-3.0-or-later
// The header-only cost estimate of a picture file.
#include "codecs/cost_estimate.h"

#include <cstdio>

#include "codecs/common/bounded_stream.h"
#include "codecs/formats.h"
#include "file/regular_file.h"

namespace {

// Rows of the source picture's width a band resizer holds at most, in
// 8-byte sums (or its row window and blocks, which take less): enough for
// the filter windows of reductions to a thumbnail.
constexpr uint64_t kBandRowBytes = 64 * 8;

// The header's cost of the picture at `path`, before its RGB picture and
// resizes are counted; not known when it is no picture.
PictureCost header_cost(const char *path) {
    PictureCost cost;
    uint64_t size = 0;
    const FileStream file = open_regular_file(path, &size);
    if (file == nullptr) {
        return cost;
    }
    const BoundedStream stream = open_bounded_stream(::fileno(file.get()), size);
    uint8_t head[kSniffLength];
    const size_t length =
        stream.stream != nullptr ? std::fread(head, 1, sizeof head, stream.stream.get()) : 0;
    const PictureFormat *format = find_picture_format(head, length);
    if (format == nullptr || std::fseek(stream.stream.get(), 0, SEEK_SET) != 0) {
        return cost;
    }
    const DecodeInput input{stream.stream.get(), size, nullptr, nullptr};
    PictureCost header;
    if (!format->cost(input, &header)) {
        return cost;
    }
    header.known = true;
    header.refused = header.refused || !picture_size_allowed(header.width, header.height);
    return header;
}

}  // namespace

PictureCost estimate_picture_cost(const char *path) {
    PictureCost header = header_cost(path);
    if (!header.known) {
        return header;
    }
    // Besides the decoder's own storage: the RGB picture, and a resize of it
    // (its intermediate and its result hold at most the picture again when
    // they shrink it, as thumbnails and most re-encodings do).
    const uint64_t rgb = header.width * header.height * 3;
    header.bytes += 2 * rgb;
    return header;
}

PictureCost estimate_rows_cost(const char *path, const OutputBytes &outputs) {
    PictureCost header = header_cost(path);
    if (!header.known) {
        return header;
    }
    // The resizers' bands and what they keep; a picture that does not
    // stream is decoded whole first and its rows handed on.
    header.bytes += header.width * kBandRowBytes + outputs(header.width, header.height);
    if (!header.streams) {
        header.bytes += header.width * header.height * 3;
    }
    return header;
}
