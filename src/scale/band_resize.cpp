// SPDX-License-Identifier: GPL-3.0-or-later
// Resizing while the rows arrive. Whichever pass comes first runs on each
// block of rows as it comes in (the horizontal pass on source rows, or the
// vertical pass once a destination row's source rows are all in); its
// results wait in the row window until the vertical pass has every row of
// an output row's window, and leave once no later output row reads them.
// The passes' own kernels do the arithmetic, on the same rows with the same
// weights, so every sample is summed exactly as scale_into sums it. When
// the vertical pass comes first and reduces strongly, its window would
// hold hundreds of full-width source rows; running sums, to which each
// block of source rows adds its terms in the same order, hold a few rows.
#include "scale/band_resize.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pixels/picture.h"
#include "scale/filters.h"
#include "scale/vertical_sums.h"

namespace {

// Source rows added to the running sums at once: each sum is loaded and
// stored once per block.
constexpr int kSumBlockRows = 16;

bool filtered_channels(int channels) {
    return channels == 1 || channels == 3 || channels == 4;
}

size_t table_bytes(const WeightsTable &table) {
    return static_cast<size_t>(table.lineLength) *
           (static_cast<size_t>(table.windowSize) * sizeof(double) + sizeof(WeightsRow));
}

}  // namespace

BandResizer::BandResizer(RowSink *output, int newWidth, int newHeight, int kind,
                         BandKernels kernels)
    : output_(output), newWidth_(newWidth), newHeight_(newHeight), kind_(kind), kernels_(kernels) {}

bool BandResizer::start(int width, int height, int channels) {
    release();
    bytesHeld_ = 0;
    sumRows_ = 0;
    if (!build(width, height, channels) || !allocate_buffers()) {
        return fail();
    }
    if (!output_->start(newWidth_, newHeight_, channels)) {
        return fail();
    }
    return true;
}

// The mode and weights tables of a resize from width x height, with the
// limits and the pass order of scale_into.
bool BandResizer::build(int width, int height, int channels) {
    if (width < 1 || height < 1 || channels < 1 || newWidth_ < 1 || newHeight_ < 1 ||
        picture_byte_count(newWidth_, newHeight_, channels) == 0 ||
        picture_byte_count(width, height, channels) == 0) {
        return false;
    }
    width_ = width;
    height_ = height;
    channels_ = channels;
    if (newWidth_ == width && newHeight_ == height) {
        mode_ = Mode::Copy;
        return true;
    }
    // The passes write nothing for other channel counts: a zero picture.
    if (!filtered_channels(channels)) {
        mode_ = Mode::Zero;
        return true;
    }
    CGenericFilter filter;
    start_CGenericFilter(&filter, static_cast<unsigned>(kind_));
    if (newWidth_ != width && create_weights_table(&horizontal_, &filter, newWidth_, width) == 0) {
        return false;
    }
    if (newHeight_ != height &&
        create_weights_table(&vertical_, &filter, newHeight_, height) == 0) {
        return false;
    }
    const bool horizontalFirst = static_cast<uint64_t>(newWidth_) * static_cast<uint64_t>(height) <=
                                 static_cast<uint64_t>(newHeight_) * static_cast<uint64_t>(width);
    mode_ = horizontalFirst ? Mode::HorizontalFirst : Mode::VerticalFirst;
    blockRows_ = kHorizontalBufferLanes / channels;
    return true;
}

// The rows the window must hold at once: an output row's whole window plus
// the rows that come in with its last one (a block at a time when the
// horizontal pass comes first, one at a time otherwise).
int BandResizer::window_rows_needed() const {
    if (vertical_.lineLength == 0) {
        return blockRows_;
    }
    int span = 1;
    for (int y = 0; y < newHeight_; ++y) {
        const int rows = vertical_.rows[y].right - firstNeeded_[y] + 1;
        span = rows > span ? rows : span;
    }
    return mode_ == Mode::HorizontalFirst ? span - 1 + blockRows_ : span;
}

