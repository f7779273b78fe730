// SPDX-License-Identifier: GPL-3.0-or-later
// The work of one resampling pass as plain numbers and pointers, handed to
// whichever instruction-set variant of the inner loops runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "scale/kernel_variant.h"
#include "scale/weights.h"

// Resample `rows` rows of `source` along the row into `destination`.
// `buffer` holds room for kHorizontalBufferLanes x sourceWidth + 4 doubles,
// or is null (then every row takes the one-row loop).
struct HorizontalJob {
    const WeightsTable *table;
    const uint8_t *source;
    size_t sourceStride;
    int sourceWidth;
    uint8_t *destination;
    size_t destinationStride;
    int destinationWidth;
    int rows;
    int channels;  // 1, 3 or 4
    double *buffer;
    // Keep the buffered rows as bytes and widen them at each use, rather
    // than widen them once: cheaper when each source pixel feeds only a few
    // destination pixels.
    bool bytesBuffer;
};

// Resample along the columns: destination row y from the source rows of
// table row y; `samples` bytes (width x channels) per row.
struct VerticalJob {
    const WeightsTable *table;
    const uint8_t *source;
    size_t sourceStride;
    uint8_t *destination;
    size_t destinationStride;
    size_t samples;
    int rows;
};

// Doubles per source pixel in the horizontal work buffer: several rows'
// channels side by side (24 = 8 rows of RGB, 6 rows of RGBA, 24 grey rows).
constexpr int kHorizontalBufferLanes = 24;

// The work buffer of a horizontal job over rows sourceWidth pixels wide,
// or null when it would be unreasonably large or the memory is not there
// (the job then filters row by row, with the same bytes).
std::unique_ptr<double[]> horizontal_buffer(int sourceWidth);

// Whether a horizontal job through `table` should keep its buffered rows as
// bytes (bytesBuffer): true when each source pixel feeds few destination
// pixels on average.
bool few_taps_per_pixel(const WeightsTable *table, int sourceWidth);

// Runs `job` with the variant of the inner loops this process runs
// (kernel_variant.h: the widest the processor has, unless forced).
void run_horizontal_job(const HorizontalJob &job);
void run_vertical_job(const VerticalJob &job);

// The variants of the inner loops; every one gives the same bytes.
void horizontal_rows_generic(const HorizontalJob &job);
void vertical_rows_generic(const VerticalJob &job);
#if defined(__x86_64__) || defined(__i386__)
void horizontal_rows_avx2(const HorizontalJob &job);
void vertical_rows_avx2(const VerticalJob &job);
#endif

// The inner loops of one variant.
struct PassKernels {
    void (*horizontal)(const HorizontalJob &);
    void (*vertical)(const VerticalJob &);
};

// The loops of `variant`, which the processor must run
// (kernel_variant_available).
PassKernels pass_kernels_of(KernelVariant variant);
