// SPDX-License-Identifier: GPL-3.0-or-later
// Kernel values at their breakpoints, the Bicubic coefficients and the
// filter record's set-up.
#include "scale/filters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An out-of-range kind would quietly come back as the box filter, so callers should pass only
// kinds 0 to 6.
CGenericFilter make_filter(unsigned kind) {
    CGenericFilter filter;
    start_CGenericFilter(&filter, kind);
    return filter;
}

}  // namespace

TEST(Filters, StartSetsKindAndRadius) {
    // Indexed by kind. All of these radii are exact in binary, so plain equality holds.
    const double radius[] = {0.5, 1.0, 2.0, 2.0, 3.0, 2.0, 0.5};
    for (unsigned kind = 0; kind <= 6; ++kind) {
        const CGenericFilter filter = make_filter(kind);
        EXPECT_EQ(filter.kind, kind);
        EXPECT_EQ(GetWidth(&filter), radius[kind]) << kind;
    }
}

TEST(Filters, OutOfRangeKindsBecomeBox) {
    // 7 is the first number past the last kind. The cast gives the largest unsigned value, which
    // is what a negative int turns into when passed as a kind.
    for (unsigned kind : {7u, 100u, static_cast<unsigned>(-1)}) {
        CGenericFilter filter;
        EXPECT_EQ(start_CGenericFilter(&filter, kind), &filter);
        EXPECT_EQ(filter.kind, 0u) << kind;
        EXPECT_EQ(filter.width, 0.5) << kind;
    }
}

TEST(Filters, BicubicCoefficientsAreTheNearestDoubles) {
    const CGenericFilter f = make_filter(kFilterBicubic);
    // These are the Mitchell-Netravali cubic's coefficients for B = C = 1/3: p0 = (6 - 2B) / 6 =
    // 8/9, and q3 = (-B - 6C) / 6 = -7/18. Exact comparison rejects coefficients that are off in
    // the last bit, as working them out from a rounded 1/3 may leave them.
    EXPECT_EQ(f.p0, 8.0 / 9.0);
    EXPECT_EQ(f.p2, -2.0);
    EXPECT_EQ(f.p3, 7.0 / 6.0);
    EXPECT_EQ(f.q0, 16.0 / 9.0);
    EXPECT_EQ(f.q1, -10.0 / 3.0);
    EXPECT_EQ(f.q2, 2.0);
    EXPECT_EQ(f.q3, -7.0 / 18.0);
}

TEST(Filters, ValuesAtBreakpoints) {
    struct Case {
        unsigned kind;
        double x;
        double expected;
        double tolerance;  // 0: exact
    };
    // The box includes both of its ends. Bicubic at 1 is 8/9 - 2 + 7/6 = 1/18, where its two
    // pieces meet. BlackMan's centre is one rounding step below 1, and the exact match pins that
    // down.
    const Case cases[] = {
        {kFilterBox, 0.5, 1.0, 0},
        {kFilterBox, -0.5, 1.0, 0},
        {kFilterBox, 0.5000001, 0.0, 0},
        {kFilterBilinear, 1.0, 0.0, 0},
        {kFilterBilinear, -1.0, 0.0, 0},
        {kFilterBilinear, 0.25, 0.75, 0},
        {kFilterBicubic, 0.0, 8.0 / 9.0, 0},
        {kFilterBicubic, 1.0, 1.0 / 18.0, 1e-15},
        {kFilterBicubic, -1.0, 1.0 / 18.0, 1e-15},
        {kFilterBicubic, 2.0, 0.0, 0},
        {kFilterBicubic, -2.0, 0.0, 0},
        {kFilterCatmul, 0.0, 1.0, 0},
        {kFilterCatmul, 1.0, 0.0, 0},
        {kFilterCatmul, -1.0, 0.0, 0},
        {kFilterCatmul, 2.0, 0.0, 0},
        {kFilterCatmul, -2.0, 0.0, 0},
        {kFilterLanczos, 0.0, 1.0, 0},
        {kFilterLanczos, 1.0, 0.0, 1e-15},
        {kFilterLanczos, -2.0, 0.0, 1e-15},
        {kFilterLanczos, 3.0, 0.0, 0},
        {kFilterLanczos, -3.0, 0.0, 0},
        {kFilterSpline, 0.0, 2.0 / 3.0, 0},
        {kFilterSpline, 1.0, 1.0 / 6.0, 0},
        {kFilterSpline, -1.0, 1.0 / 6.0, 0},
        {kFilterSpline, 2.0, 0.0, 0},
        {kFilterBlackMan, 0.0, 0.9999999999999999, 0},
        {kFilterBlackMan, 0.5000001, 0.0, 0},
        {kFilterBlackMan, -0.6, 0.0, 0},
    };
    for (const Case &c : cases) {
        const CGenericFilter filter = make_filter(c.kind);
        const double value = Filter(&filter, c.x);
        // Exact equality still accepts -0.0 for 0.0, so a kernel may reach zero from either side.
        if (c.tolerance == 0) {
            EXPECT_EQ(value, c.expected) << "kind " << c.kind << " at " << c.x;
        } else {
            EXPECT_NEAR(value, c.expected, c.tolerance) << "kind " << c.kind << " at " << c.x;
        }
    }
}

