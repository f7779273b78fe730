// SPDX-License-Identifier: GPL-3.0-or-later
// Horizontal and vertical resampling passes. Each destination sample is the
// sum of weight x source sample over its window, added in ascending source
// order with a separate multiply and add, so that the bytes are the same
// on every machine and with every code path.
#include "scale/passes.h"

#include <cstring>
#include <memory>
#include <new>

#include "scale/kernel_variant.h"
#include "scale/pass_jobs.h"

namespace {

bool filtered_channels(int channels) {
    return channels == 1 || channels == 3 || channels == 4;
}

void copy_pixels(const Picture *source, Picture *destination, int destinationHeight) {
    const size_t bytes = static_cast<size_t>(destinationHeight) *
                         static_cast<size_t>(destination->width) *
                         static_cast<size_t>(source->channels);
    std::memcpy(destination->data.get(), source->data.get(), bytes);
}

// The inner loops of the variant this process runs.
const PassKernels &chosen_kernels() {
    static const PassKernels chosen = pass_kernels_of(kernel_variant());
    return chosen;
}

}  // namespace

// Above this the horizontal pass does without its work buffer (one row at a
// time, same bytes) rather than ask for an unreasonable block of memory.
constexpr size_t kMaxHorizontalBuffer = size_t{64} << 20;

// The work buffer of one horizontal pass, or null when it is too large or
// the memory is not there.
std::unique_ptr<double[]> horizontal_buffer(int sourceWidth) {
    const size_t doubles = static_cast<size_t>(sourceWidth) * kHorizontalBufferLanes + 4;
    if (doubles * sizeof(double) > kMaxHorizontalBuffer) {
        return nullptr;
    }
    try {
        return std::make_unique_for_overwrite<double[]>(doubles);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Whether the source pixels feed few destination pixels on average (a
// strong reduction with a short kernel): then widening each use costs less
// than writing and reading a buffer of doubles.
bool few_taps_per_pixel(const WeightsTable *table, int sourceWidth) {
    size_t taps = 0;
    for (int x = 0; x < table->lineLength; ++x) {
        taps += static_cast<size_t>(table->rows[x].right - table->rows[x].left + 1);
    }
    // Below 1.5 window samples per source pixel (Box and BlackMan reductions,
    // measured) the bytes buffer is the faster one.
    return 2 * taps < 3 * static_cast<size_t>(sourceWidth);
}

PassKernels pass_kernels_of(KernelVariant variant) {
#if defined(__x86_64__) || defined(__i386__)
    if (variant == KernelVariant::kAvx2) {
        return {horizontal_rows_avx2, vertical_rows_avx2};
    }
#else
    (void)variant;
#endif
    return {horizontal_rows_generic, vertical_rows_generic};
}

void run_horizontal_job(const HorizontalJob &job) {
    chosen_kernels().horizontal(job);
}

void run_vertical_job(const VerticalJob &job) {
    chosen_kernels().vertical(job);
}

void horizontal_pass(const WeightsTable *table, const Picture *source, Picture *destination,
                     int destinationWidth, int destinationHeight) {
    const int c = source->channels;
    if (!filtered_channels(c)) {
        return;
    }
    const int sourceWidth = source->width;
    std::unique_ptr<double[]> buffer = horizontal_buffer(sourceWidth);
    HorizontalJob job;
    job.table = table;
    job.source = source->data.get();
    job.sourceStride = static_cast<size_t>(sourceWidth) * c;
    job.sourceWidth = sourceWidth;
    job.destination = destination->data.get();
    job.destinationStride = static_cast<size_t>(destination->width) * c;
    job.destinationWidth = destinationWidth;
    job.rows = destinationHeight;
    job.channels = c;
    job.buffer = buffer.get();
    job.bytesBuffer = few_taps_per_pixel(table, sourceWidth);
    chosen_kernels().horizontal(job);
}

void vertical_pass(const WeightsTable *table, const Picture *source, Picture *destination,
                   int destinationWidth, int destinationHeight) {
    const int c = source->channels;
    if (!filtered_channels(c)) {
        return;
    }
    VerticalJob job;
    job.table = table;
    job.source = source->data.get();
    job.sourceStride = static_cast<size_t>(source->width) * c;
    job.destination = destination->data.get();
    job.destinationStride = static_cast<size_t>(destination->width) * c;
    job.samples = static_cast<size_t>(destinationWidth) * c;
    job.rows = destinationHeight;
    chosen_kernels().vertical(job);
}

int horizontalFilter(const CGenericFilter *filter, const Picture *source, int sourceWidth,
                     int /*sourceHeight*/, Picture *destination, int destinationWidth,
                     int destinationHeight) {
    if (destinationWidth == sourceWidth) {
        copy_pixels(source, destination, destinationHeight);
        return 1;
    }
    WeightsTable table;
    if (create_weights_table(&table, filter, destinationWidth, sourceWidth) == 0) {
        return 0;
    }
    horizontal_pass(&table, source, destination, destinationWidth, destinationHeight);
    remove_weights_table(&table);
    return 1;
}

int verticalFilter(const CGenericFilter *filter, const Picture *source, int /*sourceWidth*/,
                   int sourceHeight, Picture *destination, int destinationWidth,
                   int destinationHeight) {
    if (destinationHeight == sourceHeight) {
        copy_pixels(source, destination, destinationHeight);
        return 1;
    }
    WeightsTable table;
    if (create_weights_table(&table, filter, destinationHeight, sourceHeight) == 0) {
        return 0;
    }
    vertical_pass(&table, source, destination, destinationWidth, destinationHeight);
    remove_weights_table(&table);
    return 1;
}
