// SPDX-License-Identifier: GPL-3.0-or-later
// The row window's buffer: rows appended at the bottom and, when it is full,
// the rows still held moved up in one block.
#include "scale/row_window.h"

#include <cstring>
#include <new>

// Keeps a sliding band of rows in a fixed buffer. release_below drops rows by advancing offset_
// alone; bytes move only when append lacks room below the band. Pointers from row or append
// therefore hold only until the next append, allocate or release.
bool RowWindow::allocate(int capacity, size_t rowBytes) {
    release();
    try {
        buffer_ =
            std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(capacity) * rowBytes);
    } catch (const std::bad_alloc &) {
        return false;
    }
    capacity_ = capacity;
    rowBytes_ = rowBytes;
    peak_ = 0;
    return true;
}

void RowWindow::release() {
    buffer_.reset();
    rowBytes_ = 0;
    capacity_ = 0;
    firstRow_ = 0;
    offset_ = 0;
    held_ = 0;
}

void RowWindow::release_below(int row) {
    const int end = firstRow_ + held_;
    // Clamped to the end of the band, so firstRow_ never passes the next row to join.
    const int kept = row < end ? row : end;
    if (kept <= firstRow_) {
        return;
    }
    const int dropped = kept - firstRow_;
    firstRow_ = kept;
    offset_ += dropped;
    held_ -= dropped;
    if (held_ == 0) {
        offset_ = 0;
    }
}

uint8_t *RowWindow::append(int count) {
    // With capacity 8, offset 5 and 2 rows held, 3 more would need 10, so the 2 move up and the
    // new ones start at buffer row 2.
    if (offset_ + held_ + count > capacity_) {
        std::memmove(buffer_.get(), buffer_.get() + static_cast<size_t>(offset_) * rowBytes_,
                     static_cast<size_t>(held_) * rowBytes_);
        offset_ = 0;
    }
    uint8_t *room = buffer_.get() + static_cast<size_t>(offset_ + held_) * rowBytes_;
    held_ += count;
    if (held_ > peak_) {
        peak_ = held_;
    }
    return room;
}
