// SPDX-License-Identifier: GPL-3.0-or-later
// The width/height coupling behind the "Keep aspect" boxes.
#pragma once

#include <optional>

// The remembered pair of one size coupling: the values of the edited field
// and of the other field after the last coupling hook.
struct RememberedSize {
    int edited = 50;
    int other = 50;
};

// What a coupling hook does to the fields.
struct CouplingResult {
    std::optional<int> newOther;  // the text to write into the other field, if any
    RememberedSize remembered;    // the new remembered (edited, other) pair
};

// One edit of a size field: `edited` and `other` are the fields' numbers,
// `previous` the remembered value of the edited field. With `keepAspect`
// the other field follows the edited one's relative change, computed in
// single precision with one fused multiply-add and raised to at least 1;
// a remembered value of 0 leaves the other field as it is. Without it the
// pair is remembered as read.
CouplingResult couple_sizes(bool keepAspect, int edited, int other, int previous);
