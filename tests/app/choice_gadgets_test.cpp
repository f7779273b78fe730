// SPDX-License-Identifier: GPL-3.0-or-later
// The window's choice gadgets read into the settings: each label's index
// gives its setting the value that label names.
#include <QCheckBox>
#include <QComboBox>

#include <vector>

#include "app/run_bridge/configuration.h"
#include "app/widgets/radio_group.h"
#include "app_fixture.h"

namespace {

// A choice gadget of the main window, its setting, and the values its
// labels stand for, in label order.
template <typename Choice>
struct GadgetChoices {
    const char *gadget;
    Choice GallerySettings::*setting;
    std::vector<Choice> labels;
};

class ChoiceGadgets : public WindowTest {
  protected:
    GallerySettings read() {
        GallerySettings settings;
        getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
        return settings;
    }

    template <typename Choice>
    void expectLabels(const GadgetChoices<Choice> &c) {
        SCOPED_TRACE(c.gadget);
        auto *choice = gadget<QComboBox>(c.gadget);
        ASSERT_NE(choice, nullptr);
        ASSERT_EQ(static_cast<size_t>(choice->count()), c.labels.size());
        // Last label first, so that each index is a change.
        for (size_t i = c.labels.size(); i-- > 0;) {
            choice->setCurrentIndex(static_cast<int>(i));
            EXPECT_EQ(read().*c.setting, c.labels[i]) << "index " << i;
        }
    }
};

TEST_F(ChoiceGadgets, EachLabelGivesItsValue) {
    start();
    expectLabels(
        GadgetChoices<PictureSource>{"OB_CHANGE_TYPE",
                                     &GallerySettings::sgGallery,
                                     {PictureSource::kDirlist, PictureSource::kGalleryFile}});
    expectLabels(GadgetChoices<ThumbnailTitles>{
        "OB_PICTURES",
        &GallerySettings::tPictures,
        {ThumbnailTitles::kOnlyPictures, ThumbnailTitles::kWithTitles}});
    expectLabels(
        GadgetChoices<ThumbnailScale>{"OB_SCALEPRV",
                                      &GallerySettings::tScaleprv,
                                      {ThumbnailScale::kPixels, ThumbnailScale::kPercent,
                                       ThumbnailScale::kSameWidth, ThumbnailScale::kSameHeight}});
    expectLabels(GadgetChoices<PictureScale>{
        "OB_SCALE",
        &GallerySettings::tScale,
        {PictureScale::kNone, PictureScale::kPixels, PictureScale::kPercent,
         PictureScale::kSameWidth, PictureScale::kSameHeight}});
    const std::vector<PictureText> texts = {PictureText::kFilename, PictureText::kComment,
                                            PictureText::kFilenameAndComment};
    expectLabels(
        GadgetChoices<PictureText>{"OB_COMMENTS_PAGE", &GallerySettings::tCommPage, texts});
    expectLabels(
        GadgetChoices<PictureText>{"OB_COMMENTS_SUBPAGE", &GallerySettings::tCommSubpage, texts});
    expectLabels(GadgetChoices<PageMenu>{"OB_PageMenu",
                                         &GallerySettings::tPageMenu,
                                         {PageMenu::kOnTop, PageMenu::kOnBottom, PageMenu::kBoth}});
    expectLabels(GadgetChoices<PageStyle>{
        "OB_PAGESTYLE", &GallerySettings::pageStyle, {PageStyle::kClassic, PageStyle::kModern}});
    expectLabels(GadgetChoices<PictureOrder>{
        "OB_SORT",
        &GallerySettings::pictureOrder,
        {PictureOrder::kName, PictureOrder::kDate, PictureOrder::kDateNewest}});

    auto *filters = gadget<RadioGroup>("OB_Scale_Mode");
    ASSERT_NE(filters, nullptr);
    const ResizeFilter filter[] = {ResizeFilter::kBox,     ResizeFilter::kBilinear,
                                   ResizeFilter::kBicubic, ResizeFilter::kCatmul,
                                   ResizeFilter::kLanczos, ResizeFilter::kSpline,
                                   ResizeFilter::kBlackMan};
    ASSERT_EQ(filters->count(), 7);
    for (int i = 6; i >= 0; --i) {
        filters->setActive(i);
        EXPECT_EQ(read().scaleMode, filter[i]) << "filter " << i;
    }

    auto *asLoaded = gadget<QCheckBox>("OB_JPEG");
    ASSERT_NE(asLoaded, nullptr);
    asLoaded->setChecked(false);
    EXPECT_EQ(read().tJpeg, PictureFiles::kReencoded);
    asLoaded->setChecked(true);
    EXPECT_EQ(read().tJpeg, PictureFiles::kAsLoaded);
}

// A choice with no label current (-1), or any index past its labels, is
// carried as its number: the settings' readers then treat it as they treat
// any number they do not name, as they did when the settings were numbers.
TEST(GadgetChoice, AnIndexOutsideTheLabelsKeepsItsNumber) {
    for (const int index : {-1, 5, 7, 1000}) {
        EXPECT_EQ(choice_number(gadget_choice<PictureScale>(index)), index);
        EXPECT_EQ(choice_number(gadget_choice<PageMenu>(index)), index);
    }
    EXPECT_EQ(gadget_choice<ResizeFilter>(4), ResizeFilter::kLanczos);
}

}  // namespace
