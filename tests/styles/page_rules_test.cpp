// SPDX-License-Identifier: GPL-3.0-or-later
// Every page of every style places its menus and builds its captions by
// the same rules: a table over the menu modes and text modes that reads
// each page kind as a visitor would.
#include <gtest/gtest.h>

#include <string>

#include "styles/style.h"

namespace {

// Builds index pages, index cells and picture pages in the classic and the modern style and
// searches their HTML for menu links and captions. Each test walks a table of modes with the
// expected outcome and runs every row through both styles. middle_page() fills in a page with
// neighbours on both sides, picture_page() renders it with settings that name the same style, and
// count_of() tells how often a piece of text occurs. The traces name the mode and, in the loops
// over styles, the style of a failing row.
size_t count_of(const std::string &text, const std::string &part) {
    size_t count = 0;
    // The search resumes one byte after each hit, so overlapping matches count too: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Both tests loop over this list, so a style added here is held to the same rules.
constexpr PageStyle kStyles[] = {PageStyle::kClassic, PageStyle::kModern};

// A picture page in the middle of three.
PicturePageFields middle_page(PageMenu menu, PictureText text,
                              const std::string &comment = "a comment") {
    PicturePageFields fields;
    fields.pictureDir = "pic";
    fields.name = "b.jpg";
    // Both neighbours are set, because a first or last page could lack a link for reasons other
    // than the menu mode.
    fields.previous = "a.jpg";
    fields.next = "c.jpg";
    fields.mainPage = "index.html";
    fields.comment = comment;
    fields.textMode = text;
    fields.menuMode = menu;
    fields.listedName = "b.jpg";
    fields.indexPage = "index.html";
    fields.shown.full = {40, 30};
    return fields;
}

std::string picture_page(const PicturePageFields &fields, PageStyle style) {
    GallerySettings settings;
    // The style is given twice, in the settings and in the choice of the style object, and the two
    // must agree.
    settings.pageStyle = style;
    return page_style(style).picture_page(fields, settings);
}

// For one menu mode, whether links are expected above and below the content.
struct MenuCase {
    PageMenu menu;
    bool top;
    bool bottom;
};
constexpr MenuCase kMenuCases[] = {{PageMenu::kOnTop, true, false},
                                   {PageMenu::kOnBottom, false, true},
                                   {PageMenu::kBoth, true, true}};

}  // namespace

TEST(PageRules, EveryPageOfEveryStylePlacesItsMenusByTheMenuMode) {
    for (const MenuCase &c : kMenuCases) {
        SCOPED_TRACE(static_cast<int>(c.menu));
        GallerySettings settings;
        // Index pages take the menu mode from the settings. The picture pages below get it through
        // their own fields, as picture_page() starts from fresh settings.
        settings.tPageMenu = c.menu;
        settings.tHtmlName = "index.html";
        for (const PageStyle style : kStyles) {
            SCOPED_TRACE(page_style(style).name());
            // Index pages: page 2 of 3 has links both ways.
            const auto layout = page_style(style).index_layout(settings, {}, 3);
            // Pages are counted from 0 here, so 1 is the second of three. The head must hold the
            // top menu and the page's end the bottom one.
            EXPECT_EQ(count_of(layout->head(3, 1, ""), "Prev</a>"), c.top ? 1u : 0u);
            EXPECT_EQ(count_of(layout->page_break_end(1), "Prev</a>"), c.bottom ? 1u : 0u);
            // Picture pages: the neighbour links above and below the
            // picture.
            const std::string page =
                picture_page(middle_page(c.menu, PictureText::kFilename), style);
            const size_t picture = page.find("<img src=");
            // Without a picture the position would be npos, and the substr() calls below would
            // throw instead of reporting a failure.
            ASSERT_NE(picture, std::string::npos);
            // The styles write the link differently, with a space after the word or with the word
            // right between the tags. One link matches only one of the two spellings, so their sum
            // is the number of links.
            EXPECT_EQ(count_of(page.substr(0, picture), "Previous </a>") +
                          count_of(page.substr(0, picture), ">Previous</a>"),
                      c.top ? 1u : 0u);
            EXPECT_EQ(count_of(page.substr(picture), "Previous </a>") +
                          count_of(page.substr(picture), ">Previous</a>"),
                      c.bottom ? 1u : 0u);
        }
    }
}

TEST(PageRules, EveryCaptionShowsTheNameTheCommentOrBothByTheTextMode) {
    struct Case {
        PictureText mode;
        std::string comment;
        bool name;
        bool shownComment;
    };
    // An empty comment never falls back to the name: comment mode then shows nothing, and the mode
    // for both shows the name alone.
    const Case cases[] = {{PictureText::kFilename, "said", true, false},
                          {PictureText::kComment, "said", false, true},
                          {PictureText::kComment, "", false, false},
                          {PictureText::kFilenameAndComment, "said", true, true},
                          {PictureText::kFilenameAndComment, "", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SCOPED_TRACE(c.comment);
        GallerySettings settings;
        settings.tCommPage = c.mode;
        settings.tPictures = ThumbnailTitles::kWithTitles;
        IndexCell cell;
        cell.name = "name.jpg";
        cell.listedName = "name.jpg";
        cell.comment = c.comment;
        // The name shows as a caption (the classic cell's alt and link
        // hold the file's path, which is not a caption).
        const std::string classicCell =
            page_style(PageStyle::kClassic).index_layout(settings, {}, 1)->cell(cell);
        const std::string modernCell =
            page_style(PageStyle::kModern).index_layout(settings, {}, 1)->cell(cell);
        // A wanted caption must occur exactly once, so a doubled one fails as well. The markup
        // around the name keeps other uses of the file name out of the count.
        EXPECT_EQ(count_of(classicCell, ">name.jpg</font>") == 1, c.name);
        EXPECT_EQ(count_of(modernCell, "\"name\">name.jpg<") == 1, c.name);
        EXPECT_EQ(count_of(classicCell, "said") == 1, c.shownComment);
        EXPECT_EQ(count_of(modernCell, "\"comment\">said<") == 1, c.shownComment);
        for (const PageStyle style : kStyles) {
            SCOPED_TRACE(page_style(style).name());
            PicturePageFields fields = middle_page(PageMenu::kOnTop, c.mode, c.comment);
            // The name differs from the neighbours "a.jpg" and "c.jpg", so a hit can only come
            // from the picture itself.
            fields.name = "name.jpg";
            fields.listedName = "name.jpg";
            const std::string page = picture_page(fields, style);
            const std::string caption = page.substr(page.find("<img src="));
            // The file name may also stand inside the image tag, for example in its path.
            // Searching only after the tag's closing bracket leaves just the text that follows the
            // picture.
            const std::string after = caption.substr(caption.find('>') + 1);
            EXPECT_EQ(after.find("name.jpg") != std::string::npos, c.name) << after;
            EXPECT_EQ(after.find("said") != std::string::npos, c.shownComment) << after;
        }
    }
}
