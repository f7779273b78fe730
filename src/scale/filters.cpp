// SPDX-License-Identifier: GPL-3.0-or-later
// Kernel evaluation for the seven resampling filters. The evaluation order of
// every formula is fixed so that weights, and thus pixels, are the same on
// every machine.
#include "scale/filters.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFourPi = 12.566370614359172;
constexpr double kOneThird = 0.3333333333333333;

// Support radius by filter index.
constexpr double kRadius[] = {0.5, 1.0, 2.0, 2.0, 3.0, 2.0, 0.5};

// With b = c = 1/3 this gives p0 = 8/9, p2 = -2, p3 = 7/6 and q0 = 16/9, q1 = -10/3, q2 = 2, q3 =
// -7/18. Both pieces of bicubic then equal 1/18 at distance 1 and the outer one reaches 0 at 2, so
// the curve has no jump.
void set_mitchell_coefficients(CGenericFilter *filter) {
    const double b = kOneThird;
    const double c = kOneThird;
    filter->p0 = (6.0 - 2.0 * b) / 6.0;
    filter->p2 = (-18.0 + 12.0 * b + 6.0 * c) / 6.0;
    filter->p3 = (12.0 - 9.0 * b - 6.0 * c) / 6.0;
    filter->q0 = (8.0 * b + 24.0 * c) / 6.0;
    filter->q1 = (-12.0 * b - 48.0 * c) / 6.0;
    filter->q2 = (6.0 * b + 30.0 * c) / 6.0;
    filter->q3 = (-b - 6.0 * c) / 6.0;
}

double box(const CGenericFilter *filter, double x) {
    // The edge itself counts: with radius 0.5, a sample at exactly 0.5 or -0.5 still gets weight
    // 1.
    return std::fabs(x) <= filter->width ? 1.0 : 0.0;
}

// The peak equals the radius, so only radius 1 peaks at 1; after SetWidth to 2 the value at 0 is
// 2.
double bilinear(const CGenericFilter *filter, double x) {
    const double a = std::fabs(x);
    return a < filter->width ? filter->width - a : 0.0;
}

double bicubic(const CGenericFilter *filter, double x) {
    const double a = std::fabs(x);
    if (a < 1.0) {
        return ((a * filter->p3 + filter->p2) * (a * a)) + filter->p0;
    }
    if (a < 2.0) {
        return filter->q0 + a * (filter->q1 + a * (filter->q2 + a * filter->q3));
    }
    return 0.0;
}

// Catmull-Rom, evaluated piecewise on the signed distance.
double catmul(double x) {
    if (x < -2.0) {
        return 0.0;
    }
    if (x < -1.0) {
        return 0.5 * (4.0 + x * (8.0 + x * (5.0 + x)));
    }
    if (x < 0.0) {
        return 0.5 * (2.0 + x * x * (-5.0 - 3.0 * x));
    }
    if (x < 1.0) {
        return 0.5 * (2.0 + x * x * (-5.0 + 3.0 * x));
    }
    if (x < 2.0) {
        return 0.5 * (4.0 + x * (-8.0 + x * (5.0 - x)));
    }
    return 0.0;
}

// The sinc is windowed by a second sinc stretched to the radius, which brings the product down to
// 0 at the edge.
double lanczos(const CGenericFilter *filter, double x) {
    const double a = std::fabs(x);
    return a < filter->width ? sinc(a) * sinc(a / filter->width) : 0.0;
}

// Gives 4/6 at 0 and 1/6 at distance 1, where both pieces agree; samples at -1, 0 and 1 sum to 1.
double spline(double x) {
    const double a = std::fabs(x);
    if (a < 1.0) {
        return (4.0 + a * a * (-6.0 + 3.0 * a)) / 6.0;
    }
    if (a < 2.0) {
        const double t = 2.0 - a;
        return t * t * t / 6.0;
    }
    return 0.0;
}

double blackman(const CGenericFilter *filter, double x) {
    if (std::fabs(x) > filter->width) {
        return 0.0;
    }
    const double n = 2.0 * filter->width + 1.0;
    // n - 1 is twice the radius, so d runs from -0.5 to 0.5: the value is 1 at the centre and
    // about 0 at the edges.
    const double d = x / (n - 1.0);
    return std::cos(kFourPi * d) * 0.08 + (std::cos(kTwoPi * d) * 0.5 + 0.42);
}

}  // namespace

CGenericFilter *start_CGenericFilter(CGenericFilter *filter, unsigned kind) {
    // Must come before the lookup below, as kRadius has entries for 0 to 6 only.
    if (kind > kFilterBlackMan) {
        kind = kFilterBox;
    }
    filter->kind = kind;
    filter->width = kRadius[kind];
    if (kind == kFilterBicubic) {
        set_mitchell_coefficients(filter);
    }
    return filter;
}

double Filter(const CGenericFilter *filter, double x) {
    switch (filter->kind) {
        case kFilterBilinear:
            return bilinear(filter, x);
        case kFilterBicubic:
            return bicubic(filter, x);
        case kFilterCatmul:
            return catmul(x);
        case kFilterLanczos:
            return lanczos(filter, x);
        case kFilterSpline:
            return spline(x);
        case kFilterBlackMan:
            return blackman(filter, x);
        default:
            return box(filter, x);
    }
}

double sinc(double x) {
    // Avoids 0 / 0, which would turn the centre weight into NaN.
    if (x == 0.0) {
        return 1.0;
    }
    const double v = x * kPi;
    return std::sin(v) / v;
}

double GetWidth(const CGenericFilter *filter) {
    return filter->width;
}

// Call it after start_CGenericFilter, which puts the default radius back.
void SetWidth(CGenericFilter *filter, double width) {
    filter->width = width;
}
