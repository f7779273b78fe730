// SPDX-License-Identifier: GPL-3.0-or-later
// The two separable resampling passes: every row (horizontal) or every
// column (vertical) of a picture resampled through a weights table.
#pragma once

#include <cstdint>

#include "pixels/picture.h"
#include "scale/filters.h"
#include "scale/weights.h"

// Resamples every row of `source` from sourceWidth to destinationWidth
// samples into `destination`, which must already hold destinationWidth x
// destinationHeight pixels of the source's channel count; destinationHeight
// rows are processed. Equal widths are a plain copy. Only 1, 3 and 4
// channels are filtered; any other count leaves the destination as it was.
// Returns 1, or 0 when the weights table cannot be allocated.
int horizontalFilter(const CGenericFilter *filter, const Picture *source, int sourceWidth,
                     int sourceHeight, Picture *destination, int destinationWidth,
                     int destinationHeight);

// The same for the columns: sourceHeight to destinationHeight samples,
// destinationWidth columns processed.
int verticalFilter(const CGenericFilter *filter, const Picture *source, int sourceWidth,
                   int sourceHeight, Picture *destination, int destinationWidth,
                   int destinationHeight);

// The passes over a table built beforehand (table->lineLength is the
// destination size in the pass's direction). They cannot fail: the
// horizontal pass's work buffer is optional, and without it the rows are
// filtered one by one with the same result, so a caller that builds its
// tables first never stops half way.
void horizontal_pass(const WeightsTable *table, const Picture *source, Picture *destination,
                     int destinationWidth, int destinationHeight);
void vertical_pass(const WeightsTable *table, const Picture *source, Picture *destination,
                   int destinationWidth, int destinationHeight);

// An accumulated sample as a byte: v + 0.5 clamped to 0 ... 255, truncated.
inline uint8_t round_sample(double value) {
    double v = value + 0.5;
    if (v < 0.0) {
        v = 0.0;
    }
    if (v > 255.0) {
        v = 255.0;
    }
    return static_cast<uint8_t>(v);
}
