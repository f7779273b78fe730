// SPDX-License-Identifier: GPL-3.0-or-later
// Whole generated pages compared byte for byte with hand-written pages.
#include <gtest/gtest.h>

#include <string>

#include "gallery_test_support.h"

using gallery_test::read_text;
using gallery_test::ScratchDir;

namespace {

// Generates small galleries in a scratch directory and checks the HTML they leave behind. The
// string constants, heading() and cell() are the pieces of an index page, and the tests join them
// in page order to get the expected bytes, so a changed space or line break in a shared piece
// shows up in several tests. ThreePictures sets up the source, the destination and the base
// settings. A test adjusts the settings first, then generates, then reads pages back, because the
// file list and the output are made from the settings at the moment of the run.
const std::string kHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
    "<title>Tessarine</title>\n<meta http-equiv=\"content-type\" content=\"text/html; "
    "CHARSET=iso-8859-1\">\n</head>\n";
// The colours a run gives when a test sets none. Index pages and picture pages share this tag.
const std::string kBody =
    "<body bgcolor=\"#0083c1\" link=\"#c0dcc0\" vlink=\"#a6caf0\" text=\"#ffffff\" >\n";
// Begins with a row because it continues the table that kTableEnd opens, and ends without a line
// break because kClose starts with one.
const std::string kFooter =
    "<tr>\n<td align=\"middle\"><font face=\"Verdana,Arial\" size=2><b>Site created by "
    "Tessarine</b></font></td>\n<td width=100 align=right><a "
    "href=\"http://validator.w3.org/check?uri=referer\"><img border=\"0\" "
    "src=\"http://www.w3.org/Icons/valid-html401\" alt=\"Valid HTML 4.01!\" height=\"31\" "
    "width=\"88\"></a></td>\n</tr>\n</table>";
// The closing div here matches the one that heading() leaves open. Picture pages have no such div
// and so spell out their own ending.
const std::string kClose = "\n</div>\n</body>\n</html>\n";
// Ends the picture table and at once opens a second one, which holds the bottom menu row, if there
// is one, and the footer row.
const std::string kTableEnd = "</tr>\n</table>\n<br>\n<table>\n";

// Takes the finished title, with any page number already filled in, and leaves the centring div
// open for the rest of the page.
std::string heading(const std::string &title) {
    return "<div align=center>\n<h1><font face=\"Verdana,Arial\">" + title + "</font></h1>\n<BR>\n";
}

// Takes the output name, not the source name. The picture page adds .html to the whole name, so
// a.jpg links to pic/a.jpg.html. This is the form without a caption or comment under the
// thumbnail.
std::string cell(const std::string &name) {
    return "<td align=center valign=bottom><a href=\"pic/" + name + ".html\"><img src=\"prev/" +
           name + "\" alt=\"prev/" + name + "\" border=0></a></td>\n";
}

// Source and destination with fake pictures a.jpg, b.jpg, c.jpg.
struct ThreePictures {
    ScratchDir dir;
    GallerySettings settings;
    ThreePictures() {
        std::filesystem::create_directory(dir / "src");
        std::filesystem::create_directory(dir / "dst");
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
            gallery_test::write_fake_picture(dir / "src" + "/" + name, 40, 30);
        }
        settings.tSrcName = dir / "src";
        settings.tDstName = dir / "dst";
        // Two columns and one row make two pictures a page, so a.jpg and b.jpg go on index.html
        // and c.jpg on 0index.html.
        settings.picsColumns = 2;
        settings.tColumnsOnPage = 1;
    }
    // Generates the gallery; with `abortAt`, Abort is pressed while that
    // picture (counted from 0) reports its progress.
    void run(int abortAt = -1) {
        FileList list = gallery_test::make_list(settings, {"a.jpg", "b.jpg", "c.jpg"});
        // The default of -1 is no picture's number, so a plain run is never stopped.
        const auto report = gallery_test::run_generate(settings, list, [&](GenerationState &s) {
            if (s.fileNr == abortAt) {
                s.tQuit = 1;
            }
        });
        // Holds for aborted runs too: pressing Abort ends the run early but is not reported as an
        // error.
        EXPECT_EQ(report.error, nullptr);
    }
    // The name is relative to the destination, so "pic/a.jpg.html" reaches a picture page.
    std::string page(const std::string &name) { return read_text(dir / "dst" + "/" + name); }
};

}  // namespace

