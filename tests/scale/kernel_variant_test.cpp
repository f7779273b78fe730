// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the resize kernels' variant: what TESSARINE_SIMD forces,
// what it cannot force, and that a run with it set really uses the variant
// it names (the CTest entries run this whole program once per variant).
#include "scale/kernel_variant.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(KernelVariant, ForcedNamesAndFallbacks) {
    struct Case {
        const char *forced;  // null: unset
        bool avx2Available;
        KernelVariant expected;
    };
    const Case cases[] = {
        {nullptr, true, KernelVariant::kAvx2},
        {nullptr, false, KernelVariant::kGeneric},
        {"generic", true, KernelVariant::kGeneric},
        {"generic", false, KernelVariant::kGeneric},
        {"avx2", true, KernelVariant::kAvx2},
        // A kernel the processor lacks would stop the program: not forced.
        {"avx2", false, KernelVariant::kGeneric},
        // Unknown names and other spellings leave the widest one.
        {"", true, KernelVariant::kAvx2},
        {"AVX2", false, KernelVariant::kGeneric},
        {"Generic", true, KernelVariant::kAvx2},
        {"sse2", true, KernelVariant::kAvx2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(choose_kernel_variant(c.forced, c.avx2Available), c.expected)
            << (c.forced != nullptr ? c.forced : "(unset)") << " avx2 " << c.avx2Available;
    }
}

TEST(KernelVariant, AvailableVariantsStartWithTheGenericOne) {
    const auto variants = available_kernel_variants();
    ASSERT_FALSE(variants.empty());
    EXPECT_EQ(variants.front(), KernelVariant::kGeneric);
    for (KernelVariant variant : variants) {
        EXPECT_TRUE(kernel_variant_available(variant)) << kernel_variant_name(variant);
    }
    EXPECT_EQ(kernel_variant_available(KernelVariant::kAvx2), variants.size() == 2);
}

TEST(KernelVariant, ThisRunUsesTheForcedVariant) {
    const char *forced = std::getenv("TESSARINE_SIMD");
    if (forced == nullptr ||
        (std::strcmp(forced, "generic") != 0 && std::strcmp(forced, "avx2") != 0)) {
        GTEST_SKIP() << "TESSARINE_SIMD names no variant for this run";
    }
    if (std::strcmp(forced, "avx2") == 0 && !kernel_variant_available(KernelVariant::kAvx2)) {
        GTEST_SKIP() << "this processor has no AVX2: the generic kernels ran instead";
    }
    EXPECT_STREQ(kernel_variant_name(kernel_variant()), forced);
}
