// SPDX-License-Identifier: GPL-3.0-or-later
// The width/height coupling of the "Keep aspect" boxes, without a window.
#include "gallery/work/size_coupling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

TEST(AspectCoupling, FollowsTheRelativeChange) {
    struct Case {
        bool keep;
        int edited, other, previous;
        std::optional<int> newOther;
        int rememberedEdited, rememberedOther;
    };
    const Case cases[] = {
        {true, 100, 50, 50, 100, 100, 100},
        {true, 75, 100, 100, 75, 75, 75},
        {true, 1, 50, 1000, 1, 1, 1},             // 0.05 truncates to 0, raised to 1
        {true, 0, 50, 50, 1, 1, 1},               // e raised to 1 after the coupling
        {true, 80, 40, 0, std::nullopt, 80, 40},  // remembered 0: other unchanged
        {false, 0, 33, 50, std::nullopt, 0, 33},  // box off: as read, not raised
        {true, 2147483647, 2147483647, 1, 2147483647, 2147483647, 2147483647},
        {true, 30, 20, 20, 30, 30, 30},
    };
    for (const Case &c : cases) {
        const CouplingResult result = couple_sizes(c.keep, c.edited, c.other, c.previous);
        EXPECT_EQ(result.newOther, c.newOther) << c.edited << " " << c.other << " " << c.previous;
        EXPECT_EQ(result.remembered.edited, c.rememberedEdited);
        EXPECT_EQ(result.remembered.other, c.rememberedOther);
    }
    // One rounding (fused multiply-add): 7 * (3/7) + 7 in single precision.
    const CouplingResult fused = couple_sizes(true, 10, 7, 7);
    EXPECT_EQ(fused.newOther, static_cast<int>(std::fma(7.0f, 3.0f / 7.0f, 7.0f)));
}
