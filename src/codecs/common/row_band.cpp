// SPDX-License-Identifier: GPL-3.0-or-later
// Gathering decoded rows into blocks for a row sink.
#include "codecs/common/row_band.h"

#include <algorithm>
#include <new>

#include "codecs/common/decode_status.h"
#include "codecs/common/picture_buffers.h"

DecodeStatus RowBand::begin(RowSink *sink, uint64_t width, uint64_t height) {
    if (!picture_size_allowed(width, height)) {
        return DecodeStatus::bad_header;
    }
    sink_ = sink;
    if (!sink_->start(static_cast<int>(width), static_cast<int>(height), 3)) {
        return DecodeStatus::sink_refused;
    }
    stride_ = static_cast<size_t>(width) * 3;
    // A few rows at least, so that a sink preferring single rows still gets
    // them without a call per row of the decoder's own loop.
    capacity_ = static_cast<int>(std::min<uint64_t>(height, std::max(sink_->preferred_rows(), 8)));
    filled_ = 0;
    try {
        rows_.resize(stride_ * static_cast<size_t>(capacity_));
    } catch (const std::bad_alloc &) {
        return DecodeStatus::no_buffer;
    }
    return DecodeStatus::ok;
}

bool RowBand::filled(int count) {
    filled_ += count;
    return filled_ < capacity_ || flush();
}

bool RowBand::flush() {
    if (filled_ == 0) {
        return true;
    }
    const int count = filled_;
    filled_ = 0;
    return sink_->put_rows(rows_.data(), stride_, count);
}

bool hand_picture_rows(const Picture &picture, RowSink &sink) {
    if (picture.data == nullptr || !sink.start(picture.width, picture.height, picture.channels)) {
        return false;
    }
    const size_t stride = static_cast<size_t>(picture.width) * picture.channels;
    const int block = std::max(sink.preferred_rows(), 1);
    for (int y = 0; y < picture.height; y += block) {
        const int count = std::min(block, picture.height - y);
        if (!sink.put_rows(picture.data.get() + size_t(y) * stride, stride, count)) {
            return false;
        }
    }
    return true;
}
