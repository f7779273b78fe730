// SPDX-License-Identifier: GPL-3.0-or-later
// A band of consecutive picture rows kept side by side in one buffer, so
// that a pass reads them with one stride: rows leave from the top once no
// later output needs them, and new rows join at the bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class RowWindow {
  public:
    // Room for `capacity` rows of `rowBytes` bytes, empty, the next row to
    // join being picture row 0. Returns false when the memory is not there.
    bool allocate(int capacity, size_t rowBytes);

    // Frees the buffer; the window holds nothing afterwards (its peak stays
    // readable until the next allocate).
    void release();

    // Drops the rows above picture row `row` (rows not joined yet stay
    // unaffected: a later row joins as it comes).
    void release_below(int row);

    // Room for the next `count` picture rows below the last one held, the
    // kept rows moved to the top of the buffer first when the bottom is
    // full. The caller keeps held() + count within the capacity.
    uint8_t *append(int count);

    // Picture row `row`, which must be held.
    const uint8_t *row(int row) const {
        return buffer_.get() + static_cast<size_t>(offset_ + row - firstRow_) * rowBytes_;
    }
    // The first row held (or the next to join, when none is held).
    int first() const { return firstRow_; }
    size_t stride() const { return rowBytes_; }
    int held() const { return held_; }
    // The most rows held at once since the last allocate.
    int peak() const { return peak_; }
    size_t bytes() const { return static_cast<size_t>(capacity_) * rowBytes_; }

  private:
    std::unique_ptr<uint8_t[]> buffer_;
    size_t rowBytes_ = 0;
    int capacity_ = 0;
    int firstRow_ = 0;  // picture row of the first row held
    int offset_ = 0;    // buffer row where that row lies
    int held_ = 0;
    int peak_ = 0;
};
