// Reading the leading decimal number of a field's text.
#pragma once

#include <string>

// The leading decimal number of `text`: blanks skipped, an optional sign,
// then digits up to the first other character. No digits gives 0; values
// beyond the signed 32-bit range give INT_MAX or INT_MIN.
int leading_number(const std::string &text);
