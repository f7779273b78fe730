// Leading decimal numbers of field texts, saturated to 32 bits.
#include "number_text.h"

#include <climits>
#include <cstdint>

int leading_number(const std::string &text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Held in 64 bits and capped at 2147483648, one past INT_MAX, so the next step reaches at most
    // 21474836489 and cannot overflow, however many digits follow.
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<int64_t>(INT_MAX) + 1) {
            value = static_cast<int64_t>(INT_MAX) + 1;  // saturated; keep reading digits
        }
    }
    if (negative) {
        // The cap keeps the one magnitude only a negative number can have: "-2147483648" ends as
        // 2147483648 and gives INT_MIN, while "-2147483647" is negated as usual.
        return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}
