// SPDX-License-Identifier: GPL-3.0-or-later
// Which instruction-set variant of the resize kernels runs: the widest this
// processor has, or the one the TESSARINE_SIMD environment variable forces.
// Every variant gives the same bytes; forcing one serves tests and timings.
#pragma once

#include <vector>

enum class KernelVariant {
    kGeneric,  // the build's own instruction set (SSE2 on x86-64)
    kAvx2,     // four doubles a register, on x86 processors that have AVX2
};

// "generic" or "avx2": the names TESSARINE_SIMD takes.
const char *kernel_variant_name(KernelVariant variant);

// Whether this processor runs `variant`.
bool kernel_variant_available(KernelVariant variant);

// The variants this processor runs, the generic one first.
std::vector<KernelVariant> available_kernel_variants();

// The variant for a TESSARINE_SIMD value `forced` (null when unset): the
// one it names when `avx2Available` allows it, else the widest available
// (an unknown name, or AVX2 forced on a processor without it, is ignored:
// a kernel the processor lacks would stop the program).
KernelVariant choose_kernel_variant(const char *forced, bool avx2Available);

// The variant every resize of this process runs, chosen once from the
// environment and the processor.
KernelVariant kernel_variant();
