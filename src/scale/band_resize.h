// SPDX-License-Identifier: GPL-3.0-or-later
// The band resizer: a row sink that resizes a picture while its rows arrive,
// holding only the rows its vertical filter window needs, with the bytes of
// scale_into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "pixels/row_sink.h"
#include "scale/pass_jobs.h"
#include "scale/row_window.h"
#include "scale/vertical_sums.h"
#include "scale/weights.h"

// The inner loops the resizer runs: by default the widest this processor
// has, as the whole-picture passes use.
struct BandKernels {
    void (*horizontal)(const HorizontalJob &) = run_horizontal_job;
    void (*vertical)(const VerticalJob &) = run_vertical_job;
    void (*sums)(double *, const uint8_t *, size_t, const double *, int,
                 size_t) = add_weighted_rows;
};

// Resizes the picture handed to it to newWidth x newHeight with filter
// `kind` (as scale_into: 0 Box ... 6 BlackMan, the pass order that keeps
// the intermediate picture smallest) and hands the output rows, top to
// bottom, to `output`: start when it starts, the rows as soon as their
// source rows are in, finish after the last. When anything fails (the
// producer's abort, memory, a size out of range, too many or too few rows,
// the output's refusal) it aborts `output`, which then produces nothing.
// One picture at a time; start begins a new one.
class BandResizer final : public RowSink {
  public:
    // `output` is not owned and must outlive the resizer's use.
    BandResizer(RowSink *output, int newWidth, int newHeight, int kind, BandKernels kernels = {});

    // Builds the weights tables and the row buffers; false (output aborted)
    // when a size is out of range as for scale_into, or memory is short.
    bool start(int width, int height, int channels) override;
    bool put_rows(const uint8_t *rows, size_t stride, int count) override;
    bool finish() override;
    void abort() override;
    // A block of the horizontal kernel when that pass comes first, a block
    // of the running sums when they are used.
    int preferred_rows() const override;

    // The most rows the filter window held at once (source rows, or rows
    // already resized along the row when that pass comes first), or the
    // rows of running sums when those take the window's place.
    int peak_rows_held() const { return sumRows_ > 0 ? sumRows_ : window_.peak(); }
    // Bytes of every buffer the resizer holds for the picture (row window
    // or running sums, row blocks, work buffer, weights tables); fixed at
    // start.
    size_t bytes_held() const { return bytesHeld_; }

  private:
    enum class Mode { Idle, Copy, Zero, HorizontalFirst, VerticalFirst };

    bool build(int width, int height, int channels);
    bool allocate_buffers();
    int window_rows_needed() const;
    int sum_rows_needed() const;
    bool allocate_window_or_sums(size_t sourceRow, size_t outputRow);
    double *sum_row(int row);
    bool put_summed(const uint8_t *rows, size_t stride, int count);
    bool sum_source_rows(const uint8_t *rows, size_t stride, int count);
    int first_source_row(int row) const;
    int last_source_row(int row) const;
    void horizontal_rows(const uint8_t *source, size_t sourceStride, int count,
                         uint8_t *destination);
    void vertical_rows(int first, int count, uint8_t *destination);
    bool put_horizontal_first(const uint8_t *rows, size_t stride, int count);
    bool put_vertical_first(const uint8_t *rows, size_t stride, int count);
    bool join_resized_rows(const uint8_t *rows, size_t stride, int count);
    bool emit_ready_rows();
    bool resize_ready_rows();
    bool flush_block();
    bool finish_rows();
    bool emit_zero_rows();
    bool fail();
    void release();

    RowSink *output_;
    int newWidth_;
    int newHeight_;
    int kind_;
    BandKernels kernels_;

    Mode mode_ = Mode::Idle;
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    // Rows the horizontal kernel takes at once (one block of its buffer).
    int blockRows_ = 1;
    // Empty when the pass is a copy (equal widths, equal heights).
    WeightsTable horizontal_;
    WeightsTable vertical_;
    // Per output row of the vertical pass: the first source row that it or
    // any later output row reads; the rows above it can go.
    std::unique_ptr<int[]> firstNeeded_;
    // The vertical rows of a few output rows, re-indexed to the window.
    WeightsTable bandTable_;
    RowWindow window_;
    // Running sums of the vertical pass, when it comes first and they take
    // less room than a window of source rows (a strong reduction): sumRows_
    // rows width_ wide, output row y in row y % sumRows_; the output rows
    // below sumsOpened_ have theirs open or done.
    std::unique_ptr<double[]> sums_;
    int sumRows_ = 0;
    int sumsOpened_ = 0;
    // Source rows gathered for the sums, which take them a block at a time.
    std::unique_ptr<uint8_t[]> sourceBlock_;
    int sourceBlockFilled_ = 0;
    // blockRows_ rows width_ wide: source rows gathered for the horizontal
    // kernel, or the vertical pass's rows when it comes first.
    std::unique_ptr<uint8_t[]> block_;
    int blockFilled_ = 0;
    // blockRows_ output rows, newWidth_ wide, on their way out.
    std::unique_ptr<uint8_t[]> outputBlock_;
    std::unique_ptr<double[]> workBuffer_;
    bool bytesBuffer_ = false;
    int rowsHanded_ = 0;  // source rows the producer has handed
    int rowsJoined_ = 0;  // rows that reached the window (or the block)
    int nextRow_ = 0;     // next output row of the vertical pass
    size_t bytesHeld_ = 0;
};
