// SPDX-License-Identifier: GPL-3.0-or-later
// Project files: the bytes written, reading them back, and hostile files.
#include "settings/project_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file/line_reader.h"
#include "temp_folder.h"

namespace {

// A window's worth of values, every one distinct from the defaults, with
// components at the edges of the signed form.
ProjectRecord full_record() {
    ProjectRecord r;
    r.siteTitle = "My Holiday";
    r.sourceDirectory = "/home/user/pictures/2026 summer";
    r.destinationDirectory = "/home/user/www/gallery";
    r.htmlFileName = "start.html";
    r.pictureDirectory = "big";
    r.previewDirectory = "small";
    // Components of 0x80000000 and above turn negative in the file, so 0x83838383 is written as
    // -2088533117.
    r.colors.background = {0x00000000u, 0x83838383u, 0xC1C1C1C1u};
    r.colors.text = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu};
    r.colors.link = {0xC0C0C0C0u, 0xDCDCDCDCu, 0x01010101u};
    r.colors.visitedLink = {0xA6A6A6A6u, 0xCACACACAu, 0xF0F0F0F0u};
    r.keepPreviewAspect = 0;
    r.keepPictureAspect = 1;
    r.picturesInColumn = "4";
    // Columns and sizes are kept as texts, as typed, while choices and check boxes are numbers.
    r.preview = 1;
    r.scalePreview = 3;
    r.previewWidth = "120";
    r.previewHeight = "90";
    r.saveAsLoaded = 0;
    r.scale = 4;
    r.width = "800";
    r.height = "600";
    r.scaleMode = 6;
    r.commentsPage = 2;
    r.commentsSubpage = 1;
    // This adds four lines to the file: the count 3, then one line for each position.
    r.selection = {0, 3, 7};
    return r;
}

// The file's first 33 lines after the mark hold the values above; this is
// how they must read when taken apart by hand.
const std::vector<std::string> kFullRecordLines = {
    "TESSARINE_PROJECT",
    "My Holiday",
    "/home/user/pictures/2026 summer",
    "/home/user/www/gallery",
    "start.html",
    "big",
    "small",
    "0",
    "-2088533117",
    "-1044266559",
    "-1",
    "-2147483648",
    "2147483647",
    "-1061109568",
    "-589505316",
    "16843009",
    "-1499027802",
    "-892679478",
    "-252645136",
    "0",
    "1",
    "4",
    "1",
    "3",
    "120",
    "90",
    "0",
    "4",
    "800",
    "600",
    "6",
    "2",
    "1",
    "3",
    "0",
    "3",
    "7",
};

// Gives each test a project file path in a folder of its own, and two ways to load made-up
// contents through read_project_file: raw bytes, or a list of lines to which the mark is added.
class ProjectFileTest : public ::testing::Test {
  protected:
    // The bytes are written as they stand, with neither mark nor final line feed added, so a test
    // can also damage the first line or leave the last one open.
    std::optional<ProjectRecord> readText(const std::string &bytes) {
        write_bytes(path_, bytes);
        return read_project_file(path_);
    }
    // A valid file of the given lines 2 and on, each ended by a line feed.
    std::optional<ProjectRecord> readLines(const std::vector<std::string> &lines) {
        std::string bytes = std::string(kProjectFileMark) + "\n";
        for (const auto &line : lines) {
            bytes += line + "\n";
        }
        return readText(bytes);
    }

    // This must stay declared before path_: members are initialised in the order of declaration,
    // and path_ calls file() on the folder.
    TempFolder folder_;
    std::string path_ = folder_.file("gallery.project");
};

}  // namespace

TEST_F(ProjectFileTest, WrittenBytesMatchAnIndependentReading) {
    ASSERT_TRUE(write_project_file(path_, full_record()));
    const std::string bytes = read_bytes(path_);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n');
    // The 37 lines are the mark, 32 values, the count of selected pictures and three positions.
    EXPECT_EQ(split_lines(bytes), kFullRecordLines);
}

TEST_F(ProjectFileTest, SaveThenLoadGivesBackEveryValue) {
    ASSERT_TRUE(write_project_file(path_, full_record()));
    const auto loaded = read_project_file(path_);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, full_record());
}

