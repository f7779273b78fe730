// SPDX-License-Identifier: GPL-3.0-or-later
// Lines, words and key values of a gallery database file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Limits of one line piece and of its words, in bytes.
inline constexpr size_t kMaxLineBytes = 1023;
inline constexpr size_t kMaxLineWords = 16;
inline constexpr size_t kMaxWordBytes = 511;

// The reading state of one gallery file.
struct GalleryLineReader {
    explicit GalleryLineReader(std::FILE *source) : file(source) {}

    std::FILE *file;
    // The current line: one piece of at most kMaxLineBytes bytes, without
    // its line feed, cut at a NUL byte.
    std::string line;
    // The words of the line: bytes 9 to 13, 32 and 160 separate them; at
    // most kMaxLineWords, each cut to kMaxWordBytes.
    std::array<std::string, kMaxLineWords> linewords;
    // 1 to 16 words, -1 for a blank line, 0 at the end of the file.
    int numLineWords = 0;
    size_t firstWordStart = 0;  // offset of linewords[0] in line
    bool atEnd = false;
};

// Reads the next line that is not a comment (first byte ";") and splits it
// into words. A line longer than kMaxLineBytes continues as the next line.
// Returns 1 when a line was read, 0 at the end of the file (and from then
// on), where numLineWords becomes 0.
int readline(GalleryLineReader &reader);

// Whether the line's first word is `key`, letters compared without case.
bool line_key_is(const GalleryLineReader &reader, std::string_view key);

// The text after the key and one separator byte, to the end of the line;
// empty when the line ends with the key.
std::string rest_of_line(const GalleryLineReader &reader, std::string_view key);

// The line's second word; empty when there is none.
std::string word_value(const GalleryLineReader &reader);

// The decimal number at the start of the second word: optional sign, then
// digits, held to the 32-bit range; 0 when there are none.
int32_t number_value(const GalleryLineReader &reader);

// The decimal number at the start of `text` after white space, held to the
// 32-bit range, and how many bytes it took; 0 bytes when there is none.
size_t parse_decimal(std::string_view text, int32_t &value);
