// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 sequences: how long the one at a position is, and cuts that keep
// characters whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Length of the valid UTF-8 sequence at the start of `text` (1 to 4), or 0
// when `text` is empty or its first byte does not start a valid sequence
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
size_t utf8_sequence_length(std::string_view text);

// `text` cut to at most `max_bytes` bytes. Where the bytes before the cut
// are valid UTF-8 and the cut would fall inside a character, that character
// is left out whole. Text that is not UTF-8 before the cut (a Latin-1
// comment from an older system) is cut at `max_bytes` exactly, as a byte
// string. Text of `max_bytes` or fewer comes back unchanged. Never fails.
std::string cut_at_character(std::string_view text, size_t max_bytes);
