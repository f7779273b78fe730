// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded project read into generation settings as the window reads it.
#include "settings/project_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how a loaded project is laid over existing gallery settings. settings_from_project takes
// the record and a base: a value that is present and acceptable replaces the one in the base,
// after conversion or correction, and an absent or refused one leaves the base as it was. Typed
// numbers are corrected, colour components reduced to 8-bit levels, choice numbers mapped to enum
// values and long texts cut. Selected positions and refused output names are worked out by
// separate functions.
struct SizeCase {
    std::string text;
    int size;     // as a thumbnail or picture size
    int columns;  // as "Pictures in column:"
};

}  // namespace

TEST(SettingsFromProject, NumberTextsAreReadAndCorrected) {
    // Text without leading digits counts as 0, and anything below 1 is corrected to 10 for a size
    // and 1 for columns. "12px" keeps its 12, and a number that is too large stops at the 32-bit
    // maximum.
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
        // One text goes into all five fields, which shows that the four sizes share one correction
        // and the columns have their own.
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
    // The value 0x80 is telling: had the kept level gone through the component conversion, it
    // would have come out as 0x7F, as the red of col1 does below.
    base.col4.green = 0x80;  // absent: the level stays exactly as it was
    const GallerySettings s = settings_from_project(record, base);
    EXPECT_EQ(s.col1.red, 0x7F);
    EXPECT_EQ(s.col1.green, 0xFF);
    EXPECT_EQ(s.col1.blue, 0x83);
    EXPECT_EQ(s.col4.red, 0);
    EXPECT_EQ(s.col4.green, 0x80);
    EXPECT_EQ(s.col4.blue, 0x7F);
    // The record sets only green for links, so red still has the default of GallerySettings.
    EXPECT_EQ(s.col2.red, 0xC0);
    EXPECT_EQ(s.col2.green, 0x0A);
    // 0x01010101 stands for level 1, a power of two, and such levels come out one lower.
    EXPECT_EQ(s.col3.blue, 0x00);
    EXPECT_EQ(s.col3.red, 0xA6);
}

// A project file's numbers for one choice: the values its labels stand for,
// in label order, and a base value the out-of-range numbers must leave.
template <typename Choice>
struct ChoiceNumbers {
    const char *what;
    // Pointers to members let one routine test any choice: this one names the number in the
    // record, the next one the setting it must end up in.
    std::optional<int32_t> ProjectRecord::*number;
    Choice GallerySettings::*setting;
    std::vector<Choice> labels;
    Choice base;
};

// Loads a project holding a single number, once for each label and then for numbers outside the
// labels, and compares the one setting it should affect.
template <typename Choice>
void expect_project_numbers(const ChoiceNumbers<Choice> &c) {
    SCOPED_TRACE(c.what);
    GallerySettings base;
    // The base is set explicitly so that a kept value can be told from one that was reset to label
    // 0; for that it has to be a label other than the first.
    base.*c.setting = c.base;
    for (size_t index = 0; index < c.labels.size(); ++index) {
        ProjectRecord record;
        record.*c.number = static_cast<int32_t>(index);
        EXPECT_EQ(settings_from_project(record, base).*c.setting, c.labels[index])
            << "number " << index;
    }
    // Any other number names no label: the gadget, and so the setting,
    // keeps its value.
    const auto count = static_cast<int32_t>(c.labels.size());
    // The count itself is the first number past the end: with two labels the tries are -1, 2, 3
    // and both ends of the 32-bit range.
    for (const int32_t outside : {-1, count, count + 1, INT32_MIN, INT32_MAX}) {
        ProjectRecord record;
        record.*c.number = outside;
        EXPECT_EQ(settings_from_project(record, base).*c.setting, c.base) << "number " << outside;
    }
    // Absent, it is kept too.
    EXPECT_EQ(settings_from_project(ProjectRecord{}, base).*c.setting, c.base);
}

