// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the resize kernels' instruction-set variant.
#include "scale/kernel_variant.h"

#include <cstdlib>
#include <cstring>

namespace {

bool processor_has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
    // Fills in the processor data the next call reads, which matters if this runs before static
    // constructors have.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

const char *kernel_variant_name(KernelVariant variant) {
    return variant == KernelVariant::kAvx2 ? "avx2" : "generic";
}

bool kernel_variant_available(KernelVariant variant) {
    return variant == KernelVariant::kGeneric || processor_has_avx2();
}

std::vector<KernelVariant> available_kernel_variants() {
    // Generic needs no test, so the list is never empty.
    std::vector<KernelVariant> variants = {KernelVariant::kGeneric};
    if (processor_has_avx2()) {
        variants.push_back(KernelVariant::kAvx2);
    }
    return variants;
}

KernelVariant choose_kernel_variant(const char *forced, bool avx2Available) {
    const KernelVariant widest = avx2Available ? KernelVariant::kAvx2 : KernelVariant::kGeneric;
    if (forced == nullptr) {
        return widest;
    }
    if (std::strcmp(forced, "generic") == 0) {
        return KernelVariant::kGeneric;
    }
    // A forced "avx2" needs no comparison of its own: it ends here with unknown names, and gets
    // AVX2 exactly when that is available.
    return widest;
}

KernelVariant kernel_variant() {
    // Initialised on the first call, once even with several threads; changing the environment
    // variable later has no effect.
    static const KernelVariant chosen =
        choose_kernel_variant(std::getenv("TESSARINE_SIMD"), processor_has_avx2());
    return chosen;
}
