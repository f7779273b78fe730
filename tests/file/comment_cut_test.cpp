// SPDX-License-Identifier: GPL-3.0-or-later
// Comments cut to their 79 bytes: UTF-8 between characters, other bytes
// exactly at the limit; the same cut when a comment is read and written.
#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "file/file_comment.h"
#include "file/utf8_text.h"

namespace {

// Checks the comment limit at three places: the cutting function alone, reading a comment from a
// file's extended attribute, and writing one there. The first test works on strings in memory. The
// CommentFile tests use a real file and go round the module under test on one side: they set the
// raw attribute and read it through read_file_comment, or write through write_file_comment and
// fetch the raw bytes.
std::string repeated(const std::string &piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

const std::string kAcute = "\xc3\xa9";           // é, two bytes
const std::string kEuro = "\xe2\x82\xac";        // €, three bytes
const std::string kCamera = "\xf0\x9f\x93\xb7";  // a four-byte character
const std::string kLatin1Acute = "\xe9";         // é in Latin-1

// Forty two-byte characters make 80 bytes; a cut at 79 would split the last, so 39 characters, 78
// bytes, are kept. The same limit keeps 79 Latin-1 bytes, since no character there spans two.
TEST(CommentCut, KeepsUtf8CharactersWholeAndCutsOtherBytesAtTheLimit) {
    const struct {
        const char *what;
        std::string text;
        std::string kept;
    } cases[] = {
        {"short text unchanged", "caf" + kAcute, "caf" + kAcute},
        {"exactly 79 bytes ending in a character", std::string(77, 'a') + kAcute,
         std::string(77, 'a') + kAcute},
        {"ASCII", std::string(100, 'a'), std::string(79, 'a')},
        {"40 two-byte characters", repeated(kAcute, 40), repeated(kAcute, 39)},
        {"three-byte character over the cut", std::string(77, 'a') + kEuro, std::string(77, 'a')},
        {"four-byte character over the cut", std::string(76, 'a') + kCamera + "b",
         std::string(76, 'a')},
        {"four-byte character ending at the cut", std::string(75, 'a') + kCamera + "b",
         std::string(75, 'a') + kCamera},
        // Not UTF-8 before the cut: the byte cut of a plain byte string.
        {"Latin-1", repeated(kLatin1Acute, 100), repeated(kLatin1Acute, 79)},
        {"Latin-1 early, UTF-8 over the cut", "K\xf6ln " + repeated(kAcute, 40),
         ("K\xf6ln " + repeated(kAcute, 40)).substr(0, 79)},
        {"a lead byte over the cut that starts no character", std::string(78, 'a') + "\xc3" + "x",
         std::string(78, 'a') + "\xc3"},
        {"a character cut short at the end of the text", std::string(78, 'a') + "\xe2\x82",
         std::string(78, 'a') + "\xe2"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cut_at_character(c.text, kMaxFileComment), c.kept) << c.what;
    }
    // When even the first character is longer than the limit, nothing is kept rather than half of
    // it.
    EXPECT_EQ(cut_at_character(kAcute, 1), "");
    EXPECT_EQ(cut_at_character("abc", 0), "");
}

// A file in a scratch folder, removed with it.
class CommentFile : public testing::Test {
  protected:
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a mutable string. The
    // one-byte attribute set at the end is a probe: where the file system refuses it, the test is
    // skipped instead of failing.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessarine-comment-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ + "/picture.jpg";
        std::ofstream(path_) << "x";
        if (::setxattr(path_.c_str(), "user.xdg.comment", "t", 1, 0) != 0) {
            GTEST_SKIP() << "this file system keeps no user.xdg.comment attributes";
        }
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The length is passed explicitly, so a zero byte inside the text is stored too. Flags of 0
    // create the attribute or replace the one already there. A failed assertion leaves only this
    // helper, not the calling test.
    void set_attribute(const std::string &bytes) {
        ASSERT_EQ(::setxattr(path_.c_str(), "user.xdg.comment", bytes.data(), bytes.size(), 0), 0);
    }
    // A failed read, which includes a value longer than the 4096-byte buffer, comes back as an
    // empty string.
    std::string attribute() const {
        std::string bytes(4096, '\0');
        const ssize_t length =
            ::getxattr(path_.c_str(), "user.xdg.comment", bytes.data(), bytes.size());
        bytes.resize(length < 0 ? 0 : static_cast<size_t>(length));
        return bytes;
    }

    std::string folder_;
    std::string path_;
};

TEST_F(CommentFile, ReadingCutsBetweenCharacters) {
    // 80 bytes fit the first read; 3,000 take the second one.
    const struct {
        // In the last row the text ends at the zero byte, and what follows it is not returned.
        // That byte is added as a string of its own, because a literal converted to std::string
        // would stop there.
        std::string stored;
        std::string read;
    } cases[] = {
        {repeated(kAcute, 40), repeated(kAcute, 39)},
        {repeated(kAcute, 1500), repeated(kAcute, 39)},
        {std::string(78, 'a') + kEuro, std::string(78, 'a')},
        {repeated(kLatin1Acute, 80), repeated(kLatin1Acute, 79)},
        {repeated(kLatin1Acute, 3000), repeated(kLatin1Acute, 79)},
        {repeated(kAcute, 10) + std::string(1, '\0') + "hidden", repeated(kAcute, 10)},
    };
    for (const auto &c : cases) {
        set_attribute(c.stored);
        EXPECT_EQ(read_file_comment(path_), c.read) << c.stored.size() << " bytes stored";
    }
}

// The raw attribute is inspected, not read back through read_file_comment, whose own cut would
// hide a value stored too long.
TEST_F(CommentFile, WritingCutsTheSameWay) {
    ASSERT_TRUE(write_file_comment(path_, repeated(kAcute, 40)));
    EXPECT_EQ(attribute(), repeated(kAcute, 39));
    ASSERT_TRUE(write_file_comment(path_, repeated(kLatin1Acute, 90)));
    EXPECT_EQ(attribute(), repeated(kLatin1Acute, 79));
}

}  // namespace
