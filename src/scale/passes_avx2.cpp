// SPDX-License-Identifier: GPL-3.0-or-later
// The resampling inner loops compiled for AVX2 (four doubles per
// instruction); chosen at run time on processors that have it. FMA stays
// off, so the multiply and the add are rounded separately as everywhere.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define SCALE_KERNEL_TARGET __attribute__((target("avx2")))
#define SCALE_KERNEL_AVX2 1
#include "scale/pass_kernels.h"

SCALE_KERNEL_TARGET void horizontal_rows_avx2(const HorizontalJob &job) {
    horizontal_rows_any(job);
}

SCALE_KERNEL_TARGET void vertical_rows_avx2(const VerticalJob &job) {
    vertical_rows_any(job);
}

#endif
