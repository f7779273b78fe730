// SPDX-License-Identifier: GPL-3.0-or-later
// The block of rows a decoder gathers before it hands them to a row sink,
// and the hand-over of a picture decoded whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixels/picture.h"
#include "pixels/row_sink.h"

enum class DecodeStatus;

// A decoder's rows on their way to a sink: filled in place a few at a time
// and handed on as a block of the size the sink prefers.
class RowBand {
  public:
    // Checks the size as a whole-picture decode does, starts `sink` for
    // width x height RGB rows and makes room for its preferred block.
    // Returns ok, bad_header (size out of range), no_buffer or
    // sink_refused.
    DecodeStatus begin(RowSink *sink, uint64_t width, uint64_t height);

    // Where the next row goes (the block has room for `free_rows()` more).
    uint8_t *next_row() { return rows_.data() + size_t(filled_) * stride_; }
    int free_rows() const { return capacity_ - filled_; }
    size_t stride() const { return stride_; }

    // The next `count` rows (at most free_rows()) are filled; a full block
    // goes to the sink. False when the sink gave up.
    bool filled(int count);

    // Hands the rows of a partly filled block on. False when the sink gave
    // up.
    bool flush();

  private:
    RowSink *sink_ = nullptr;
    std::vector<uint8_t> rows_;
    size_t stride_ = 0;
    int capacity_ = 0;
    int filled_ = 0;
};

// Hands the rows of a whole decoded `picture` to `sink`, from start to the
// last row, in blocks of the size it prefers (finish is the caller's).
// False when the sink refused.
bool hand_picture_rows(const Picture &picture, RowSink &sink);
