// SPDX-License-Identifier: GPL-3.0-or-later
// Line pieces, word limits and hostile gallery files.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "gallery_files.h"
#include "storage/gallery_lines.h"
#include "storage/tags.h"

using namespace std::string_literals;

namespace {

// The lines readline gives for `bytes`, each as its words joined by "|".
struct ReadLine {
    std::string line;
    // -1 for a blank line, which keeps it apart from the 0 left at the end of the file; otherwise
    // at most 16.
    int numLineWords;
    std::string words;
};

// Goes through a temporary file because the reader works on a FILE. The bytes are written by
// count, so NULs reach the reader. The reader's fields are copied after each call, as the next one
// fills them anew.
std::vector<ReadLine> read_lines(const std::string &bytes) {
    std::vector<ReadLine> lines;
    std::FILE *file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    GalleryLineReader reader(file);
    while (readline(reader) == 1) {
        std::string words;
        // With -1 for a blank line the loop does not run, and words stays empty.
        for (int i = 0; i < reader.numLineWords; ++i) {
            words += (i ? "|" : "") + reader.linewords[i];
        }
        lines.push_back({reader.line, reader.numLineWords, words});
    }
    EXPECT_EQ(reader.numLineWords, 0);
    EXPECT_EQ(readline(reader), 0) << "the end of the file stays the end";
    std::fclose(file);
    return lines;
}

class BadInputTest : public testing::Test {
  protected:
    // The tag registry is shared by the whole process, so tags loaded by one test would otherwise
    // still be found in the next.
    void SetUp() override { tags_reset_for_testing(); }
    std::unique_ptr<Storage> load(const std::string &text) {
        return load_gallery_text(folder_, text);
    }
    ScratchFolder folder_;
};

}  // namespace

TEST(GalleryLines, LinesWordsAndComments) {
    // Five lines go in and four come out: ";comment" is dropped because its first byte is a
    // semicolon, while the blank line is kept. "last" is returned although no line feed ends it.
    const std::vector<ReadLine> lines = read_lines("a b\n;comment\n\n  ;x\r\nlast");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].line, "a b");
    EXPECT_EQ(lines[0].words, "a|b");
    EXPECT_EQ(lines[1].line, "\n") << "a lone line feed stays";
    EXPECT_EQ(lines[1].numLineWords, -1);
    EXPECT_EQ(lines[2].line, "  ;x\r") << "not a comment; the CR stays";
    EXPECT_EQ(lines[2].words, ";x");
    EXPECT_EQ(lines[3].line, "last");
}

TEST(GalleryLines, LongLinesComeInPiecesOf1023Bytes) {
    // The 2048 bytes before the line feed split into pieces of 1023, 1023 and 2. Each is returned
    // like a line of its own, so with "next" there are four.
    const std::string longLine = std::string(1023, 'x') + std::string(1023, 'y') + "zz\n";
    const std::vector<ReadLine> lines = read_lines(longLine + "next\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].line, std::string(1023, 'x'));
    EXPECT_EQ(lines[0].words, std::string(511, 'x')) << "a word is cut to 511 bytes";
    EXPECT_EQ(lines[1].line, std::string(1023, 'y'));
    EXPECT_EQ(lines[2].line, "zz");
    EXPECT_EQ(lines[3].line, "next");
}

TEST(GalleryLines, SixteenWordsAtMostAndSeparatorBytes) {
    std::string line;
    for (int i = 0; i < 20; ++i) {
        line += std::to_string(i) + " ";
    }
    // Words "0" to "15" are kept; the last four of the twenty are not counted.
    EXPECT_EQ(read_lines(line + "\n")[0].numLineWords, 16);
    // Tab, vertical tab, form feed, CR, byte 0xA0 and space each part two words. The literal is
    // broken after \xa0 because the "f" would otherwise be read as another hex digit.
    EXPECT_EQ(read_lines("a\tb\vc\fd\re\xa0"
                         "f g\n")[0]
                  .words,
              "a|b|c|d|e|f|g");
}

TEST(GalleryLines, ANulByteEndsTheLine) {
    // The s suffix keeps the bytes after the first NUL. "cd" is lost along with the rest of its
    // line, and the line that starts with a NUL counts as blank.
    const std::vector<ReadLine> lines = read_lines("ab\0cd\n\0Name x\nok\n"s);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, "ab");
    EXPECT_EQ(lines[1].numLineWords, -1);
    EXPECT_EQ(lines[2].line, "ok");
}