bool BandResizer::allocate_buffers() {
    const size_t sourceRow = static_cast<size_t>(width_) * channels_;
    const size_t outputRow = static_cast<size_t>(newWidth_) * channels_;
    try {
        if (mode_ == Mode::Copy) {
            return true;
        }
        if (mode_ == Mode::Zero) {
            outputBlock_ = std::make_unique<uint8_t[]>(outputRow);
            bytesHeld_ = outputRow;
            return true;
        }
        if (vertical_.lineLength > 0) {
            firstNeeded_ = std::make_unique_for_overwrite<int[]>(newHeight_);
            int first = height_;
            for (int y = newHeight_ - 1; y >= 0; --y) {
                first = vertical_.rows[y].left < first ? vertical_.rows[y].left : first;
                firstNeeded_[y] = first;
            }
            bandTable_.rows = std::make_unique_for_overwrite<WeightsRow[]>(blockRows_);
            bandTable_.windowSize = vertical_.windowSize;
            bandTable_.lineLength = blockRows_;
        }
        const bool horizontalFirst = mode_ == Mode::HorizontalFirst;
        if (!allocate_window_or_sums(sourceRow, outputRow)) {
            return false;
        }
        const bool blockNeeded = !horizontalFirst || horizontal_.lineLength > 0;
        const size_t blockBytes = blockNeeded ? sourceRow * blockRows_ : 0;
        if (blockNeeded) {
            block_ = std::make_unique_for_overwrite<uint8_t[]>(blockBytes);
        }
        const bool outputBlockNeeded =
            horizontalFirst ? vertical_.lineLength > 0 : horizontal_.lineLength > 0;
        const size_t outputBlockBytes = outputBlockNeeded ? outputRow * blockRows_ : 0;
        if (outputBlockNeeded) {
            outputBlock_ = std::make_unique_for_overwrite<uint8_t[]>(outputBlockBytes);
        }
        size_t workBytes = 0;
        if (horizontal_.lineLength > 0) {
            workBuffer_ = horizontal_buffer(width_);
            bytesBuffer_ = few_taps_per_pixel(&horizontal_, width_);
            workBytes = workBuffer_
                            ? (sourceRow / channels_ * kHorizontalBufferLanes + 4) * sizeof(double)
                            : 0;
        }
        bytesHeld_ = window_.bytes() + static_cast<size_t>(sumRows_) * sourceRow * sizeof(double) +
                     (sourceBlock_ ? kSumBlockRows * sourceRow : 0) + blockBytes +
                     outputBlockBytes + workBytes + table_bytes(horizontal_) +
                     table_bytes(vertical_) +
                     static_cast<size_t>(bandTable_.lineLength) * sizeof(WeightsRow) +
                     (firstNeeded_ ? static_cast<size_t>(newHeight_) * sizeof(int) : 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

// The most output rows of the vertical pass whose sums are open at once
// when the source rows are added a block at a time: from the first row
// that reads the block (or a row above) to the last row not yet handed on.
int BandResizer::sum_rows_needed() const {
    int most = 1;
    int opened = 0;
    int done = 0;
    for (int first = 0; first < height_; first += kSumBlockRows) {
        const int last = std::min(first + kSumBlockRows, height_) - 1;
        while (opened < newHeight_ && firstNeeded_[opened] <= last) {
            ++opened;
        }
        most = std::max(most, opened - done);
        while (done < newHeight_ && vertical_.rows[done].right <= last) {
            ++done;
        }
    }
    return most;
}

// The row window, or the running sums when the vertical pass comes first
// and they hold fewer bytes (a sum takes eight bytes, a sample one; a
// strong reduction keeps many source rows but few sums open).
bool BandResizer::allocate_window_or_sums(size_t sourceRow, size_t outputRow) {
    const bool horizontalFirst = mode_ == Mode::HorizontalFirst;
    if (!horizontalFirst && vertical_.lineLength == 0) {
        return true;
    }
    // Half as much again as needed, so that the kept rows move up only
    // once every so many rows; never more than the picture.
    const int64_t needed = window_rows_needed();
    const int64_t capacity = std::min<int64_t>(needed + needed / 2 + 1, height_);
    if (!horizontalFirst) {
        const int64_t sumRows = sum_rows_needed();
        if (sumRows * static_cast<int64_t>(sizeof(double)) + kSumBlockRows < capacity) {
            sums_ =
                std::make_unique_for_overwrite<double[]>(static_cast<size_t>(sumRows) * sourceRow);
            sourceBlock_ = std::make_unique_for_overwrite<uint8_t[]>(kSumBlockRows * sourceRow);
            sumRows_ = static_cast<int>(sumRows);
            return true;
        }
    }
    return window_.allocate(static_cast<int>(capacity), horizontalFirst ? outputRow : sourceRow);
}

double *BandResizer::sum_row(int row) {
    return sums_.get() +
           static_cast<size_t>(row % sumRows_) * static_cast<size_t>(width_) * channels_;
}

// Source rows for the running sums, gathered into blocks unless whole
// blocks come at once.
bool BandResizer::put_summed(const uint8_t *rows, size_t stride, int count) {
    const size_t sourceRow = static_cast<size_t>(width_) * channels_;
    int done = 0;
    while (done < count) {
        const uint8_t *next = rows + static_cast<size_t>(done) * stride;
        const int left = count - done;
        if (sourceBlockFilled_ == 0 && left >= kSumBlockRows) {
            if (!sum_source_rows(next, stride, kSumBlockRows)) {
                return false;
            }
            done += kSumBlockRows;
            continue;
        }
        const int taken = std::min(left, kSumBlockRows - sourceBlockFilled_);
        for (int r = 0; r < taken; ++r) {
            std::memcpy(sourceBlock_.get() + (sourceBlockFilled_ + r) * sourceRow,
                        next + r * stride, sourceRow);
        }
        sourceBlockFilled_ += taken;
        done += taken;
        if (sourceBlockFilled_ == kSumBlockRows) {
            sourceBlockFilled_ = 0;
            if (!sum_source_rows(sourceBlock_.get(), sourceRow, kSumBlockRows)) {
                return false;
            }
        }
    }
    return true;
}

// Adds the block of source rows from rowsJoined_ on to every open sum that
// reads them, opening the sums that start in it, and hands on the sums it
// completes.
bool BandResizer::sum_source_rows(const uint8_t *rows, size_t stride, int count) {
    const size_t samples = static_cast<size_t>(width_) * channels_;
    const int first = rowsJoined_;
    const int last = first + count - 1;
    while (sumsOpened_ < newHeight_ && firstNeeded_[sumsOpened_] <= last) {
        std::fill_n(sum_row(sumsOpened_), samples, 0.0);
        ++sumsOpened_;
    }
    for (int y = nextRow_; y < sumsOpened_; ++y) {
        const WeightsRow &weights = vertical_.rows[y];
        const int from = std::max(weights.left, first);
        const int to = std::min(weights.right, last);
        if (from <= to) {
            kernels_.sums(sum_row(y), rows + static_cast<size_t>(from - first) * stride, stride,
                          weights.weights + (from - weights.left), to - from + 1, samples);
        }
    }
    rowsJoined_ += count;
    while (nextRow_ < newHeight_ && vertical_.rows[nextRow_].right < rowsJoined_) {
        round_sums(sum_row(nextRow_), block_.get() + blockFilled_ * samples, samples);
        ++blockFilled_;
        ++nextRow_;
        if (blockFilled_ == blockRows_ && !flush_block()) {
            return false;
        }
    }
    return true;
}

int BandResizer::first_source_row(int row) const {
    if (row >= newHeight_) {
        return height_;
    }
    return vertical_.lineLength > 0 ? firstNeeded_[row] : row;
}

int BandResizer::last_source_row(int row) const {
    return vertical_.lineLength > 0 ? vertical_.rows[row].right : row;
}

// The horizontal pass (or a copy, for equal widths) over `count` rows width_
// wide into rows newWidth_ wide.
void BandResizer::horizontal_rows(const uint8_t *source, size_t sourceStride, int count,
                                  uint8_t *destination) {
    const size_t outputRow = static_cast<size_t>(newWidth_) * channels_;
    if (horizontal_.lineLength == 0) {
        for (int r = 0; r < count; ++r) {
            std::memcpy(destination + r * outputRow, source + r * sourceStride, outputRow);
        }
        return;
    }
    HorizontalJob job;
    job.table = &horizontal_;
    job.source = source;
    job.sourceStride = sourceStride;
    job.sourceWidth = width_;
    job.destination = destination;
    job.destinationStride = outputRow;
    job.destinationWidth = newWidth_;
    job.rows = count;
    job.channels = channels_;
    job.buffer = workBuffer_.get();
    job.bytesBuffer = bytesBuffer_;
    kernels_.horizontal(job);
}

// The vertical pass for output rows first ... first + count - 1, whose source
// rows are all in the window, into rows as wide as the window's.
void BandResizer::vertical_rows(int first, int count, uint8_t *destination) {
    const int base = window_.first();
    for (int i = 0; i < count; ++i) {
        const WeightsRow &row = vertical_.rows[first + i];
        bandTable_.rows[i] = {row.weights, row.left - base, row.right - base};
    }
    VerticalJob job;
    job.table = &bandTable_;
    job.source = window_.row(base);
    job.sourceStride = window_.stride();
    job.destination = destination;
    job.destinationStride = window_.stride();
    job.samples = window_.stride();
    job.rows = count;
    kernels_.vertical(job);
}

bool BandResizer::put_rows(const uint8_t *rows, size_t stride, int count) {
    if (mode_ == Mode::Idle) {
        return false;
    }
    if (count < 0 || count > height_ - rowsHanded_) {
        return fail();
    }
    rowsHanded_ += count;
    switch (mode_) {
        case Mode::Copy:
            if (!output_->put_rows(rows, stride, count)) {
                return fail();
            }
            return true;
        case Mode::HorizontalFirst:
            return put_horizontal_first(rows, stride, count);
        case Mode::VerticalFirst:
            return put_vertical_first(rows, stride, count);
        default:
            return true;
    }
}

// Source rows go through the horizontal kernel a block at a time: straight
// from the producer's rows when a whole block is there, gathered first when
// they come in fewer.
bool BandResizer::put_horizontal_first(const uint8_t *rows, size_t stride, int count) {
    const size_t sourceRow = static_cast<size_t>(width_) * channels_;
    int done = 0;
    while (done < count) {
        const uint8_t *next = rows + static_cast<size_t>(done) * stride;
        const int left = count - done;
        if (horizontal_.lineLength == 0 || (blockFilled_ == 0 && left >= blockRows_)) {
            const int taken = left < blockRows_ ? left : blockRows_;
            if (!join_resized_rows(next, stride, taken)) {
                return false;
            }
            done += taken;
            continue;
        }
        const int room = blockRows_ - blockFilled_;
        const int taken = left < room ? left : room;
        for (int r = 0; r < taken; ++r) {
            std::memcpy(block_.get() + (blockFilled_ + r) * sourceRow, next + r * stride,
                        sourceRow);
        }
        blockFilled_ += taken;
        done += taken;
        if (blockFilled_ == blockRows_) {
            blockFilled_ = 0;
            if (!join_resized_rows(block_.get(), sourceRow, blockRows_)) {
                return false;
            }
        }
    }
    return true;
}

// Resizes `count` source rows along the row into the window, then hands on
// every output row whose window is complete.
bool BandResizer::join_resized_rows(const uint8_t *rows, size_t stride, int count) {
    window_.release_below(first_source_row(nextRow_));
    horizontal_rows(rows, stride, count, window_.append(count));
    rowsJoined_ += count;
    return emit_ready_rows();
}

bool BandResizer::emit_ready_rows() {
    const size_t outputRow = static_cast<size_t>(newWidth_) * channels_;
    while (nextRow_ < newHeight_ && last_source_row(nextRow_) < rowsJoined_) {
        int count = 1;
        while (count < blockRows_ && nextRow_ + count < newHeight_ &&
               last_source_row(nextRow_ + count) < rowsJoined_) {
            ++count;
        }
        bool taken;
        if (vertical_.lineLength == 0) {
            taken = output_->put_rows(window_.row(nextRow_), window_.stride(), count);
        } else {
            vertical_rows(nextRow_, count, outputBlock_.get());
            taken = output_->put_rows(outputBlock_.get(), outputRow, count);
        }
        nextRow_ += count;
        if (!taken) {
            return fail();
        }
    }
    return true;
}

// Source rows wait in the window until an output row of the vertical pass
// has all of its rows; those rows gather in the block for the horizontal
// kernel.
bool BandResizer::put_vertical_first(const uint8_t *rows, size_t stride, int count) {
    if (sums_ != nullptr) {
        return put_summed(rows, stride, count);
    }
    const size_t sourceRow = static_cast<size_t>(width_) * channels_;
    for (int r = 0; r < count; ++r) {
        const uint8_t *row = rows + static_cast<size_t>(r) * stride;
        if (vertical_.lineLength == 0) {
            std::memcpy(block_.get() + blockFilled_ * sourceRow, row, sourceRow);
            ++blockFilled_;
            ++rowsJoined_;
            ++nextRow_;
            if (blockFilled_ == blockRows_ && !flush_block()) {
                return false;
            }
            continue;
        }
        window_.release_below(first_source_row(nextRow_));
        std::memcpy(window_.append(1), row, sourceRow);
        ++rowsJoined_;
        if (!resize_ready_rows()) {
            return false;
        }
    }
    return true;
}

bool BandResizer::resize_ready_rows() {
    const size_t sourceRow = static_cast<size_t>(width_) * channels_;
    while (nextRow_ < newHeight_ && last_source_row(nextRow_) < rowsJoined_) {
        int count = 1;
        while (count < blockRows_ - blockFilled_ && nextRow_ + count < newHeight_ &&
               last_source_row(nextRow_ + count) < rowsJoined_) {
            ++count;
        }
        vertical_rows(nextRow_, count, block_.get() + blockFilled_ * sourceRow);
        blockFilled_ += count;
        nextRow_ += count;
        if (blockFilled_ == blockRows_ && !flush_block()) {
            return false;
        }
    }
    return true;
}

// The gathered rows of the vertical pass through the horizontal kernel (or
// as they are, for equal widths) to the output.
bool BandResizer::flush_block() {
    if (blockFilled_ == 0) {
        return true;
    }
    const size_t sourceRow = static_cast<size_t>(width_) * channels_;
    const size_t outputRow = static_cast<size_t>(newWidth_) * channels_;
    bool taken;
    if (horizontal_.lineLength == 0) {
        taken = output_->put_rows(block_.get(), sourceRow, blockFilled_);
    } else {
        horizontal_rows(block_.get(), sourceRow, blockFilled_, outputBlock_.get());
        taken = output_->put_rows(outputBlock_.get(), outputRow, blockFilled_);
    }
    blockFilled_ = 0;
    if (!taken) {
        return fail();
    }
    return true;
}

bool BandResizer::finish() {
    if (mode_ == Mode::Idle) {
        return false;
    }
    if (rowsHanded_ != height_ || !finish_rows()) {
        return fail();
    }
    release();
    return output_->finish();
}

// Hands on what the blocks still hold; true when every output row is out.
bool BandResizer::finish_rows() {
    switch (mode_) {
        case Mode::Copy:
            return true;
        case Mode::Zero:
            return emit_zero_rows();
        case Mode::HorizontalFirst:
            if (blockFilled_ > 0) {
                const int filled = blockFilled_;
                blockFilled_ = 0;
                if (!join_resized_rows(block_.get(), static_cast<size_t>(width_) * channels_,
                                       filled)) {
                    return false;
                }
            }
            return nextRow_ == newHeight_;
        case Mode::VerticalFirst:
            if (sourceBlockFilled_ > 0) {
                const int filled = sourceBlockFilled_;
                sourceBlockFilled_ = 0;
                if (!sum_source_rows(sourceBlock_.get(), static_cast<size_t>(width_) * channels_,
                                     filled)) {
                    return false;
                }
            }
            return flush_block() && nextRow_ == newHeight_;
        default:
            return false;
    }
}

bool BandResizer::emit_zero_rows() {
    const size_t outputRow = static_cast<size_t>(newWidth_) * channels_;
    for (int y = 0; y < newHeight_; ++y) {
        if (!output_->put_rows(outputBlock_.get(), outputRow, 1)) {
            return false;
        }
    }
    return true;
}

int BandResizer::preferred_rows() const {
    if (sums_ != nullptr) {
        return kSumBlockRows;
    }
    return mode_ == Mode::HorizontalFirst && horizontal_.lineLength > 0 ? blockRows_ : 1;
}

void BandResizer::abort() {
    release();
    output_->abort();
}

bool BandResizer::fail() {
    abort();
    return false;
}

void BandResizer::release() {
    mode_ = Mode::Idle;
    remove_weights_table(&horizontal_);
    remove_weights_table(&vertical_);
    remove_weights_table(&bandTable_);
    firstNeeded_.reset();
    window_.release();
    sums_.reset();
    sumsOpened_ = 0;
    sourceBlock_.reset();
    sourceBlockFilled_ = 0;
    block_.reset();
    outputBlock_.reset();
    workBuffer_.reset();
    blockFilled_ = 0;
    blockRows_ = 1;
    rowsHanded_ = 0;
    rowsJoined_ = 0;
    nextRow_ = 0;
}
