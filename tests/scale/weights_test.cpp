// SPDX-License-Identifier: GPL-3.0-or-later
// Windows and weights of the per-pass tables, including the normalisation
// and the trimming of trailing zero weights.
#include "scale/weights.h"

#include <gtest/gtest.h>

namespace {

struct Table {
    Table(unsigned kind, int destination, int source) {
        start_CGenericFilter(&filter, kind);
        built = create_weights_table(&table, &filter, destination, source);
    }
    ~Table() { remove_weights_table(&table); }
    CGenericFilter filter;
    WeightsTable table;
    int built = 0;
};

double weight_sum(const WeightsTable *table, int row) {
    double total = 0.0;
    for (int s = get_left_boundary(table, row); s <= get_right_boundary(table, row); ++s) {
        total += getWeight(table, row, s - get_left_boundary(table, row));
    }
    return total;
}

}  // namespace

TEST(WeightsTable, BoxEnlargementByTwoKeepsItsUnnormalisedZero) {
    Table t(kFilterBox, 8, 4);
    ASSERT_EQ(t.built, 1);
    EXPECT_EQ(t.table.windowSize, 3);
    EXPECT_EQ(t.table.lineLength, 8);
    // Center -0.25: window 0..1, weights 1 and 0, total exactly 1.
    EXPECT_EQ(get_left_boundary(&t.table, 0), 0);
    EXPECT_EQ(get_right_boundary(&t.table, 0), 1);
    EXPECT_EQ(getWeight(&t.table, 0, 0), 1.0);
    EXPECT_EQ(getWeight(&t.table, 0, 1), 0.0);
}

TEST(WeightsTable, BoxReductionByTwoAveragesPairs) {
    Table t(kFilterBox, 2, 4);
    ASSERT_EQ(t.built, 1);
    EXPECT_EQ(t.table.windowSize, 3);
    // Center 0.5: window 0..2 (clamped at 0), the zero weight last.
    EXPECT_EQ(get_left_boundary(&t.table, 0), 0);
    EXPECT_EQ(get_right_boundary(&t.table, 0), 2);
    EXPECT_EQ(getWeight(&t.table, 0, 0), 0.5);
    EXPECT_EQ(getWeight(&t.table, 0, 1), 0.5);
    EXPECT_EQ(getWeight(&t.table, 0, 2), 0.0);
    // Center 2.5: window 1..3, the zero weight first. Totals are exactly 1,
    // so the trailing zero of the first window is not trimmed either.
    EXPECT_EQ(get_left_boundary(&t.table, 1), 1);
    EXPECT_EQ(get_right_boundary(&t.table, 1), 3);
    EXPECT_EQ(getWeight(&t.table, 1, 0), 0.0);
    EXPECT_EQ(getWeight(&t.table, 1, 1), 0.5);
    EXPECT_EQ(getWeight(&t.table, 1, 2), 0.5);
}

TEST(WeightsTable, NormalisedWindowsDropTrailingZeros) {
    // 3 -> 2 with Bilinear: totals are not 1, so weights are divided and the
    // zero at the window's right end is trimmed.
    Table t(kFilterBilinear, 2, 3);
    ASSERT_EQ(t.built, 1);
    for (int u = 0; u < 2; ++u) {
        const int left = get_left_boundary(&t.table, u);
        const int right = get_right_boundary(&t.table, u);
        EXPECT_NE(getWeight(&t.table, u, right - left), 0.0) << u;
        EXPECT_NEAR(weight_sum(&t.table, u), 1.0, 1e-15) << u;
    }
}

TEST(WeightsTable, WindowsStayInsideTheSource) {
    struct Case {
        unsigned kind;
        int destination, source;
    };
    const Case cases[] = {{kFilterLanczos, 3, 2},   {kFilterLanczos, 1, 1000},
                          {kFilterBicubic, 7, 3},   {kFilterCatmul, 50, 4000},
                          {kFilterSpline, 1000, 1}, {kFilterBlackMan, 9, 2},
                          {kFilterBox, 1, 7},       {kFilterBilinear, 5, 13}};
    for (const Case &c : cases) {
        Table t(c.kind, c.destination, c.source);
        ASSERT_EQ(t.built, 1);
        for (int u = 0; u < c.destination; ++u) {
            const int left = get_left_boundary(&t.table, u);
            const int right = get_right_boundary(&t.table, u);
            EXPECT_GE(left, 0);
            EXPECT_LE(left, right);
            EXPECT_LE(right, c.source - 1);
            EXPECT_LE(right - left + 1, t.table.windowSize);
        }
    }
}

TEST(WeightsTable, BlackManHalfwaySampleIsTheMeanOfItsNeighbours) {
    Table t(kFilterBlackMan, 3, 2);
    ASSERT_EQ(t.built, 1);
    EXPECT_EQ(get_left_boundary(&t.table, 1), 0);
    EXPECT_EQ(get_right_boundary(&t.table, 1), 1);
    EXPECT_EQ(getWeight(&t.table, 1, 0), 0.5);
    EXPECT_EQ(getWeight(&t.table, 1, 1), 0.5);
}

TEST(WeightsTable, RefusesSizesBelowOne) {
    for (int size : {0, -5}) {
        Table destination(kFilterBox, size, 4);
        EXPECT_EQ(destination.built, 0);
        EXPECT_EQ(destination.table.rows, nullptr);
        Table source(kFilterBox, 4, size);
        EXPECT_EQ(source.built, 0);
    }
}

TEST(WeightsTable, StrongReductionWindowIsCappedAtTheSource) {
    // Lanczos 100000 -> 1 has a support of 300000 samples; the window still
    // cannot hold more than the whole source, and it does hold all of it.
    Table t(kFilterLanczos, 1, 100000);
    ASSERT_EQ(t.built, 1);
    EXPECT_EQ(t.table.windowSize, 100000);
    EXPECT_EQ(get_left_boundary(&t.table, 0), 0);
    EXPECT_NEAR(weight_sum(&t.table, 0), 1.0, 1e-12);
}

TEST(WeightsTable, HelpersPickTheRightOperand) {
    EXPECT_EQ(MAXD(1.5, -2.0), 1.5);
    EXPECT_EQ(MIND(1.5, -2.0), -2.0);
    EXPECT_EQ(MAXI(-3, 4), 4.0);
    EXPECT_EQ(MINI(-3, 4), -3.0);
}
