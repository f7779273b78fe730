// SPDX-License-Identifier: GPL-3.0-or-later
// Running sums of the vertical pass, one row of doubles per output row, to
// which each block of source rows adds its weighted samples as it arrives.
// Each sum gets its terms in ascending source order, a separate multiply
// and add each, from 0: the operations of the vertical pass's kernels, so
// the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scale/kernel_variant.h"

// sums[i] += weights[r] x (sample i of row r), for r from 0 to count - 1 in
// that order and the `samples` entries; row r starts r x stride bytes after
// `rows`. Runs the variant this process runs (kernel_variant.h); all give
// the same sums.
void add_weighted_rows(double *sums, const uint8_t *rows, size_t stride, const double *weights,
                       int count, size_t samples);

// The same with the build's own instruction set, and with AVX2 where the
// processor has it (for tests that compare them).
void add_weighted_rows_generic(double *sums, const uint8_t *rows, size_t stride,
                               const double *weights, int count, size_t samples);
#if defined(__x86_64__) || defined(__i386__)
void add_weighted_rows_avx2(double *sums, const uint8_t *rows, size_t stride, const double *weights,
                            int count, size_t samples);
#endif

using AddWeightedRows = void (*)(double *sums, const uint8_t *rows, size_t stride,
                                 const double *weights, int count, size_t samples);

// The add_weighted_rows of `variant`, which the processor must run.
AddWeightedRows add_weighted_rows_of(KernelVariant variant);

// row[i] = round_sample(sums[i]) for the `samples` entries.
void round_sums(const double *sums, uint8_t *row, size_t samples);
