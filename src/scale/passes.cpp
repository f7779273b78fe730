// Horizontal and vertical resampling passes. Each destination sample is the
// sum of weight x source sample over its window, added in ascending source
// order with a separate multiply and add, so that the bytes are the same
// on every machine and with every code path.
#include "scale/passes.h"

#include <cstring>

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

void horizontal_row(const WeightsTable *table, const uint8_t *source, uint8_t *destination,
                    int destinationWidth, int channels) {
    for (int x = 0; x < destinationWidth; ++x) {
        const WeightsRow &row = table->rows[x];
        double sums[4] = {0.0, 0.0, 0.0, 0.0};
        for (int s = row.left; s <= row.right; ++s) {
            const double w = row.weights[s - row.left];
            const uint8_t *pixel = source + static_cast<size_t>(s) * channels;
            for (int k = 0; k < channels; ++k) {
                sums[k] += w * pixel[k];
            }
        }
        for (int k = 0; k < channels; ++k) {
            destination[static_cast<size_t>(x) * channels + k] = round_sample(sums[k]);
        }
    }
}

// Samples of a destination row handled together; their sums stay on the
// stack, so the pass needs no buffer of its own.
constexpr int kVerticalStrip = 256;

void vertical_strip(const WeightsRow &row, const uint8_t *source, size_t sourceStride,
                    uint8_t *destination, int count) {
    double sums[kVerticalStrip];
    for (int i = 0; i < count; ++i) {
        sums[i] = 0.0;
    }
    for (int s = row.left; s <= row.right; ++s) {
        const double w = row.weights[s - row.left];
        const uint8_t *line = source + static_cast<size_t>(s) * sourceStride;
        for (int i = 0; i < count; ++i) {
            sums[i] += w * line[i];
        }
    }
    for (int i = 0; i < count; ++i) {
        destination[i] = round_sample(sums[i]);
    }
}

}  // namespace

void horizontal_pass(const WeightsTable *table, const Picture *source, Picture *destination,
                     int destinationWidth, int destinationHeight) {
    const int c = source->channels;
    if (!filtered_channels(c)) {
        return;
    }
    const size_t sourceStride = static_cast<size_t>(source->width) * c;
    const size_t destinationStride = static_cast<size_t>(destination->width) * c;
    for (int y = 0; y < destinationHeight; ++y) {
        horizontal_row(table, source->data.get() + y * sourceStride,
                       destination->data.get() + y * destinationStride, destinationWidth, c);
    }
}

void vertical_pass(const WeightsTable *table, const Picture *source, Picture *destination,
                   int destinationWidth, int destinationHeight) {
    const int c = source->channels;
    if (!filtered_channels(c)) {
        return;
    }
    const size_t sourceStride = static_cast<size_t>(source->width) * c;
    const size_t destinationStride = static_cast<size_t>(destination->width) * c;
    const size_t rowSamples = static_cast<size_t>(destinationWidth) * c;
    for (int y = 0; y < destinationHeight; ++y) {
        uint8_t *line = destination->data.get() + y * destinationStride;
        for (size_t start = 0; start < rowSamples; start += kVerticalStrip) {
            const size_t rest = rowSamples - start;
            const int count = rest < kVerticalStrip ? static_cast<int>(rest) : kVerticalStrip;
            vertical_strip(table->rows[y], source->data.get() + start, sourceStride, line + start,
                           count);
        }
    }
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
