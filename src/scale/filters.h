// SPDX-License-Identifier: GPL-3.0-or-later
// The seven reconstruction kernels offered for rescaling, behind one record.
#pragma once

#include <cstdint>

// Filter indices, in the order of the choice shown to the user.
enum FilterKind : unsigned {
    kFilterBox = 0,
    kFilterBilinear = 1,
    kFilterBicubic = 2,
    kFilterCatmul = 3,
    kFilterLanczos = 4,
    kFilterSpline = 5,
    kFilterBlackMan = 6,
};

// One kernel: its support radius, its index and, for Bicubic, the
// Mitchell-Netravali coefficients (other kinds leave them unread).
struct CGenericFilter {
    double width = 0.0;
    uint32_t kind = 0;
    double p0 = 0.0;
    double p2 = 0.0;
    double p3 = 0.0;
    double q0 = 0.0;
    double q1 = 0.0;
    double q2 = 0.0;
    double q3 = 0.0;
};

// Sets `filter` up for `kind` (0 Box ... 6 BlackMan; anything above 6,
// including a negative index passed as unsigned, becomes Box) and returns it.
CGenericFilter *start_CGenericFilter(CGenericFilter *filter, unsigned kind);

// The kernel value at signed distance x (in source samples); 0 outside the
// support.
double Filter(const CGenericFilter *filter, double x);

// Normalised sinc: 1 at 0, otherwise sin(pi x) / (pi x).
double sinc(double x);

// The support radius, and its replacement. Box, Bilinear, Lanczos and
// BlackMan change shape with it; the cubic kernels keep breakpoints 1 and 2.
double GetWidth(const CGenericFilter *filter);
void SetWidth(CGenericFilter *filter, double width);
