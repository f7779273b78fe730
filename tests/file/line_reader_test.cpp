// SPDX-License-Identifier: GPL-3.0-or-later
// The bounded line reader: line ends, cut lines, and the lines after them.
#include "file/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes bytes to a temporary file, reads them back with freadLine and compares each line and
// result with a table. A result of 1 means a newline ended the line, 0 that the input ended.
// file_holding supplies the file, FileCloser closes it when its owner goes, and readAll gathers
// the pairs until the first 0.
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// The rewind is needed twice over: it puts reading back at the start, and C requires a
// repositioning or flush between writing and reading one stream.
std::unique_ptr<std::FILE, FileCloser> file_holding(const std::string &bytes) {
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

// Every (line, result) freadLine gives for `bytes` until it returns 0.
std::vector<std::pair<std::string, int>> readAll(const std::string &bytes, size_t capacity) {
    auto file = file_holding(bytes);
    std::vector<std::pair<std::string, int>> lines;
    // The old text shows that freadLine replaces the string: empty input must give an empty line,
    // not "stale".
    std::string line = "stale";
    int result = 1;
    while (result == 1) {
        result = freadLine(line, file.get(), capacity);
        // Stored before the loop tests the result, so the last line, the one that comes with 0, is
        // kept as well.
        lines.emplace_back(line, result);
    }
    return lines;
}

using Lines = std::vector<std::pair<std::string, int>>;

}  // namespace

TEST(LineReader, LineEnds) {
    const struct {
        std::string bytes;
        // A newline at the very end yields one more, empty line with result 0. The 0xff byte must
        // not be taken for the end of input.
        Lines expected;
    } cases[] = {
        {"", {{"", 0}}},
        {"one\ntwo", {{"one", 1}, {"two", 0}}},
        {"one\n", {{"one", 1}, {"", 0}}},
        {"\n\n", {{"", 1}, {"", 1}, {"", 0}}},
        {"mark\r\nnext\n", {{"mark\r", 1}, {"next", 1}, {"", 0}}},
        {std::string("a\0b\n\xff\x01", 6), {{std::string("a\0b", 3), 1}, {"\xff\x01", 0}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(readAll(c.bytes, kLineCapacity), c.expected) << "input " << c.bytes;
    }
}

TEST(LineReader, LongLineIsCutAndTheNextLineStaysInPlace) {
    const struct {
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"12345678\nnext\n", {{"12345678", 1}, {"next", 1}, {"", 0}}},
        {"123456789\nnext\n", {{"12345678", 1}, {"next", 1}, {"", 0}}},
        {"123456789abcdef\nnext", {{"12345678", 1}, {"next", 0}}},
        {"123456789abcdef", {{"12345678", 0}}},
    };
    // With a capacity of 8, "123456789" loses its 9, and the rest up to the newline is skipped.
    for (const auto &c : cases) {
        EXPECT_EQ(readAll(c.bytes, 8), c.expected) << "input " << c.bytes;
    }
}

TEST(LineReader, DefaultCapacityHoldsAMillionByteLineSafely) {
    const std::string huge(1'000'000, 'x');
    const Lines lines = readAll(huge + "\nafter\n", kLineCapacity);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].first, std::string(kLineCapacity, 'x'));
    EXPECT_EQ(lines[1].first, "after");
}
