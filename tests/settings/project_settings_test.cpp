// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded project read into generation settings as the window reads it.
#include "settings/project_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SizeCase {
    std::string text;
    int size;     // as a thumbnail or picture size
    int columns;  // as "Pictures in column:"
};

}  // namespace

TEST(SettingsFromProject, NumberTextsAreReadAndCorrected) {
    const SizeCase cases[] = {
        {"007", 7, 7},
        {"abc", 10, 1},
        {"", 10, 1},
        {"-5", 10, 1},
        {"0", 10, 1},
        {"12px", 12, 12},
        {"99999999999", 2147483647, 2147483647},
    };
    for (const auto &c : cases) {
        ProjectRecord record;
        record.previewWidth = c.text;
        record.previewHeight = c.text;
        record.width = c.text;
        record.height = c.text;
        record.picturesInColumn = c.text;
        const GallerySettings s = settings_from_project(record, GallerySettings{});
        EXPECT_EQ(s.tPreviewWidth, c.size) << c.text;
        EXPECT_EQ(s.tPreviewHeight, c.size) << c.text;
        EXPECT_EQ(s.tWidth, c.size) << c.text;
        EXPECT_EQ(s.tHeight, c.size) << c.text;
        EXPECT_EQ(s.picsColumns, c.columns) << c.text;
    }
}

TEST(SettingsFromProject, ColorsGoThroughTheAdjusterConversion) {
    ProjectRecord record;
    record.colors.background = {0x80808080u, 0xFFFFFFFFu, 0x83838383u};
    record.colors.text = {0u, std::nullopt, 0x7FFFFFFFu};
    record.colors.link.green = 0x0A0A0A0Au;
    record.colors.visitedLink.blue = 0x01010101u;
    GallerySettings base;
    base.col4.green = 0x80;  // absent: the level stays exactly as it was
    const GallerySettings s = settings_from_project(record, base);
    EXPECT_EQ(s.col1.red, 0x7F);
    EXPECT_EQ(s.col1.green, 0xFF);
    EXPECT_EQ(s.col1.blue, 0x83);
    EXPECT_EQ(s.col4.red, 0);
    EXPECT_EQ(s.col4.green, 0x80);
    EXPECT_EQ(s.col4.blue, 0x7F);
    EXPECT_EQ(s.col2.red, 0xC0);
    EXPECT_EQ(s.col2.green, 0x0A);
    EXPECT_EQ(s.col3.blue, 0x00);
    EXPECT_EQ(s.col3.red, 0xA6);
}

TEST(SettingsFromProject, ChoicesOutOfRangeKeepTheirValues) {
    GallerySettings base;
    base.tPictures = ThumbnailTitles::kWithTitles;
    base.tScaleprv = ThumbnailScale::kSameWidth;
    base.tScale = PictureScale::kSameWidth;
    base.scaleMode = 4;
    base.tCommPage = PictureText::kFilenameAndComment;
    base.tCommSubpage = PictureText::kComment;
    ProjectRecord outside;
    outside.preview = 2;
    outside.scalePreview = -1;
    outside.scale = 5;
    outside.scaleMode = 7;
    outside.commentsPage = INT32_MIN;
    outside.commentsSubpage = 3;
    GallerySettings s = settings_from_project(outside, base);
    EXPECT_EQ(s.tPictures, 1);
    EXPECT_EQ(s.tScaleprv, 2);
    EXPECT_EQ(s.tScale, 3);
    EXPECT_EQ(s.scaleMode, 4);
    EXPECT_EQ(s.tCommPage, 2);
    EXPECT_EQ(s.tCommSubpage, 1);

    ProjectRecord inside;
    inside.preview = 0;
    inside.scalePreview = 3;
    inside.scale = 4;
    inside.scaleMode = 6;
    inside.commentsPage = 0;
    inside.commentsSubpage = 2;
    s = settings_from_project(inside, base);
    EXPECT_EQ(s.tPictures, 0);
    EXPECT_EQ(s.tScaleprv, 3);
    EXPECT_EQ(s.tScale, 4);
    EXPECT_EQ(s.scaleMode, 6);
    EXPECT_EQ(s.tCommPage, 0);
    EXPECT_EQ(s.tCommSubpage, 2);
}

TEST(SettingsFromProject, TextsAndTheCheckBox) {
    ProjectRecord record;
    record.siteTitle = std::string(200, 't');
    record.sourceDirectory = std::string(300, 's');
    record.destinationDirectory = "";
    record.htmlFileName = "page.html";
    record.saveAsLoaded = 5;
    GallerySettings base;
    base.tDstName = "/old";
    base.tColumnsOnPage = 3;
    base.tPageMenu = PageMenu::kBoth;
    GallerySettings s = settings_from_project(record, base);
    EXPECT_EQ(s.tSiteTitle, std::string(79, 't'));
    EXPECT_EQ(s.tSrcName, std::string(255, 's'));
    EXPECT_EQ(s.tDstName, "");
    EXPECT_EQ(s.tHtmlName, "page.html");
    EXPECT_EQ(s.tPictureDir, "pic");  // absent: kept
    EXPECT_EQ(s.tJpeg, 1);
    EXPECT_EQ(s.tColumnsOnPage, 3);  // not in a project
    EXPECT_EQ(s.tPageMenu, 2);
    record.saveAsLoaded = 0;
    EXPECT_EQ(settings_from_project(record, base).tJpeg, 0);
}

TEST(SelectedPositions, InsideTheListOnceInListOrder) {
    EXPECT_EQ(selected_positions({5, -1, 2, 2, 99, 0}, 6), (std::vector<size_t>{0, 2, 5}));
    EXPECT_EQ(selected_positions({0, 1}, 0), std::vector<size_t>{});
    EXPECT_EQ(selected_positions({}, 3), std::vector<size_t>{});
    EXPECT_EQ(selected_positions({INT32_MAX, INT32_MIN}, 3), std::vector<size_t>{});
}

TEST(SettingsFromProject, OutputNamesThatLeadOutsideAreRefusedAndTheRestApplies) {
    ProjectRecord record;
    record.siteTitle = "Kept";
    record.htmlFileName = "../top.html";
    record.pictureDirectory = "pics/2004";
    record.previewDirectory = "/etc/x";
    GallerySettings base;
    base.tHtmlName = "start.html";
    const GallerySettings s = settings_from_project(record, base);
    EXPECT_EQ(s.tSiteTitle, "Kept");
    EXPECT_EQ(s.tHtmlName, "start.html");
    EXPECT_EQ(s.tPictureDir, "pics/2004");
    EXPECT_EQ(s.tPreviewDir, "prev");
    const std::vector<OutputNameRefusal> refused = refused_project_names(record);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].field, OutputNameField::kHtmlName);
    EXPECT_EQ(refused[0].value, "../top.html");
    EXPECT_EQ(refused[1].field, OutputNameField::kPreviewDir);
    EXPECT_EQ(refused[1].value, "/etc/x");
    EXPECT_TRUE(is_refused(refused, OutputNameField::kPreviewDir));
    EXPECT_FALSE(is_refused(refused, OutputNameField::kPictureDir));
    // Absent, empty ("#") and accepted names are no refusals.
    record.htmlFileName = std::nullopt;
    record.pictureDirectory = "";
    record.previewDirectory = "./thumbs/";
    EXPECT_TRUE(refused_project_names(record).empty());
}
