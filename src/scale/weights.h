// SPDX-License-Identifier: GPL-3.0-or-later
// Per-pass weights tables: for every destination sample, the window of
// source samples that contribute to it and their normalised weights.
#pragma once

#include <memory>

#include "scale/filters.h"

// One destination sample's window: weights[i] belongs to source sample
// left + i, for i from 0 to right - left.
struct WeightsRow {
    double *weights = nullptr;  // windowSize entries inside the table's storage
    int left = 0;
    int right = 0;
};

// The table of one pass, `lineLength` rows of `windowSize` weights each.
struct WeightsTable {
    std::unique_ptr<WeightsRow[]> rows;
    int windowSize = 0;
    int lineLength = 0;
    std::unique_ptr<double[]> storage;  // every row's weights, one block
};

// Fills `table` for resampling sourceSize samples to destinationSize samples
// with `filter`. Returns 1, or 0 when a size is below 1 or the memory is not
// there (the table is then empty).
int create_weights_table(WeightsTable *table, const CGenericFilter *filter, int destinationSize,
                         int sourceSize);

// Frees the table's rows and weights; the table is empty afterwards.
void remove_weights_table(WeightsTable *table);

// Entry i of row `row`'s weights, and that row's first and last source index.
double getWeight(const WeightsTable *table, int row, int i);
int get_left_boundary(const WeightsTable *table, int row);
int get_right_boundary(const WeightsTable *table, int row);

// Larger and smaller of two floats, or of two integers given as floats.
double MAXD(double a, double b);
double MIND(double a, double b);
double MAXI(int a, int b);
double MINI(int a, int b);
