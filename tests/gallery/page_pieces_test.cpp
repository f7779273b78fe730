// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the pages: colours, cells, picture pages and their links.
#include <gtest/gtest.h>

#include <string>

#include "gallery/run/picture_page_file.h"
#include "styles/classic/index_page.h"
#include "styles/classic/picture_page.h"
#include "styles/common/page_common.h"
#include "styles/common/page_names.h"

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// Has a neighbour on both sides, so a test only clears or changes the fields it is about.
PicturePageFields middle_picture() {
    PicturePageFields fields;
    fields.destination = "out";
    fields.pictureDir = "pic";
    fields.name = "b.jpg";
    fields.previous = "a.jpg";
    fields.mainPage = "index.html";
    fields.next = "c.jpg";
    return fields;
}

// The tests put the expected text between these two pieces, so a match fixes the whole content of
// the cell, also when the text is empty.
const std::string kTextRowOpen = "<tr> <td></td> <td align=center valign=middle >\n";
const std::string kTextRowClose = "</td> <td></td> </tr><tr> ";

}  // namespace

TEST(PageColors, TwoLowerCaseHexDigitsPerComponent) {
    GallerySettings settings;
    // The values below 16 check the leading zero: 10 gives "0a", 1 gives "01" and 0 gives "00",
    // while 16 is the first that fills two digits by itself. col1 to col4 go to background, link,
    // visited link and text.
    settings.col1 = {10, 0, 255};
    settings.col2 = {0, 131, 193};
    settings.col3 = {15, 16, 1};
    settings.col4 = {10, 20, 30};
    EXPECT_EQ(put_colors(settings),
              "<body bgcolor=\"#0a00ff\" link=\"#0083c1\" vlink=\"#0f1001\" text=\"#0a141e\" >\n");
}

// The first page keeps the plain name and page n gets n - 1 in front, so page 12 of "gal.htm" is
// "11gal.htm".
TEST(PageNames, FirstPageThenNumberedFromZero) {
    EXPECT_EQ(page_name(0, "index.html"), "index.html");
    EXPECT_EQ(page_name(1, "index.html"), "0index.html");
    EXPECT_EQ(page_name(12, "gal.htm"), "11gal.htm");
}

TEST(ThumbnailCell, TextUnderTheThumbnailByMode) {
    const std::string start =
        "<td align=center valign=bottom><a href=\"pic/a.jpg.html\"><img src=\"prev/a.jpg\" "
        "alt=\"prev/a.jpg\" border=0></a>";
    const std::string link = "<br><a href=\"pic/a.jpg.html\"><font face=\"Verdana,Arial\" size=2>";
    const struct {
        // With pictures 0 no text appears, whatever commPage is. Otherwise 0 shows the name, 1 the
        // comment and 2 both; an empty comment in mode 2 also drops its line break.
        int pictures, commPage;
        std::string comment, rest;
    } cases[] = {
        {0, 2, "note", "</td>\n"},
        {1, 0, "note", link + "a.jpg</font></a></td>\n"},
        {1, 1, "note", link + "note</font></a></td>\n"},
        {1, 1, "", ""},  // no comment: the cell stays open
        {1, 2, "note", link + "a.jpg</font></a><br> note</td>\n"},
        {1, 2, "", link + "a.jpg</font></a></td>\n"},
        {1, 7, "note", link + "a.jpg</font></a><br> note</td>\n"},
    };
    for (const auto &c : cases) {
        GallerySettings settings;
        settings.tPictures = static_cast<ThumbnailTitles>(c.pictures);
        // The cast lets the table hold 7, which has to give the same cell as 2.
        settings.tCommPage = static_cast<PictureText>(c.commPage);
        EXPECT_EQ(thumbnail_cell(settings, "a.jpg", c.comment), start + c.rest)
            << c.pictures << "/" << c.commPage << "/" << c.comment;
    }
}

// One name is written in two ways: percent-encoded in href and src, escaped as HTML in the visible
// text and in alt. "#" shows the difference: "%23" in a link, where it would otherwise start a
// fragment, and unchanged in text. The two bytes of the UTF-8 letter become the single reference
// &#233;.
TEST(ThumbnailCell, NamesAreEscapedInTextAndEncodedInLinks) {
    GallerySettings settings;
    settings.tPictures = ThumbnailTitles::kWithTitles;
    settings.tCommPage = PictureText::kFilenameAndComment;
    settings.tPictureDir = "my pics";
    EXPECT_EQ(thumbnail_cell(settings, "a&b#1.jpg", "<caf\xc3\xa9>"),
              "<td align=center valign=bottom><a href=\"my%20pics/a%26b%231.jpg.html\"><img "
              "src=\"prev/a%26b%231.jpg\" alt=\"prev/a&amp;b#1.jpg\" border=0></a><br><a "
              "href=\"my%20pics/a%26b%231.jpg.html\"><font face=\"Verdana,Arial\" "
              "size=2>a&amp;b#1.jpg</font></a><br> &lt;caf&#233;&gt;</td>\n");
}