TEST(SettingsFromProject, EachNumberOfAChoiceAndNumbersOutOfRange) {
    expect_project_numbers(ChoiceNumbers<ThumbnailTitles>{
        "Preview:",
        &ProjectRecord::preview,
        &GallerySettings::tPictures,
        {ThumbnailTitles::kOnlyPictures, ThumbnailTitles::kWithTitles},
        ThumbnailTitles::kWithTitles});
    expect_project_numbers(
        ChoiceNumbers<ThumbnailScale>{"thumbnail Scale:",
                                      &ProjectRecord::scalePreview,
                                      &GallerySettings::tScaleprv,
                                      {ThumbnailScale::kPixels, ThumbnailScale::kPercent,
                                       ThumbnailScale::kSameWidth, ThumbnailScale::kSameHeight},
                                      ThumbnailScale::kSameWidth});
    // The labels begin with kNone, which thumbnails do not have, so equal numbers differ in
    // meaning: 3 is kSameWidth here but kSameHeight for thumbnails.
    expect_project_numbers(ChoiceNumbers<PictureScale>{
        "picture Scale:",
        &ProjectRecord::scale,
        &GallerySettings::tScale,
        {PictureScale::kNone, PictureScale::kPixels, PictureScale::kPercent,
         PictureScale::kSameWidth, PictureScale::kSameHeight},
        PictureScale::kSameWidth});
    expect_project_numbers(ChoiceNumbers<ResizeFilter>{
        "Scale Mode",
        &ProjectRecord::scaleMode,
        &GallerySettings::scaleMode,
        {ResizeFilter::kBox, ResizeFilter::kBilinear, ResizeFilter::kBicubic, ResizeFilter::kCatmul,
         ResizeFilter::kLanczos, ResizeFilter::kSpline, ResizeFilter::kBlackMan},
        ResizeFilter::kLanczos});
    // Both text choices share these labels in the same order; only the fields and the base values
    // differ.
    const std::vector<PictureText> texts = {PictureText::kFilename, PictureText::kComment,
                                            PictureText::kFilenameAndComment};
    expect_project_numbers(ChoiceNumbers<PictureText>{
        "text under thumbnails", &ProjectRecord::commentsPage, &GallerySettings::tCommPage, texts,
        PictureText::kFilenameAndComment});
    expect_project_numbers(
        ChoiceNumbers<PictureText>{"text on picture pages", &ProjectRecord::commentsSubpage,
                                   &GallerySettings::tCommSubpage, texts, PictureText::kComment});
}

TEST(SettingsFromProject, TextsAndTheCheckBox) {
    ProjectRecord record;
    record.siteTitle = std::string(200, 't');
    record.sourceDirectory = std::string(300, 's');
    // An empty text is a value of its own and replaces "/old"; only an absent one would keep it.
    record.destinationDirectory = "";
    record.htmlFileName = "page.html";
    // Any number other than 0 counts as ticked, not just 1.
    record.saveAsLoaded = 5;
    GallerySettings base;
    base.tDstName = "/old";
    base.tColumnsOnPage = 3;
    base.tPageMenu = PageMenu::kBoth;
    // The title is cut to 79 characters and the directory to 255, the room the input fields have.
    GallerySettings s = settings_from_project(record, base);
    EXPECT_EQ(s.tSiteTitle, std::string(79, 't'));
    EXPECT_EQ(s.tSrcName, std::string(255, 's'));
    EXPECT_EQ(s.tDstName, "");
    EXPECT_EQ(s.tHtmlName, "page.html");
    EXPECT_EQ(s.tPictureDir, "pic");  // absent: kept
    EXPECT_EQ(s.tJpeg, PictureFiles::kAsLoaded);
    EXPECT_EQ(s.tColumnsOnPage, 3);  // not in a project
    EXPECT_EQ(s.tPageMenu, PageMenu::kBoth);
    record.saveAsLoaded = 0;
    EXPECT_EQ(settings_from_project(record, base).tJpeg, PictureFiles::kReencoded);
}

TEST(SelectedPositions, InsideTheListOnceInListOrder) {
    // In a list of six the valid positions are 0 to 5, so -1 and 99 drop out, the second 2 is
    // ignored, and the rest is put in ascending order.
    EXPECT_EQ(selected_positions({5, -1, 2, 2, 99, 0}, 6), (std::vector<size_t>{0, 2, 5}));
    // With an empty list even position 0 lies outside.
    EXPECT_EQ(selected_positions({0, 1}, 0), std::vector<size_t>{});
    EXPECT_EQ(selected_positions({}, 3), std::vector<size_t>{});
    EXPECT_EQ(selected_positions({INT32_MAX, INT32_MIN}, 3), std::vector<size_t>{});
}

TEST(SettingsFromProject, OutputNamesThatLeadOutsideAreRefusedAndTheRestApplies) {
    ProjectRecord record;
    record.siteTitle = "Kept";
    // Climbing out with ".." and starting at the root are both refused, while a subfolder such as
    // "pics/2004" stays below the destination and is accepted.
    record.htmlFileName = "../top.html";
    record.pictureDirectory = "pics/2004";
    record.previewDirectory = "/etc/x";
    GallerySettings base;
    base.tHtmlName = "start.html";
    const GallerySettings s = settings_from_project(record, base);
    EXPECT_EQ(s.tSiteTitle, "Kept");
    // A refused name leaves the base value in place, here "start.html" and, for the previews, the
    // default "prev". The other values of the same project still apply.
    EXPECT_EQ(s.tHtmlName, "start.html");
    EXPECT_EQ(s.tPictureDir, "pics/2004");
    EXPECT_EQ(s.tPreviewDir, "prev");
    // settings_from_project drops such names without a message, so the refusals are fetched from
    // the same record separately. Each one carries its field and the text as it was in the
    // project.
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
    // A leading "./" and a closing slash do not lead outside, so this name is accepted.
    record.previewDirectory = "./thumbs/";
    EXPECT_TRUE(refused_project_names(record).empty());
}
