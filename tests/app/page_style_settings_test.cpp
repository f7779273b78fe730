// SPDX-License-Identifier: GPL-3.0-or-later
// The page style, the modern boxes and the JPEG quality in the window: the
// choice and fields, what getConfiguration reads from them, the boxes shown
// only for modern pages, and all of them kept in the state store.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "app/run_bridge/configuration.h"
#include "app_fixture.h"

namespace {

// Checks the page style choice, the two modern box sizes and the JPEG quality on their way out of
// the gadgets and back. getConfiguration turns the texts into GallerySettings and writes corrected
// values back into the fields, while save_gadget_state and restore_gadget_state carry the gadgets'
// contents through the store. The modern group follows the style choice, whether a test or a
// restore sets it.
TEST_F(WindowTest, PageStyleBoxesAndQualityAreStoredPreferences) {
    start();
    auto *style = gadget<QComboBox>("OB_PAGESTYLE");
    auto *modern = gadget<QGroupBox>("OB_MODERN");
    auto *thumb = gadget<QLineEdit>("OB_MODERNTHUMB");
    auto *picture = gadget<QLineEdit>("OB_MODERNPICTURE");
    auto *quality = gadget<QLineEdit>("OB_QUALITY");
    // Each of these pointers is dereferenced below, so a null one has to end the test here.
    ASSERT_TRUE(style && modern && thumb && picture && quality);
    EXPECT_EQ(style->count(), 2);
    EXPECT_EQ(style->itemText(0), "Classic");
    EXPECT_EQ(style->itemText(1), "Modern");
    EXPECT_EQ(modern->title(), "Modern pages");

    // The defaults are the command line's.
    GallerySettings settings;
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    const GallerySettings defaults;
    EXPECT_EQ(settings.pageStyle, PageStyle::kClassic);
    EXPECT_EQ(settings.modernThumbnailBox, defaults.modernThumbnailBox);
    EXPECT_EQ(settings.modernPictureBox, defaults.modernPictureBox);
    EXPECT_EQ(settings.jpegQuality, kAutoJpegQuality);
    // isHidden() tells the group's own state, whereas isVisible() would also depend on whether its
    // parent windows are shown.
    EXPECT_TRUE(modern->isHidden());

    style->setCurrentIndex(choice_number(PageStyle::kModern));
    EXPECT_FALSE(modern->isHidden()) << "shown when Modern is chosen";
    thumb->setText("300");
    picture->setText("1600");
    quality->setText("72");
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_EQ(settings.pageStyle, PageStyle::kModern);
    EXPECT_EQ(settings.modernThumbnailBox, 300);
    EXPECT_EQ(settings.modernPictureBox, 1600);
    EXPECT_EQ(settings.jpegQuality, 72);

    const auto store = open_state_store();
    save_gadget_state(*w, *store);
    // The gadgets are changed between saving and restoring, so the checks below can pass only if
    // the restore writes them. The picture box is not changed and so not checked.
    style->setCurrentIndex(choice_number(PageStyle::kClassic));
    EXPECT_TRUE(modern->isHidden());
    thumb->setText("1");
    quality->setText("auto");
    restore_gadget_state(*w, *store);
    EXPECT_EQ(style->currentIndex(), choice_number(PageStyle::kModern));
    EXPECT_FALSE(modern->isHidden());
    EXPECT_EQ(thumb->text(), "300");
    EXPECT_EQ(quality->text(), "72");
}

TEST_F(WindowTest, OutOfRangeBoxesAndQualityAreCorrectedWhenRead) {
    start();
    auto *thumb = gadget<QLineEdit>("OB_MODERNTHUMB");
    auto *picture = gadget<QLineEdit>("OB_MODERNPICTURE");
    auto *quality = gadget<QLineEdit>("OB_QUALITY");
    ASSERT_TRUE(thumb && picture && quality);
    // An empty or zero box falls back to its default, 240 or 2048, while other numbers are moved
    // to the nearest limit: 4 becomes 16 and 99999 becomes 16384. Quality is not limited that way:
    // 100 is kept, but 0, 1010 and the unfinished "au" all become automatic.
    const struct {
        const char *thumb, *picture, *quality;
        int thumbBox, pictureBox, jpegQuality;
        const char *thumbShown, *qualityShown;
    } cases[] = {
        {"", "0", "au", 240, 2048, kAutoJpegQuality, "240", "auto"},
        {"4", "99999", "0", 16, 16384, kAutoJpegQuality, "16", "auto"},
        {"240", "2048", "100", 240, 2048, 100, "240", "100"},
        {"240", "2048", "1010", 240, 2048, kAutoJpegQuality, "240", "auto"},
    };
    for (const auto &c : cases) {
        thumb->setText(c.thumb);
        picture->setText(c.picture);
        quality->setText(c.quality);
        // Fresh settings for each case keep a value read in the case before from passing for this
        // one.
        GallerySettings settings;
        getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
        EXPECT_EQ(settings.modernThumbnailBox, c.thumbBox) << c.thumb;
        EXPECT_EQ(settings.modernPictureBox, c.pictureBox) << c.picture;
        EXPECT_EQ(settings.jpegQuality, c.jpegQuality) << c.quality;
        // Reading also corrects what the user sees: after "4" the field shows "16", and after
        // "1010" the quality field shows "auto".
        EXPECT_EQ(thumb->text(), c.thumbShown);
        EXPECT_EQ(quality->text(), c.qualityShown);
    }
}

}  // namespace
