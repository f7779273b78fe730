// SPDX-License-Identifier: GPL-3.0-or-later
// HTML escaping, URL encoding and the output names of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/plan/output_names.h"
#include "styles/common/html_escape.h"

// Checks how names and texts are made fit for HTML, for URLs and for the output folders. Escaping
// and URL encoding treat the same bytes differently: the first decodes UTF-8 into character
// references, the second works byte by byte. Output names go through replacement of spaces and
// slashes first and are then made distinct, so two inputs that differ only in those characters
// still collide. A byte that is not part of valid UTF-8 is escaped as the character of its own
// value: C3 A9 together give 233, but a lone C3 gives 195.
TEST(HtmlEscape, SpecialAndNonAsciiCharacters) {
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"plain-name_01.jpg", "plain-name_01.jpg"},
        {"a&b <c> \"d\" 'e' %#", "a&amp;b &lt;c&gt; &quot;d&quot; 'e' %#"},
        {"caf\xc3\xa9", "caf&#233;"},                      // two-byte UTF-8
        {"\xe2\x82\xac", "&#8364;"},                       // three bytes: euro sign
        {"\xf0\x9f\x98\x80", "&#128512;"},                 // four bytes
        {"caf\xe9", "caf&#233;"},                          // Latin-1 byte alone
        {"\xff\xfe", "&#255;&#254;"},                      // never valid UTF-8
        {"\xc0\xaf", "&#192;&#175;"},                      // overlong "/"
        {"\xed\xa0\x80", "&#237;&#160;&#128;"},            // surrogate
        {"\xe2\x82", "&#226;&#130;"},                      // cut short at the end
        {"\xc3\xa9\xc3", "&#233;&#195;"},                  // valid, then cut short
        {"\xf4\x90\x80\x80", "&#244;&#144;&#128;&#128;"},  // above U+10FFFF
    };
    for (const auto &c : cases) {
        EXPECT_EQ(html_escape(c.text), c.escaped) << c.text;
    }
}

// The slash is kept so that a path stays a path. The percent sign is encoded too, so encoding a
// string twice changes it again.
TEST(UrlEncode, EveryByteOutsideTheSafeSetIsEncoded) {
    EXPECT_EQ(url_encode("pics/2004/Az09-._~.jpg"), "pics/2004/Az09-._~.jpg");
    EXPECT_EQ(url_encode("my pic#1 100%.jpg"), "my%20pic%231%20100%25.jpg");
    EXPECT_EQ(url_encode("a\"<&>?=+:;'"), "a%22%3C%26%3E%3F%3D%2B%3A%3B%27");
    EXPECT_EQ(url_encode("caf\xc3\xa9\xff"), "caf%C3%A9%FF");
}

// Works in place, one zero for each space; runs are not merged and the length stays the same.
TEST(OutputNames, SpacesBecomeZeros) {
    std::string name = " my  pic.jpg ";
    change_url(name);
    EXPECT_EQ(name, "0my00pic.jpg0");
}

// Only the exact names "." and ".." get the underscore in front, since they would name a folder;
// "...jpg" is an ordinary file name.
TEST(OutputNames, OnePathComponent) {
    EXPECT_EQ(as_path_component("a/b/c.jpg"), "a_b_c.jpg");
    EXPECT_EQ(as_path_component("."), "_.");
    EXPECT_EQ(as_path_component(".."), "_..");
    EXPECT_EQ(as_path_component("...jpg"), "...jpg");
    EXPECT_EQ(as_path_component("/"), "_");
}

// The first holder keeps its name, and later ones take the lowest free number from 2 up, placed
// before the last extension. With a.jpg and a_2.jpg taken, the next a.jpg becomes a_3.jpg. A
// leading dot starts no extension, and names that differ only in case count as distinct.
TEST(OutputNames, EqualNamesOfOneRunAreMadeDistinct) {
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> output;
    } cases[] = {
        {{"a.jpg", "a.jpg", "a.jpg"}, {"a.jpg", "a_2.jpg", "a_3.jpg"}},
        {{"my pic.jpg", "my0pic.jpg"}, {"my0pic.jpg", "my0pic_2.jpg"}},
        {{"a.jpg", "a_2.jpg", "a.jpg"}, {"a.jpg", "a_2.jpg", "a_3.jpg"}},
        {{"a_2.jpg", "a.jpg", "a.jpg"}, {"a_2.jpg", "a.jpg", "a_3.jpg"}},
        {{"README", "README"}, {"README", "README_2"}},
        {{".hidden", ".hidden"}, {".hidden", ".hidden_2"}},
        {{"a.tar.gz", "a.tar.gz"}, {"a.tar.gz", "a.tar_2.gz"}},
        {{"x/y.jpg", "x_y.jpg"}, {"x_y.jpg", "x_y_2.jpg"}},
        {{"b.jpg", "B.jpg"}, {"b.jpg", "B.jpg"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(assign_output_names(c.names), c.output) << c.names[0] << ", " << c.names[1];
    }
}
