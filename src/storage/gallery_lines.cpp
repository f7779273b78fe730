// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a gallery file in line pieces and splitting them into words.
#include "storage/gallery_lines.h"

#include <algorithm>
#include <limits>

namespace {

// Turns the bytes of a gallery file into lines and words, and takes key values out of the current
// line. readline drives the work: it fetches a piece, skips comments, trims the text and splits
// it, leaving the result in the GalleryLineReader. The key and value functions only look at that
// state, so the next readline replaces what they see. rest_of_line cuts from the line itself, by
// the offset split_words recorded, and so is not bound by the word limits.
bool is_word_separator(char c) {
    // Without the cast, byte 160 would be negative where char is signed and would never match.
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 9 && byte <= 13) || byte == 32 || byte == 160;
}

// The white space a number may follow: the C locale's set.
bool is_number_space(char c) {
    return (c >= 9 && c <= 13) || c == ' ';
}

char fold_case(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads up to kMaxLineBytes bytes, through the next line feed if it comes
// first. False at the end of the file with nothing read.
bool read_piece(std::FILE *file, std::string &piece) {
    piece.clear();
    while (piece.size() < kMaxLineBytes) {
        const int c = getc_unlocked(file);
        if (c == EOF) {
            break;
        }
        piece.push_back(static_cast<char>(c));
        if (c == '\n') {
            break;
        }
    }
    return !piece.empty();
}

// The line as text: it ends at a NUL byte; the line feed goes unless it is
// the whole line (a carriage return before it stays).
void trim_line(std::string &line) {
    const size_t nul = line.find('\0');
    if (nul != std::string::npos) {
        line.resize(nul);
    }
    if (line.size() > 1 && line.back() == '\n') {
        line.pop_back();
    }
}

void split_words(GalleryLineReader &reader) {
    const std::string &line = reader.line;
    size_t count = 0;
    size_t position = 0;
    while (count < kMaxLineWords) {
        while (position < line.size() && is_word_separator(line[position])) {
            ++position;
        }
        if (position == line.size()) {
            break;
        }
        const size_t start = position;
        while (position < line.size() && !is_word_separator(line[position])) {
            ++position;
        }
        if (count == 0) {
            reader.firstWordStart = start;
        }
        const size_t length = position - start;
        // position is already past the whole word, so bytes over the limit are dropped and do not
        // become another word. Slots from count on keep words of earlier lines, so numLineWords
        // must be checked before a slot is read.
        reader.linewords[count].assign(line, start,
                                       length < kMaxWordBytes ? length : kMaxWordBytes);
        ++count;
    }
    reader.numLineWords = count == 0 ? -1 : static_cast<int>(count);
}

}  // namespace

int readline(GalleryLineReader &reader) {
    while (!reader.atEnd) {
        if (!read_piece(reader.file, reader.line)) {
            reader.atEnd = true;
            break;
        }
        // Tested before trimming: a piece that was read has at least one byte, but trim_line can
        // leave the line empty when it starts with a NUL.
        if (reader.line.front() == ';') {
            continue;
        }
        trim_line(reader.line);
        split_words(reader);
        return 1;
    }
    reader.line.clear();
    reader.numLineWords = 0;
    reader.firstWordStart = 0;
    return 0;
}

bool line_key_is(const GalleryLineReader &reader, std::string_view key) {
    if (reader.numLineWords < 1) {
        return false;
    }
    const std::string &word = reader.linewords[0];
    if (word.size() != key.size()) {
        return false;
    }
    for (size_t i = 0; i < key.size(); ++i) {
        if (fold_case(word[i]) != fold_case(key[i])) {
            return false;
        }
    }
    return true;
}

std::string rest_of_line(const GalleryLineReader &reader, std::string_view key) {
    // Valid only after line_key_is matched the same key. For "  Name My cat" the start is 2 + 4 +
    // 1 = 7, which gives "My cat"; further separators after the first stay in the value.
    const size_t start = reader.firstWordStart + key.size() + 1;
    return start < reader.line.size() ? reader.line.substr(start) : std::string();
}

std::string word_value(const GalleryLineReader &reader) {
    return reader.numLineWords >= 2 ? reader.linewords[1] : std::string();
}

int32_t number_value(const GalleryLineReader &reader) {
    int32_t value = 0;
    if (reader.numLineWords >= 2) {
        parse_decimal(reader.linewords[1], value);
    }
    return value;
}

size_t parse_decimal(std::string_view text, int32_t &value) {
    value = 0;
    size_t position = 0;
    while (position < text.size() && is_number_space(text[position])) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    const size_t digitsStart = position;
    int64_t magnitude = 0;
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        // Growth stops once the limit is reached, so the 64-bit product cannot overflow, while the
        // remaining digits still count as consumed.
        if (magnitude < kLimit) {
            magnitude = magnitude * 10 + (text[position] - '0');
        }
        ++position;
    }
    if (position == digitsStart) {
        // A sign without digits, such as "-", also takes 0 bytes.
        return 0;
    }
    // The negative side reaches one further: "99999999999" gives 2147483647, "-99999999999" gives
    // -2147483648.
    const int64_t limited =
        negative ? -std::min(magnitude, kLimit) : std::min(magnitude, kLimit - 1);
    value = static_cast<int32_t>(limited);
    return position;
}