TEST(GoldenIndexPages, ThreePicturesTwoPerPageForEachMenuMode) {
    // The second page is named 0index.html and the third would be 1index.html, so the number in
    // the name is two less than the page's position.
    const std::string topFirst =
        "<table><tr>\n<td align=\"middle\"><a href=\"0index.html\">"
        "Next</a></td>\n</tr>\n</table>\n<BR>\n";
    const std::string topLast =
        "<table><tr>\n<td align=\"middle\"><a href=\"index.html\">"
        "Prev</a></td>\n</tr>\n</table>\n<BR>\n";
    const std::string bottomFirst =
        "<tr>\n<td align=\"middle\"><a href=\"0index.html\">Next</a></td>\n</tr>\n";
    // Unlike the Next row of the first page, the Prev row comes with an extra row end before it
    // and an extra row start after it. These bytes are part of the expected page, so the two rows
    // cannot share one template.
    const std::string bottomLast =
        "</tr>\n<tr>\n<td align=\"middle\"><a href=\"index.html\">Prev</a></td>\n</tr>\n<tr>\n";
    for (int menu = 0; menu <= 2; ++menu) {
        SCOPED_TRACE("tPageMenu " + std::to_string(menu));
        // A new fixture for each mode gives an empty destination, so a page left by one mode
        // cannot pass for the output of the next.
        ThreePictures gallery;
        gallery.settings.tPageMenu = static_cast<PageMenu>(menu);
        gallery.run();
        // Mode 0 puts the menu at the top only, mode 1 at the bottom only and mode 2 in both
        // places.
        const bool top = menu != 1;
        const bool bottom = menu != 0;
        const std::string title = heading("Tessarine Gallery");
        // b.jpg fills the second column, so its row is closed and a new one opened before the
        // table ends. That is where the row tags ahead of kTableEnd come from.
        EXPECT_EQ(gallery.page("index.html"), kHead + kBody + title + (top ? topFirst : "") +
                                                  "<table>\n<tr>\n" + cell("a.jpg") +
                                                  cell("b.jpg") + "</tr>\n<tr>\n" + kTableEnd +
                                                  (bottom ? bottomFirst : "") + kFooter + kClose);
        // One cell does not fill a row of two, so no row break stands between c.jpg and the table
        // end.
        EXPECT_EQ(gallery.page("0index.html"), kHead + kBody + title + (top ? topLast : "") +
                                                   "<table>\n<tr>\n" + cell("c.jpg") + kTableEnd +
                                                   (bottom ? bottomLast : "") + kFooter + kClose);
        // Three pictures at two a page need two pages, so a third must not appear.
        EXPECT_FALSE(std::filesystem::exists(gallery.dir / "dst/1index.html"));
    }
}