// Mode 1 with an empty comment leaves the cell empty and does not fall back to the name, and 5
// acts like 2.
TEST(PicturePage, TextUnderThePictureByMode) {
    const struct {
        int mode;
        std::string comment, text;
    } cases[] = {
        {0, "note", " b.jpg \n"},
        {1, "note", " note\n"},
        {1, "", ""},
        {2, "note", " b.jpg <BR> note \n"},
        {2, "", " b.jpg \n"},
        {5, "note", " b.jpg <BR> note \n"},
    };
    for (const auto &c : cases) {
        PicturePageFields fields = middle_picture();
        fields.textMode = static_cast<PictureText>(c.mode);
        fields.comment = c.comment;
        EXPECT_TRUE(contains(picture_page_html(fields, GallerySettings{}),
                             kTextRowOpen + c.text + kTextRowClose))
            << c.mode << "/" << c.comment;
    }
}

// Missing neighbours leave empty cells in their places, so the link back stays in the second
// column.
TEST(PicturePage, OnlyPictureHasNeitherPreviousNorNext) {
    PicturePageFields fields = middle_picture();
    fields.previous.reset();
    fields.next.reset();
    EXPECT_TRUE(
        contains(picture_page_html(fields, GallerySettings{}),
                 "<tr>\n<td></td>\n<td align=center valign=middle > <a "
                 "href=\"../index.html\" > Back to main </a> <td></td>\n<td></td>\n</tr>\n"));
}

// Both rows hold the same cells and differ only in the text around them: the upper one has a line
// break after "<tr>", the lower one follows the text row directly. That difference lets the last
// part tell that kOnBottom drops the upper row.
TEST(PicturePage, BothMenusPutTheCellsInTheLastRow) {
    PicturePageFields fields = middle_picture();
    fields.menuMode = PageMenu::kBoth;
    const std::string cells =
        "<td align=center valign=middle > <a href=\"a.jpg.html\" > Previous </a> "
        "<td align=center valign=middle > <a href=\"../index.html\" > Back to main </a> "
        "<td></td>\n<td align=center valign=middle > <a href=\"c.jpg.html\" > Next </a> ";
    const std::string page = picture_page_html(fields, GallerySettings{});
    EXPECT_TRUE(contains(page, "<tr>\n" + cells + "</tr>\n"));
    EXPECT_TRUE(contains(page, kTextRowClose + cells + "</tr></table> \n <br> \n"));
    fields.menuMode = PageMenu::kOnBottom;
    const std::string bottomOnly = picture_page_html(fields, GallerySettings{});
    EXPECT_FALSE(contains(bottomOnly, "<tr>\n" + cells));
    EXPECT_TRUE(contains(bottomOnly, kTextRowClose + cells + "</tr>"));
}

TEST(PicturePage, BackLinkClimbsOneLevelPerDirectory) {
    // One "../" is needed for each folder between the picture page and the index page: "pics/2004"
    // needs two, and an empty folder name none.
    EXPECT_EQ(back_link_depth(""), 0);
    EXPECT_EQ(back_link_depth("pic"), 1);
    EXPECT_EQ(back_link_depth("pics/2004"), 2);
    PicturePageFields fields = middle_picture();
    fields.pictureDir = "a/b/c";
    EXPECT_TRUE(contains(picture_page_html(fields, GallerySettings{}),
                         "<a href=\"../../../index.html\" > Back to main </a> "));
}

TEST(PicturePage, NameAndCommentEscapedLinksEncoded) {
    PicturePageFields fields = middle_picture();
    fields.name = "\"x\" & <y>.jpg";
    // A bare "%" in a link would be read as the start of an encoded byte, so it has to become
    // "%25" itself.
    fields.next = "100%.jpg";
    fields.textMode = PictureText::kFilenameAndComment;
    // A lone 0xff is not valid UTF-8; it is written as the character with that number, &#255;, and
    // not dropped.
    fields.comment = std::string(1, '\xff');
    const std::string page = picture_page_html(fields, GallerySettings{});
    EXPECT_TRUE(contains(page, "<title>&quot;x&quot; &amp; &lt;y&gt;.jpg</title>"));
    // The src value has no quotes around it, so an unencoded space or ">" in the name would end it
    // early.
    EXPECT_TRUE(contains(page, "<img src=%22x%22%20%26%20%3Cy%3E.jpg > "));
    EXPECT_TRUE(contains(page, " &quot;x&quot; &amp; &lt;y&gt;.jpg <BR> &#255; \n"));
    EXPECT_TRUE(contains(page, "<a href=\"100%25.jpg.html\" > Next </a> "));
}
