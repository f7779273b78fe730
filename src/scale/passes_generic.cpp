// SPDX-License-Identifier: GPL-3.0-or-later
// The resampling inner loops for the processor the build targets (SSE2 on
// x86-64): the same source as the AVX2 variant, so the same bytes.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#define SCALE_KERNEL_TARGET
#include "scale/pass_kernels.h"

void horizontal_rows_generic(const HorizontalJob &job) {
    horizontal_rows_any(job);
}

void vertical_rows_generic(const VerticalJob &job) {
    vertical_rows_any(job);
}
