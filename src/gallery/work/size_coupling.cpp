// SPDX-License-Identifier: GPL-3.0-or-later
// Width/height coupling in single precision.
#include "gallery/work/size_coupling.h"

#include <cmath>
#include <cstdint>

#include "settings/picture_sizes.h"

CouplingResult couple_sizes(bool keepAspect, int edited, int other, int previous) {
    CouplingResult result;
    if (!keepAspect) {
        result.remembered = {edited, other};
        return result;
    }
    int newOther = other;
    if (previous != 0) {
        // Widened to 64 bits first, as the difference of two ints can overflow int.
        const float delta = static_cast<float>(static_cast<int64_t>(edited) - previous);
        const float ratio = delta / static_cast<float>(previous);
        // Edited 50 to 75 with other 40: ratio 0.5, so 40 * 0.5 + 40 gives 60.
        const float scaled = std::fma(static_cast<float>(other), ratio, static_cast<float>(other));
        newOther = truncate_to_int(scaled);
        if (newOther < 1) {
            newOther = 1;
        }
        result.newOther = newOther;
    }
    // An edited 0 is remembered as 1, since a remembered 0 would keep the next edit from scaling
    // the other field.
    result.remembered = {edited < 1 ? 1 : edited, newOther};
    return result;
}