TEST_F(ProjectFileTest, EmptyTextsAndTheHashMark) {
    ProjectRecord record = full_record();
    record.siteTitle = "";
    // An empty text is stored as "#", so a text that really is "#" cannot be told from an empty
    // one when it is read back.
    record.htmlFileName = "#";
    record.width = "";
    ASSERT_TRUE(write_project_file(path_, record));
    const auto lines = split_lines(read_bytes(path_));
    EXPECT_EQ(lines[1], "#");
    EXPECT_EQ(lines[4], "#");
    EXPECT_EQ(lines[28], "#");
    const auto loaded = read_project_file(path_);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->siteTitle, "");
    EXPECT_EQ(loaded->htmlFileName, "");  // the one value that does not survive
    EXPECT_EQ(loaded->width, "");
}

TEST_F(ProjectFileTest, TheMarkIsComparedExactly) {
    // The mark must match byte for byte over the whole first line. The entry with a zero byte has
    // an explicit length of 19, since a plain literal would end after the 17 characters of the
    // mark and would then be accepted.
    for (const std::string &first : std::vector<std::string>{
             "TESSARINE_PROJECT\r", "TESSARINE_PROJECT ", "tessarine_project", "TESSARINE_PROJEC",
             "TESSARINE_COLORS", std::string("TESSARINE_PROJECT\0x", 19), ""}) {
        EXPECT_FALSE(readText(first + "\nTitle\n").has_value()) << first;
    }
    EXPECT_FALSE(readText("").has_value());
    // The mark alone is enough, even without a line feed: the record is then present with its
    // values absent.
    EXPECT_TRUE(readText("TESSARINE_PROJECT").has_value());
}

TEST_F(ProjectFileTest, FilesThatCannotBeReadGiveNothing) {
    EXPECT_FALSE(read_project_file(folder_.file("absent")).has_value());
    EXPECT_FALSE(read_project_file(folder_.path().string()).has_value());
    // This device delivers zero bytes without end and without a line feed, so a reader that
    // gathered the complete first line before comparing it would not return.
    EXPECT_FALSE(read_project_file("/dev/zero").has_value());
}

TEST_F(ProjectFileTest, CarriageReturnsStayInTextsAndEndNumbers) {
    // Lines are split at the line feed alone. In "5\r" the number simply ends at the first
    // character that is not a digit.
    const auto record = readLines({"Title\r", "src\r", "dst", "i.html", "p", "t", "5\r"});
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->siteTitle, "Title\r");
    EXPECT_EQ(record->sourceDirectory, "src\r");
    EXPECT_EQ(record->colors.background.red, 5u);
}

TEST_F(ProjectFileTest, AShortFileLeavesTheMissingValuesAbsent) {
    const auto record = readLines({"Title", "", "dst"});
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->siteTitle, "Title");
    EXPECT_FALSE(record->sourceDirectory.has_value());  // an empty line keeps the gadget
    EXPECT_EQ(record->destinationDirectory, "dst");
    ProjectRecord expected;
    expected.siteTitle = "Title";
    expected.destinationDirectory = "dst";
    // Comparing whole records shows that the values after the third line are absent, not zero or
    // empty.
    EXPECT_EQ(*record, expected);
}

TEST_F(ProjectFileTest, NumberLinesWithoutDigitsGiveZeroAndHugeOnesSaturate) {
    // All 32 values start as "x", which a number line reads as 0 and a text line keeps as it is.
    std::vector<std::string> lines(32, "x");
    lines[6] = "99999999999";   // background red
    lines[7] = "-99999999999";  // background green
    lines[8] = "4294967295";    // background blue, unsigned form
    lines[21] = "-1";           // "Preview:"
    lines[29] = "-2147483648";  // "Scale Mode"
    const auto record = readLines(lines);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->colors.background.red, 0x7FFFFFFFu);
    EXPECT_EQ(record->colors.background.green, 0x80000000u);
    // The unsigned spelling of 0xFFFFFFFF is too large for the signed form and stops at
    // 2147483647; the writer's spelling for that component is -1.
    EXPECT_EQ(record->colors.background.blue, 0x7FFFFFFFu);
    EXPECT_EQ(record->colors.text.red, 0u);
    EXPECT_EQ(record->keepPreviewAspect, 0);
    EXPECT_EQ(record->preview, -1);  // kept: the applier range-checks
    EXPECT_EQ(record->scaleMode, INT32_MIN);
    EXPECT_EQ(record->previewWidth, "x");  // a size is a text
}

