// SPDX-License-Identifier: GPL-3.0-or-later
// The two resampling passes written as plainly as possible, one sample at a
// time in the natural loop order. The optimised passes must give the same
// bytes; the benchmark measures them against this.
#pragma once

#include <cstdint>
#include <cstring>

#include "pixels/picture.h"
#include "scale/filters.h"
#include "scale/passes.h"
#include "scale/weights.h"

namespace reference {

// One block copy for all rows, which is right only if both pictures have the same width and
// channel count and no padding between rows. The passes call it just when the filtered size stays
// the same.
inline void copy_pixels(const Picture *source, Picture *destination, int destinationHeight) {
    std::memcpy(destination->data.get(), source->data.get(),
                static_cast<size_t>(destinationHeight) * destination->width * source->channels);
}

// For other counts, such as 2, the passes skip their loops, leave the destination as it was and
// still return 1.
inline bool filtered_channels(int c) {
    return c == 1 || c == 3 || c == 4;
}

// Returns 0 only if the weights table cannot be created. The destination must already have its
// pixels and size, as the pass only writes into it.
inline int horizontal(const CGenericFilter *filter, const Picture *source, int sourceWidth,
                      Picture *destination, int destinationWidth, int destinationHeight) {
    // Tested before the channel count, so a picture of 2 channels keeps its bytes when the size
    // stays, although it would not be filtered otherwise.
    if (destinationWidth == sourceWidth) {
        copy_pixels(source, destination, destinationHeight);
        return 1;
    }
    WeightsTable table;
    if (create_weights_table(&table, filter, destinationWidth, sourceWidth) == 0) {
        return 0;
    }
    const int c = source->channels;
    if (filtered_channels(c)) {
        for (int y = 0; y < destinationHeight; ++y) {
            const uint8_t *in = source->data.get() + static_cast<size_t>(y) * source->width * c;
            uint8_t *out =
                destination->data.get() + static_cast<size_t>(y) * destination->width * c;
            for (int x = 0; x < destinationWidth; ++x) {
                // Four entries cover the largest filtered channel count. They start from zero for
                // each target pixel and stay doubles until the window is complete, because
                // rounding each product would give other bytes.
                double sums[4] = {0.0, 0.0, 0.0, 0.0};
                const int left = get_left_boundary(&table, x);
                // The right boundary belongs to the window, and weights are counted from its left
                // edge: a window from 5 to 8 uses four samples with weights 0 to 3. The products
                // are added in rising source order, which matters since floating-point sums depend
                // on the order of addition.
                for (int s = left; s <= get_right_boundary(&table, x); ++s) {
                    const double w = getWeight(&table, x, s - left);
                    for (int k = 0; k < c; ++k) {
                        sums[k] += w * in[s * c + k];
                    }
                }
                for (int k = 0; k < c; ++k) {
                    out[x * c + k] = round_sample(sums[k]);
                }
            }
        }
    }
    remove_weights_table(&table);
    return 1;
}

inline int vertical(const CGenericFilter *filter, const Picture *source, int sourceHeight,
                    Picture *destination, int destinationWidth, int destinationHeight) {
    if (destinationHeight == sourceHeight) {
        copy_pixels(source, destination, destinationHeight);
        return 1;
    }
    WeightsTable table;
    if (create_weights_table(&table, filter, destinationHeight, sourceHeight) == 0) {
        return 0;
    }
    const int c = source->channels;
    if (filtered_channels(c)) {
        const size_t inStride = static_cast<size_t>(source->width) * c;
        const size_t outStride = static_cast<size_t>(destination->width) * c;
        // Walks down one column after another. Each target pixel depends on the source alone, so
        // an optimised pass may visit pixels in another order and still give the same bytes.
        for (int x = 0; x < destinationWidth; ++x) {
            for (int y = 0; y < destinationHeight; ++y) {
                double sums[4] = {0.0, 0.0, 0.0, 0.0};
                const int left = get_left_boundary(&table, y);
                for (int s = left; s <= get_right_boundary(&table, y); ++s) {
                    const double w = getWeight(&table, y, s - left);
                    // Multiplying by the size_t stride keeps the offset out of int range limits.
                    // With 25 pixels of 3 channels, row 2 and column 4 give 2 * 75 + 12 = 162.
                    const uint8_t *pixel = source->data.get() + s * inStride + x * c;
                    for (int k = 0; k < c; ++k) {
                        sums[k] += w * pixel[k];
                    }
                }
                uint8_t *pixel = destination->data.get() + y * outStride + x * c;
                for (int k = 0; k < c; ++k) {
                    pixel[k] = round_sample(sums[k]);
                }
            }
        }
    }
    remove_weights_table(&table);
    return 1;
}

// The whole resize with the plain passes, in the same pass order as scale().
inline int scale(Picture *picture, int newWidth, int newHeight, int kind) {
    CGenericFilter filter;
    start_CGenericFilter(&filter, static_cast<unsigned>(kind));
    const int w = picture->width;
    const int h = picture->height;
    const int c = picture->channels;
    Picture intermediate;
    // Compares the pixel counts of the two possible intermediates and takes the smaller,
    // horizontal first on a tie. For 1x9 to 4x2 that is 4 * 9 = 36 against 2 * 1 = 2, so vertical
    // goes first. The casts come before the products, which could overflow an int.
    const bool horizontalFirst =
        static_cast<uint64_t>(newWidth) * h <= static_cast<uint64_t>(newHeight) * w;
    if (horizontalFirst) {
        if (new_picture(&intermediate, newWidth, h, c) == nullptr) {
            return 0;
        }
        horizontal(&filter, picture, w, &intermediate, newWidth, h);
        // The picture may take its new size only now, when the first pass has read all it needs
        // from the old pixels. This is also why the old sizes were saved at the start.
        if (new_picture(picture, newWidth, newHeight, c) == nullptr) {
            return 0;
        }
        vertical(&filter, &intermediate, h, picture, newWidth, newHeight);
    } else {
        if (new_picture(&intermediate, w, newHeight, c) == nullptr) {
            return 0;
        }
        vertical(&filter, picture, h, &intermediate, w, newHeight);
        if (new_picture(picture, newWidth, newHeight, c) == nullptr) {
            return 0;
        }
        horizontal(&filter, &intermediate, w, picture, newWidth, newHeight);
    }
    return 1;
}

}  // namespace reference
