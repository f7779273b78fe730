// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal escaping: what passes, what is written as \xHH, and that every
// escaped text reads back to its bytes.
#include "file/terminal_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(TerminalSafe, EscapesControlsAndBrokenUtf8AndNothingElse) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"", ""},
        {"plain name.jpg", "plain name.jpg"},
        {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xb7",
         "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xb7"},
        // The album name that retitles and clears a terminal.
        {"\x1b]2;pwned\a\x1b[2J", "\\x1b]2;pwned\\x07\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\nnew\rline", "tab\\x09here\\x0anew\\x0dline"},
        {"del\x7f", "del\\x7f"},
        // C1 controls: CSI as UTF-8 (U+009B) and NEL (U+0085); U+00A0 is
        // printable and stays.
        {"\xc2\x9b"
         "2J \xc2\x85 \xc2\xa0",
         "\\xc2\\x9b2J \\xc2\\x85 \xc2\xa0"},
        // Not UTF-8: a lone C1 byte, Latin-1, a cut sequence, an overlong
        // "/", a surrogate, past U+10FFFF, bytes that never start one.
        {"\x9b"
         "2J",
         "\\x9b2J"},
        {"K\xf6ln", "K\\xf6ln"},
        {"cut\xe6\x97", "cut\\xe6\\x97"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\xff\xfe", "\\xff\\xfe"},
        // A backslash is doubled only where it would start an escape.
        {"C:\\dir\\file", "C:\\dir\\file"},
        {"\\x1b", "\\\\x1b"},
        {"a\\\\b", "a\\\\\\b"},
        {"a\\\x1b", "a\\\\\\x1b"},
        {"end\\", "end\\"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(terminal_safe(c.text), c.shown) << testing::PrintToString(c.text);
    }
}

// Reads an escaped text back: "\\" before "x" or "\" is one backslash,
// "\xHH" one byte, any other backslash itself.
std::string read_back(const std::string &shown) {
    std::string bytes;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\\' && i + 1 < shown.size() && shown[i + 1] == '\\') {
            bytes += '\\';
            ++i;
        } else if (shown[i] == '\\' && i + 3 < shown.size() && shown[i + 1] == 'x') {
            bytes += static_cast<char>(std::stoi(shown.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            bytes += shown[i];
        }
    }
    return bytes;
}

TEST(TerminalSafe, EveryTextReadsBackAndShowsNoControlByte) {
    std::mt19937 random(12);
    // Bytes drawn mostly from the awkward ones: controls, backslashes, "x",
    // hex digits and the lead and trail bytes of UTF-8.
    const std::string alphabet =
        std::string("\\x1b\x1b\x07\x7f\n\t\x9b\xc2\xe2\x80\xbf\xf0\xff a") + '\0';
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            text += alphabet[random() % alphabet.size()];
        }
        const std::string shown = terminal_safe(text);
        ASSERT_EQ(read_back(shown), text) << testing::PrintToString(text) << " shown as " << shown;
        for (const char c : shown) {
            const auto byte = static_cast<unsigned char>(c);
            ASSERT_TRUE(byte >= 0x20 && byte != 0x7f) << testing::PrintToString(text);
        }
    }
}

}  // namespace
