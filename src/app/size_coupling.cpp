// Width/height coupling in single precision.
#include "size_coupling.h"

#include <cmath>
#include <cstdint>

namespace {

// Truncation toward zero, kept inside the int range.
int truncate_to_int(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // As a float, 2147483647 rounds up to 2147483648, so this test catches each value whose cast
    // to int would overflow.
    if (value >= 2147483647.0f) {
        return 2147483647;
    }
    if (value <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

}  // namespace

CouplingResult couple_sizes(bool keepAspect, int edited, int other, int previous) {
    CouplingResult result;
    if (!keepAspect) {
        result.remembered = {edited, other};
        return result;
    }
    int newOther = other;
    if (previous != 0) {
        // Subtracting in 64 bits keeps the difference from overflowing int when the two sizes lie
        // far apart.
        const float delta = static_cast<float>(static_cast<int64_t>(edited) - previous);
        const float ratio = delta / static_cast<float>(previous);
        // With other 600, edited 400 and previous 800, the ratio is -0.5 and the result 300. The
        // fma rounds once, not twice.
        const float scaled = std::fma(static_cast<float>(other), ratio, static_cast<float>(other));
        newOther = truncate_to_int(scaled);
        if (newOther < 1) {
            newOther = 1;
        }
        result.newOther = newOther;
    }
    result.remembered = {edited < 1 ? 1 : edited, newOther};
    return result;
}