TEST_F(BadInputTest, LongValuesAreCutToTheirPiece) {
    const std::string longName(2000, 'n');
    auto storage = load("SGST\n1\nTag\nID 9\nName " + std::string(600, 'w') + "\nEnd\n" +
                        "Group\nName G\nAlbum\nName A\nPhoto\nNAME " + longName +
                        "\nLOCATION l\nEND\nEnd\nEnd\n");
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(*tag_findbyid(9)->name, std::string(511, 'w'));
    ASSERT_EQ(album_names(*storage), std::vector<std::string>{"A"});
    const Photo &photo = *storage->groups[0]->albums[0]->photos.at(0);
    // The 1023-byte piece includes the 5 bytes of "NAME ", which leaves 1018 for the name. The
    // other 982 come as a piece of their own and do not change it.
    EXPECT_EQ(*photo.name, std::string(1023 - 5, 'n'));
}

TEST_F(BadInputTest, APieceThatStartsWithAKeyIsThatKeysLine) {
    auto storage =
        load("SGST\n1\nGroup\nName G\nAlbum\nName A\nPhoto\nNAME n\nLOCATION l\n" +
             std::string(1023, 'x') + "END\n" + "Photo\nNAME second\nLOCATION l2\nEND\nEnd\nEnd\n");
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(album_names(*storage), std::vector<std::string>{"A"});
    // The x's fill exactly one piece, so "END" starts the next one and closes the first photo.
    // That lets the second Photo open in the same album.
    EXPECT_EQ(storage->groups[0]->albums[0]->photoCount, 2);
}

TEST_F(BadInputTest, NulBytesInValues) {
    auto storage =
        load("SGST\n1\nGroup\nName ab\0cd\nEnd\n\0Group\nName X\nEnd\nGroup\nName H\nEnd\n"s);
    ASSERT_NE(storage, nullptr);
    // A line that starts with a NUL byte is blank, so that group never opens.
    ASSERT_EQ(storage->groups.size(), 2u);
    EXPECT_EQ(storage->groups[0]->name, "ab");
    EXPECT_EQ(storage->groups[1]->name, "H");
}

TEST_F(BadInputTest, TenThousandIdsOnOneTagsLine) {
    std::string ids;
    for (int i = 0; i < 10000; ++i) {
        // Even rounds add 1 and odd ones 2, about 20000 bytes in all, so the ids spread over many
        // pieces.
        ids += (i % 2 ? " 2" : " 1");
    }
    auto storage = load("SGST\n1\nGroup\nName G\nAlbum\nName A\nPhoto\nNAME n\nLOCATION l\nTAGS" +
                        ids + "\nEND\nPhoto\nNAME m\nLOCATION k\nEND\nEnd\nEnd\n");
    ASSERT_NE(storage, nullptr);
    const Album &album = *storage->groups.at(0)->albums.at(0);
    ASSERT_EQ(album.photoCount, 2);
    // Repeated ids are stored once. The second photo shows that the reader came out of the long
    // line still inside the album.
    EXPECT_EQ(photo_tag_ids(*album.photos[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(album.photos[0]->tagCapacity, 8);
}

TEST_F(BadInputTest, AMegabyteLineBetweenBlocks) {
    std::string hugeLine;
    while (hugeLine.size() < (1u << 20)) {
        // The pattern is 17 bytes long and 1023 = 60 * 17 + 3, so each piece starts 3 bytes
        // further into it, and every 17th piece starts with "Group" again.
        hugeLine += "Group End Name x ";
    }
    auto storage = load("SGST\n1\nGroup\nName G\nEnd\n" + hugeLine + "\nGroup\nName H\nEnd\n");
    ASSERT_NE(storage, nullptr);
    // Pieces of the line that start with "Group" open groups of their own;
    // whatever they do, the two real groups are read as written.
    ASSERT_GE(storage->groups.size(), 2u);
    EXPECT_EQ(storage->groups.front()->name, "G");
    EXPECT_EQ(storage->groups.back()->name, "H");
}

TEST_F(BadInputTest, BinaryGarbageKeepsTheBlocksBeforeIt) {
    // The fixed seed gives the same bytes on each run, so a failing round can be repeated. The
    // generator lives outside the loop, which makes the rounds differ.
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        std::string garbage(16 * 1024, '\0');
        for (char &byte : garbage) {
            byte = static_cast<char>(random());
        }
        auto storage = load("SGST\n1\nGroup\nName G\nAlbum\nName A\nEnd\nEnd\n" + garbage);
        ASSERT_NE(storage, nullptr);
        ASSERT_FALSE(storage->groups.empty());
        // Only the first group is checked, since the garbage may happen to open others after it.
        EXPECT_EQ(storage->groups[0]->name, "G");
        load(garbage);  // no header: whatever it gives, it must not crash
    }
}
