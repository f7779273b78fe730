// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal numbers as the settings files and the window's text fields hold them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

// The leading decimal number of `text`: white space (space, tab, line feed,
// vertical tab, form feed, carriage return) is skipped, an optional "+" or
// "-" is taken, then digits up to the first other byte; whatever follows is
// ignored. A text without such digits gives 0. A number beyond the signed
// 32-bit range gives 2147483647, or -2147483648 when it is negative, so any
// length of digits is safe.
int32_t leading_number(std::string_view text);

// What one scan_decimal call found.
enum class ScanOutcome {
    kNumber,    // a number, stored in the value
    kLoneSign,  // a sign without digits: the sign was consumed
    kNoNumber,  // the end of the file or another byte, left unread
};

// Scans one decimal number from `file` as a "%ld" conversion does: white
// space (line feeds included) is skipped, an optional sign is taken, then
// digits. With digits stores the number in `value` (saturated to the signed
// 32-bit range as leading_number does); the byte after them stays unread.
// Without digits leaves `value` as it was: a sign that was read stays
// consumed, any other byte stays unread, so later scans fail at it again.
ScanOutcome scan_decimal(std::FILE *file, int32_t &value);

// A thumbnail or picture size as the settings use it: 0 or less becomes 10.
int correct_size(int32_t size);

// A column count as the settings use it: 0 or less becomes 1.
int correct_columns(int32_t columns);
