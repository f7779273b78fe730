// SPDX-License-Identifier: GPL-3.0-or-later
// Leading-number conversion and "%ld"-style scanning with 32-bit saturation.
#include "settings/number_text.h"

#include <limits>

namespace {

// Turns decimal text into 32-bit integers that saturate instead of overflowing, from a string in
// leading_number and from a stream in scan_decimal. Both skip white space, take one optional sign
// and feed the digits to a SaturatingNumber, which applies the sign and the limits only at the
// end. They differ without digits: one gives 0, the other reports an outcome. The correct_
// functions replace unusable sizes and column counts.
bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// Accumulates decimal digits into a magnitude that stops growing just past
// the 32-bit range, so that no count of digits can overflow.
class SaturatingNumber {
  public:
    void addDigit(int digit) {
        // The largest magnitude that still takes a digit is 2147483648, so the most it can reach
        // is 21474836489, far inside 64 bits.
        if (magnitude_ <= kLimit) {
            magnitude_ = magnitude_ * 10 + digit;
        }
    }
    int32_t value(bool negative) const {
        if (negative) {
            return magnitude_ >= kLimit ? std::numeric_limits<int32_t>::min()
                                        : static_cast<int32_t>(-magnitude_);
        }
        // "2147483648" is cut to 2147483647 here, while "-2147483648" is met exactly by the branch
        // above.
        return magnitude_ >= kLimit - 1 ? std::numeric_limits<int32_t>::max()
                                        : static_cast<int32_t>(magnitude_);
    }

  private:
    // 2^31: the magnitude of the smallest int32; one more than the largest.
    static constexpr int64_t kLimit = int64_t{1} << 31;
    int64_t magnitude_ = 0;
};

}  // namespace

int32_t leading_number(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_space(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    SaturatingNumber number;
    while (i < text.size() && is_digit(text[i])) {
        number.addDigit(text[i] - '0');
        ++i;
    }
    return number.value(negative);
}

ScanOutcome scan_decimal(std::FILE *file, int32_t &value) {
    int c = std::getc(file);
    while (c != EOF && is_space(c)) {
        c = std::getc(file);
    }
    bool negative = false;
    bool signed_ = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        signed_ = true;
        c = std::getc(file);
    }
    // EOF is negative and so no digit; a sign at the end of the file also lands here.
    if (!is_digit(c)) {
        if (c != EOF) {
            std::ungetc(c, file);
        }
        return signed_ ? ScanOutcome::kLoneSign : ScanOutcome::kNoNumber;
    }
    SaturatingNumber number;
    while (is_digit(c)) {
        number.addDigit(c - '0');
        c = std::getc(file);
    }
    if (c != EOF) {
        std::ungetc(c, file);
    }
    value = number.value(negative);
    return ScanOutcome::kNumber;
}

int correct_size(int32_t size) {
    return size <= 0 ? 10 : size;
}

int correct_columns(int32_t columns) {
    return columns <= 0 ? 1 : columns;
}