TEST_F(ProjectFileTest, LongAndBinaryLinesDoNotShiftTheFollowingLines) {
    // Far longer than kLineCapacity: the excess must be skipped up to the line feed. If it were
    // left over, it would be read as the next line and move all later values.
    const std::string huge(100'000, 'T');
    const std::string binary("\x01\xfe\x7f\x80", 4);
    const auto record =
        readLines({huge, binary, std::string("ab\0cd", 5), std::string("\0x", 2), "pic"});
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->siteTitle, std::string(kLineCapacity, 'T'));
    EXPECT_EQ(record->sourceDirectory, binary);
    EXPECT_EQ(record->destinationDirectory, "ab");   // a text ends at a zero byte
    EXPECT_FALSE(record->htmlFileName.has_value());  // so this one is empty
    EXPECT_EQ(record->pictureDirectory, "pic");
}

TEST_F(ProjectFileTest, SelectionCountsAndPositions) {
    // These fill the 32 value lines, so each tail begins exactly where the count of selected
    // pictures is expected.
    const std::vector<std::string> options(32, "0");
    // The count is an upper limit: reading ends earlier when the file does, so a count of
    // 99999999999 with two positions behind it gives just those two. Positions may be parted by
    // any white space and keep their order, without a range check. An "x" blocks everything after
    // it, whereas a lone "-" is used up by its failed attempt and the 2 behind it is still read.
    const struct {
        std::string tail;
        std::vector<int32_t> expected;
    } cases[] = {
        {"0\n", {}},
        {"0\n5\n", {}},
        {"", {}},
        {"abc\n1\n", {}},
        {"-3\n1\n", {}},
        {"2\n4\n1\n9\n", {4, 1}},
        {"  3 \n\n 2\t-1\n7", {2, -1, 7}},
        {"99999999999\n1\n2\n", {1, 2}},
        {"3\n1\nx\n2\n", {1}},
        {"3\n1\n-\n2\n", {1, 2}},
        {"2\n99999999999\n-99999999999\n", {INT32_MAX, INT32_MIN}},
    };
    for (const auto &c : cases) {
        std::string bytes = std::string(kProjectFileMark) + "\n";
        for (const auto &line : options) {
            bytes += line + "\n";
        }
        const auto record = readText(bytes + c.tail);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->selection, c.expected) << "tail \"" << c.tail << "\"";
    }
}

TEST_F(ProjectFileTest, ATextCannotBreakTheLineStructure) {
    ProjectRecord record = full_record();
    // If this line feed reached the file, "second" would be read as the source directory and all
    // later values would move down by one line. The writer therefore ends a text at its first line
    // feed or zero byte.
    record.siteTitle = "first\nsecond";
    record.sourceDirectory = std::string("dir\0junk", 8);
    ASSERT_TRUE(write_project_file(path_, record));
    const auto lines = split_lines(read_bytes(path_));
    ASSERT_EQ(lines.size(), kFullRecordLines.size());
    EXPECT_EQ(lines[1], "first");
    EXPECT_EQ(lines[2], "dir");
}

TEST_F(ProjectFileTest, AbsentValuesAreWrittenAsEmptyLinesAndStayAbsent) {
    const ProjectRecord empty;
    ASSERT_TRUE(write_project_file(path_, empty));
    // An absent value is an empty line, unlike an empty text, which is "#"; this keeps the two
    // apart on loading. The count of selected pictures is written even when it is 0.
    EXPECT_EQ(read_bytes(path_), "TESSARINE_PROJECT\n" + std::string(32, '\n') + "0\n");
    const auto loaded = read_project_file(path_);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, empty);
}
