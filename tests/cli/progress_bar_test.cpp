// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line of tessarine-cli.
#include <gtest/gtest.h>

#include "cli/progress_bar.h"

// Pins the exact text of the progress line: a bar of 30 cells, the count and a whole percentage.
TEST(ProgressLine, CountAndPercentage) {
    EXPECT_EQ(progress_line(1, 10), "[###...........................] 1 / 10  10%");
    EXPECT_EQ(progress_line(10, 10), "[##############################] 10 / 10  100%");
    // Nine cells, not ten: 30 * 33 / 100 is 9.9, cut to 9.
    EXPECT_EQ(progress_line(1, 3), "[#########.....................] 1 / 3  33%");
    // Zero of zero counts as complete.
    EXPECT_EQ(progress_line(0, 0), "[##############################] 0 / 0  100%");
}
