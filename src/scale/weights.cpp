// SPDX-License-Identifier: GPL-3.0-or-later
// Construction of the weights tables: the kernel is evaluated here, once per
// table entry, and never per pixel.
#include "scale/weights.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

// Window capacity for a support radius. A window never holds more samples
// than the source has, so the capacity is capped there; that changes no
// weight (the trim to the window can then not happen either way) and keeps
// extreme reductions from needing absurd memory or overflowing an int.
int window_size_for(double support, int sourceSize) {
    const double size = 2.0 * std::ceil(support) + 1.0;
    return size > static_cast<double>(sourceSize) ? sourceSize : static_cast<int>(size);
}

bool allocate(WeightsTable *table, int destinationSize, int windowSize) {
    const size_t entries = static_cast<size_t>(destinationSize) * static_cast<size_t>(windowSize);
    try {
        // Every entry that is read is written first, so nothing is cleared.
        table->storage = std::make_unique_for_overwrite<double[]>(entries);
        table->rows = std::make_unique_for_overwrite<WeightsRow[]>(destinationSize);
    } catch (const std::bad_alloc &) {
        remove_weights_table(table);
        return false;
    }
    for (int u = 0; u < destinationSize; ++u) {
        table->rows[u].weights = table->storage.get() + static_cast<size_t>(u) * windowSize;
    }
    table->windowSize = windowSize;
    table->lineLength = destinationSize;
    return true;
}

// Whether a window's weights are divided by their total. A total of exactly
// 1 needs nothing, and a total of 0 cannot be divided by. BlackMan's value
// at its ends is a tiny negative number, so a sample that lies exactly
// halfway between two source samples (2 -> 3 samples, say) gets a negative
// total from two equal weights; dividing by it makes the sample the mean of
// its neighbours instead of black.
bool normalises(const CGenericFilter *filter, double total) {
    if (total > 0.0) {
        return total != 1.0;
    }
    return filter->kind == kFilterBlackMan && total < 0.0;
}

void fill_row(WeightsRow *row, const CGenericFilter *filter, double center, double support,
              double fscale, int sourceSize, int windowSize) {
    // Bounds are taken in floating point before the integer conversion so that
    // huge supports cannot overflow an int; the values are those of the
    // integer max/min.
    int left = static_cast<int>(MAXD(0.0, std::floor(center - support)));
    int right =
        static_cast<int>(MIND(std::ceil(center + support), static_cast<double>(sourceSize - 1)));
    if (right - left + 1 > windowSize) {
        if (left < sourceSize) {
            ++left;
        } else {
            --right;
        }
    }
    double total = 0.0;
    for (int s = left; s <= right; ++s) {
        const double w = fscale * Filter(filter, fscale * (center - static_cast<double>(s)));
        row->weights[s - left] = w;
        total += w;
    }
    if (normalises(filter, total)) {
        for (int i = 0; i <= right - left; ++i) {
            row->weights[i] /= total;
        }
        while (right > left && row->weights[right - left] == 0.0) {
            --right;
        }
    }
    row->left = left;
    row->right = right;
}

}  // namespace

int create_weights_table(WeightsTable *table, const CGenericFilter *filter, int destinationSize,
                         int sourceSize) {
    remove_weights_table(table);
    if (destinationSize < 1 || sourceSize < 1) {
        return 0;
    }
    const double scale = static_cast<double>(destinationSize) / static_cast<double>(sourceSize);
    double support = GetWidth(filter);
    double fscale = 1.0;
    if (scale < 1.0) {
        support = GetWidth(filter) / scale;
        fscale = scale;
    }
    const int windowSize = window_size_for(support, sourceSize);
    if (!allocate(table, destinationSize, windowSize)) {
        return 0;
    }
    const double offset = 0.5 / scale - 0.5;
    for (int u = 0; u < destinationSize; ++u) {
        const double center = static_cast<double>(u) / scale + offset;
        fill_row(&table->rows[u], filter, center, support, fscale, sourceSize, windowSize);
    }
    return 1;
}

void remove_weights_table(WeightsTable *table) {
    table->rows.reset();
    table->storage.reset();
    table->windowSize = 0;
    table->lineLength = 0;
}

double getWeight(const WeightsTable *table, int row, int i) {
    return table->rows[row].weights[i];
}

int get_left_boundary(const WeightsTable *table, int row) {
    return table->rows[row].left;
}

int get_right_boundary(const WeightsTable *table, int row) {
    return table->rows[row].right;
}

double MAXD(double a, double b) {
    return a > b ? a : b;
}

double MIND(double a, double b) {
    return a < b ? a : b;
}

double MAXI(int a, int b) {
    return static_cast<double>(a > b ? a : b);
}

double MINI(int a, int b) {
    return static_cast<double>(a < b ? a : b);
}