// An abort ends the open page with no "Prev" row on the first page. When
// the aborted picture fills its page, the page break still opens the next
// page, which is closed at once with no cells.
TEST(GoldenIndexPages, AbortOnTheFirstPage) {
    const auto menu = [](const std::string &page, const std::string &label) {
        return "<table><tr>\n<td align=\"middle\"><a href=\"" + page + "\">" + label +
               "</a></td>\n</tr>\n</table>\n<BR>\n";
    };
    const std::string title = heading("Tessarine Gallery");
    // Both cases share this start. The Next link is in it even when the abort comes too early for
    // 0index.html to be written.
    const std::string firstStart =
        kHead + kBody + title + menu("0index.html", "Next") + "<table>\n<tr>\n" + cell("a.jpg");
    // The picture during which Abort is pressed still gets its cell. Aborting at 0 leaves a.jpg
    // alone on a page that is not full, so there is no page break and no second page. Aborting at
    // 1 lets b.jpg fill the page, which brings the row break, the bottom Next row and an empty
    // second page with its Prev links.
    const struct {
        int abortAt;
        std::string first, second;  // second empty: 0index.html is not written
    } cases[] = {
        {0, firstStart + kTableEnd + kFooter + kClose, ""},
        {1,
         firstStart + cell("b.jpg") + "</tr>\n<tr>\n" + kTableEnd +
             "<tr>\n<td align=\"middle\"><a href=\"0index.html\">Next</a></td>\n</tr>\n" + kFooter +
             kClose,
         kHead + kBody + title + menu("index.html", "Prev") + "<table>\n<tr>\n" + kTableEnd +
             "</tr>\n<tr>\n<td align=\"middle\"><a href=\"index.html\">Prev</a></td>\n</tr>\n"
             "<tr>\n" +
             kFooter + kClose},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("abort at picture " + std::to_string(c.abortAt));
        ThreePictures gallery;
        gallery.settings.tPageMenu = PageMenu::kBoth;
        gallery.run(c.abortAt);
        EXPECT_EQ(gallery.page("index.html"), c.first);
        if (c.second.empty()) {
            EXPECT_FALSE(std::filesystem::exists(gallery.dir / "dst/0index.html"));
        } else {
            EXPECT_EQ(gallery.page("0index.html"), c.second);
        }
        // Both aborts come before c.jpg, so its picture page must be missing in either case.
        EXPECT_FALSE(std::filesystem::exists(gallery.dir / "dst/pic/c.jpg.html"));
    }
}

TEST(GoldenIndexPages, EmptyGalleryIsOnePlainPage) {
    ThreePictures gallery;
    // With no pictures the %d stays in the title as typed, whereas the numbered pages of
    // TitleTemplateNumbersEveryPage replace it.
    gallery.settings.tSiteTitle = "Shots %d";
    FileList list = gallery_test::make_list(gallery.settings, {});
    const auto report = gallery_test::run_generate(gallery.settings, list);
    EXPECT_EQ(report.error, nullptr);
    EXPECT_EQ(gallery.page("index.html"), kHead + kBody + heading("Shots %d") + "<table>\n<tr>\n" +
                                              kTableEnd + kFooter + kClose);
}

TEST(GoldenIndexPages, TitleTemplateNumbersEveryPage) {
    ThreePictures gallery;
    // Covers each kind of percent sign: %d becomes the page number, %% becomes a single percent
    // sign, and the unknown %x and the lone sign at the end stay as they are.
    gallery.settings.tSiteTitle = "a%d 100%% %x%";
    // One picture a page gives three pages, so there is a middle one to look at.
    gallery.settings.picsColumns = 1;
    gallery.run();
    // Titles count from 1 while file names do not: page 1 is index.html, page 2 is 0index.html and
    // page 3 is 1index.html.
    EXPECT_NE(gallery.page("index.html").find(heading("a1 100% %x%")), std::string::npos);
    EXPECT_NE(gallery.page("0index.html").find(heading("a2 100% %x%")), std::string::npos);
    EXPECT_NE(gallery.page("1index.html").find(heading("a3 100% %x%")), std::string::npos);
    // The middle page links both ways.
    EXPECT_NE(gallery.page("0index.html")
                  .find("<table><tr>\n<td align=\"left\"><a href=\"index.html\">Prev</a></td><td "
                        "align=\"right\"><a href=\"1index.html\">Next</a></td>\n</tr>\n"),
              std::string::npos);
}

