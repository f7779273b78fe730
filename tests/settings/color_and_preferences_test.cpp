// SPDX-License-Identifier: GPL-3.0-or-later
// Colour files and the preferences file: bytes, reading back, short and odd files.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/color_file.h"
#include "settings/preferences_file.h"
#include "settings/project_file.h"
#include "temp_folder.h"

namespace {

// Checks two text formats that hold the same twelve colour components, by exact bytes and by
// reading back. Components are unsigned 32-bit values written as signed decimals, so 0xFFFFFFFF
// appears as -1. A colour file starts with a mark line and has one number per line, and a
// component it lacks stays absent. The preferences file has no mark and keeps its numbers on one
// line, and reading it fills all twelve, whatever the bytes are.
ColorRecord sample_colors() {
    ColorRecord c;
    c.background = {0xFFFFFFFFu, 0x00000000u, 0x80000000u};
    c.text = {0x7FFFFFFFu, 0x01010101u, 0xFEFEFEFEu};
    c.link = {0xC0C0C0C0u, 0xDCDCDCDCu, 0xC0C0C0C0u};
    c.visitedLink = {0xA6A6A6A6u, 0xCACACACAu, 0xF0F0F0F0u};
    return c;
}

std::array<uint32_t, 12> components_of(const PreferencesRecord &r) {
    return {r.background.red, r.background.green, r.background.blue,   r.text.red,
            r.text.green,     r.text.blue,        r.link.red,          r.link.green,
            r.link.blue,      r.visitedLink.red,  r.visitedLink.green, r.visitedLink.blue};
}

// Expands a short list to twelve components by repeating its last value: {1, 2, 3} becomes 1, 2
// and then ten times 3. The list must not be empty, because size() - 1 would wrap around.
std::array<uint32_t, 12> filled(std::vector<int32_t> values) {
    std::array<uint32_t, 12> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<uint32_t>(values[std::min(i, values.size() - 1)]);
    }
    return out;
}

}  // namespace

TEST(ColorFile, WrittenBytesReadBackByHandAndByTheReader) {
    TempFolder folder;
    const std::string path = folder.file("scheme.colors");
    ASSERT_TRUE(write_color_file(path, sample_colors()));
    // These literals do not depend on the writer, so a mistake mirrored in writer and reader still
    // shows here. For example, 0x80000000 must appear as -2147483648.
    const std::vector<std::string> expected = {
        "TESSARINE_COLORS", "-1",         "0",           "-2147483648", "2147483647",
        "16843009",         "-16843010",  "-1061109568", "-589505316",  "-1061109568",
        "-1499027802",      "-892679478", "-252645136"};
    const std::string bytes = read_bytes(path);
    EXPECT_EQ(split_lines(bytes), expected);
    EXPECT_EQ(bytes.back(), '\n');
    const auto loaded = read_color_file(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, sample_colors());
}

TEST(ColorFile, RefusedFiles) {
    TempFolder folder;
    const std::string path = folder.file("scheme.colors");
    // In order: a carriage return after the mark, the mark of a project file, no bytes at all, and
    // an empty first line.
    for (const std::string bytes :
         {"TESSARINE_COLORS\r\n1\n", "TESSARINE_PROJECT\n1\n", "", "\n1\n"}) {
        write_bytes(path, bytes);
        EXPECT_FALSE(read_color_file(path).has_value()) << bytes;
    }
    EXPECT_FALSE(read_color_file(folder.file("absent")).has_value());
}

TEST(ColorFile, AShortFileSetsOnlyWhatItHolds) {
    TempFolder folder;
    const std::string path = folder.file("short.colors");
    write_bytes(path, "TESSARINE_COLORS\n-1\n\nabc\n255");
    const auto loaded = read_color_file(path);
    ASSERT_TRUE(loaded.has_value());
    ColorRecord expected;
    // The empty line leaves green absent, while "abc" is a number line without digits and gives
    // blue 0. The final 255 counts although no line feed ends it.
    expected.background = {0xFFFFFFFFu, std::nullopt, 0u};
    expected.text.red = 255u;
    EXPECT_EQ(*loaded, expected);
}

TEST(ColorFile, TheColorLinesOfAProjectMakeAColorFile) {
    TempFolder folder;
    ProjectRecord project;
    project.siteTitle = "t";
    project.colors = sample_colors();
    project.selection = {1};
    const auto lines = split_lines(project_file_text(project));
    std::string colorBytes = "TESSARINE_COLORS\n";
    for (size_t line = 8; line <= 19; ++line) {
        colorBytes += lines[line - 1] + "\n";
    }
    EXPECT_EQ(colorBytes, color_file_text(sample_colors()));
}

TEST(PreferencesFile, BytesAndRoundTrip) {
    TempFolder folder;
    const std::string path = folder.file("preferences.cfg");
    PreferencesRecord record;
    record.background = {0xFFFFFFFFu, 0u, 0x83838383u};
    record.text = {0x80000000u, 0x7FFFFFFFu, 1u};
    record.link = {2u, 3u, 4u};
    record.visitedLink = {5u, 6u, 0xFFFFFFFFu};
    ASSERT_TRUE(write_preferences_file(path, record));
    // Each number is followed by a space, the last one too, and there is no line feed at the end.
    EXPECT_EQ(read_bytes(path), "-1 0 -2088533117 -2147483648 2147483647 1 2 3 4 5 6 -1 ");
    const auto loaded = read_preferences_file(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, record);
}

TEST(PreferencesFile, ScanFailuresRepeatTheLastNumber) {
    // A failed scan stores the previous number again, or 0 if there was none. In "5abc 7" the
    // letters block all later scans, so 5 fills the rest and 7 is not reached. In "1 --2" the
    // failed scan uses up the first minus and repeats 1, then the next one reads -2. Numbers after
    // the twelfth are ignored.
    const struct {
        std::string bytes;
        std::vector<int32_t> expected;  // the last value fills the rest
    } cases[] = {
        {"", {0}},
        {"   \n\n", {0}},
        {"1 2 3", {1, 2, 3}},
        {"7\n8\n9\n10 11 12 13 14 15 16 17 18 19 20",
         {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"5abc 7", {5}},
        {"abc 7", {0}},
        {"-1 0", {-1, 0}},
        {"1 -x 2", {1}},
        {"1 --2", {1, 1, -2}},
        {"99999999999 -99999999999 +4", {INT32_MAX, INT32_MIN, 4}},
        {std::string("3\0 4", 4), {3}},
    };
    TempFolder folder;
    const std::string path = folder.file("preferences.cfg");
    for (const auto &c : cases) {
        write_bytes(path, c.bytes);
        const auto loaded = read_preferences_file(path);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(components_of(*loaded), filled(c.expected)) << "bytes \"" << c.bytes << "\"";
    }
}

TEST(PreferencesFile, AMissingFileIsNotRead) {
    TempFolder folder;
    EXPECT_FALSE(read_preferences_file(folder.file(kPreferencesFileName)).has_value());
    // The folder itself is given as the path here. Unlike an empty file, which gives a record of
    // zeros, a path that cannot be read gives no record.
    EXPECT_FALSE(read_preferences_file(folder.path().string()).has_value());
}