TEST(Filters, CatmulIsSymmetricDespiteTheSignedEvaluation) {
    const CGenericFilter filter = make_filter(kFilterCatmul);
    // Steps of 1/8 add up without rounding, so x lands exactly on the breakpoints 1 and 2. The
    // last value, 2.375, lies outside the radius.
    for (double x = 0.0; x < 2.5; x += 0.125) {
        EXPECT_EQ(Filter(&filter, x), Filter(&filter, -x)) << x;
    }
}

TEST(Filters, BlackManEndsAreATinyNegativeNumber) {
    const CGenericFilter filter = make_filter(kFilterBlackMan);
    // The ends still belong to the kernel, and its cosine terms cancel there except for rounding.
    // Clamping at zero or leaving out the ends would change these values and fail the first check.
    for (double x : {0.5, -0.5}) {
        const double value = Filter(&filter, x);
        EXPECT_LT(value, 0.0);
        EXPECT_GT(value, -1e-15);
    }
}

TEST(Filters, RadiusChangesTheShapeOfTheScaledKernels) {
    CGenericFilter box = make_filter(kFilterBox);
    // 1.5 lies outside the default radius of 0.5 but inside 2, so the box now gives 1.
    SetWidth(&box, 2.0);
    EXPECT_EQ(GetWidth(&box), 2.0);
    EXPECT_EQ(Filter(&box, 1.5), 1.0);

    CGenericFilter tent = make_filter(kFilterBilinear);
    // The tent is the radius less the distance, 2 - 0.5 = 1.5. It is not scaled back to a peak of
    // 1.
    SetWidth(&tent, 2.0);
    EXPECT_EQ(Filter(&tent, 0.5), 1.5);

    // The cubic kernels keep their breakpoints whatever the radius.
    CGenericFilter spline = make_filter(kFilterSpline);
    // 2.5 is within the new radius of 5 but past the spline's own end at 2, so the value stays 0.
    SetWidth(&spline, 5.0);
    EXPECT_EQ(Filter(&spline, 2.5), 0.0);
}

TEST(Filters, SincIsNormalised) {
    // sin(pi x) / (pi x) would be 0/0 here, so zero needs its own answer.
    EXPECT_EQ(sinc(0.0), 1.0);
    EXPECT_NEAR(sinc(0.5), 2.0 / M_PI, 1e-15);
    // M_PI is not quite pi, so the sine leaves a tiny remainder and the check needs a tolerance.
    EXPECT_NEAR(sinc(1.0), 0.0, 1e-15);
    EXPECT_EQ(sinc(-0.25), sinc(0.25));
}