TEST(GoldenPicturePages, FirstOfThreeWithTopMenu) {
    ThreePictures gallery;
    gallery.run();
    // a.jpg has no picture before it, so an empty cell stands where the Previous link would be.
    // Links are relative to the pic directory, hence the step up to index.html.
    EXPECT_EQ(gallery.page("pic/a.jpg.html"),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
              "<title>a.jpg</title>\n<meta http-equiv=\"content-type\" content=\"text/html; "
              "CHARSET=iso-8859-1\">\n</head>\n" +
                  kBody +
                  "<table align=center valign=middle width=100%  height=100% >\n"
                  "<tr>\n<td></td>\n"
                  "<td align=center valign=middle > <a href=\"../index.html\" > Back to main </a> "
                  "<td></td>\n"
                  "<td align=center valign=middle > <a href=\"b.jpg.html\" > Next </a> </tr>\n"
                  "<tr> <td></td><td align=center valign=center>\n<img src=a.jpg > </td><td></td> "
                  "</tr><tr> <td></td> <td align=center valign=middle >\n a.jpg \n"
                  "</td> <td></td> </tr><tr> </tr></table> \n <br> \n</body>\n</html>\n");
    // The middle one has both neighbours.
    EXPECT_NE(gallery.page("pic/b.jpg.html")
                  .find("<tr>\n<td align=center valign=middle > <a href=\"a.jpg.html\" > "
                        "Previous </a> <td align=center valign=middle > <a "
                        "href=\"../index.html\" > Back to main </a> <td></td>\n<td "
                        "align=center valign=middle > <a href=\"c.jpg.html\" > Next </a> </tr>\n"),
              std::string::npos);
}

TEST(GoldenPages, OnePictureWithColorsAndTexts) {
    ThreePictures gallery;
    // The space in the name is the point here: the output is called my0pic.jpg, and that name
    // appears in the links, the caption and the page title.
    gallery_test::write_fake_picture(gallery.dir / "src/my pic.jpg", 40, 30);
    // Each colour becomes two lower-case hex digits per channel, so {10, 0, 255} gives #0a00ff.
    // The four go to background, link, visited link and text, in that order.
    gallery.settings.col1 = {10, 0, 255};
    gallery.settings.col2 = {0, 0, 0};
    gallery.settings.col3 = {255, 255, 255};
    gallery.settings.col4 = {10, 20, 30};
    gallery.settings.tPictures = ThumbnailTitles::kWithTitles;
    gallery.settings.tCommPage = PictureText::kFilenameAndComment;
    gallery.settings.tCommSubpage = PictureText::kFilenameAndComment;
    // Asks for both menus, yet the index page shows none because there is only one page. The
    // picture page does show its menu twice.
    gallery.settings.tPageMenu = PageMenu::kBoth;
    FileList list = gallery_test::make_list(gallery.settings, {"my pic.jpg"}, {"At home"});
    EXPECT_EQ(gallery_test::run_generate(gallery.settings, list).error, nullptr);
    const std::string body =
        "<body bgcolor=\"#0a00ff\" link=\"#000000\" vlink=\"#ffffff\" text=\"#0a141e\" >\n";
    EXPECT_EQ(gallery.page("index.html"),
              kHead + body + heading("Tessarine Gallery") +
                  "<table>\n<tr>\n<td align=center valign=bottom><a "
                  "href=\"pic/my0pic.jpg.html\"><img src=\"prev/my0pic.jpg\" "
                  "alt=\"prev/my0pic.jpg\" border=0></a><br><a href=\"pic/my0pic.jpg.html\"><font "
                  "face=\"Verdana,Arial\" size=2>my0pic.jpg</font></a><br> At home</td>\n" +
                  kTableEnd + kFooter + kClose);
    // With no neighbours on either side only the link back is filled. The same cells stand above
    // and below the picture, so the text is kept once.
    const std::string cells =
        "<td></td>\n<td align=center valign=middle > <a href=\"../index.html\" > Back to main "
        "</a> <td></td>\n<td></td>\n";
    EXPECT_EQ(gallery.page("pic/my0pic.jpg.html"),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
              "<title>my0pic.jpg</title>\n<meta http-equiv=\"content-type\" content=\"text/html; "
              "CHARSET=iso-8859-1\">\n</head>\n" +
                  body + "<table align=center valign=middle width=100%  height=100% >\n<tr>\n" +
                  cells +
                  "</tr>\n<tr> <td></td><td align=center valign=center>\n<img src=my0pic.jpg > "
                  "</td><td></td> </tr><tr> <td></td> <td align=center valign=middle >\n"
                  " my0pic.jpg <BR> At home \n</td> <td></td> </tr><tr> " +
                  cells + "</tr></table> \n <br> \n</body>\n</html>\n");
}
