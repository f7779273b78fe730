// SPDX-License-Identifier: GPL-3.0-or-later
// Collecting rows into a Picture: the whole-picture path's end of a row
// stream, so that it and the band path share the decoder side.
#include "scale/picture_sink.h"

#include <cstring>
#include <utility>

// Gathers a row stream into one picture: start allocates it, put_rows fills it from the top down,
// and finish accepts it only when the row count matches the height. Refused rows or a refused
// finish go through fail, which frees the pixels and clears both flags.
bool PictureSink::start(int width, int height, int channels) {
    free_picture(&picture_);
    rowsCollected_ = 0;
    complete_ = false;
    collecting_ = new_picture(&picture_, width, height, channels) != nullptr;
    return collecting_;
}

bool PictureSink::put_rows(const uint8_t *rows, size_t stride, int count) {
    // Subtracting avoids integer overflow: with 8 of 10 rows collected, a count of 3 exceeds the 2
    // left.
    if (!collecting_ || count < 0 || count > picture_.height - rowsCollected_) {
        return fail();
    }
    const size_t rowBytes = static_cast<size_t>(picture_.width) * picture_.channels;
    uint8_t *to = picture_.data.get() + static_cast<size_t>(rowsCollected_) * rowBytes;
    for (int r = 0; r < count; ++r) {
        std::memcpy(to + r * rowBytes, rows + r * stride, rowBytes);
    }
    rowsCollected_ += count;
    return true;
}

bool PictureSink::finish() {
    if (!collecting_ || rowsCollected_ != picture_.height) {
        return fail();
    }
    // From here another put_rows or finish ends in fail, which loses a picture not yet taken.
    collecting_ = false;
    complete_ = true;
    return true;
}

void PictureSink::abort() {
    fail();
}

bool PictureSink::take_picture(Picture *destination) {
    if (!complete_) {
        return false;
    }
    *destination = std::move(picture_);
    picture_ = Picture();
    complete_ = false;
    return true;
}

bool PictureSink::fail() {
    free_picture(&picture_);
    collecting_ = false;
    complete_ = false;
    return false;
}
