// SPDX-License-Identifier: GPL-3.0-or-later
// Sub-folders, folder links and the picture order in the window: the check
// boxes and the choice, what getConfiguration reads from them, and their places in the
// state store (never in project files).
#include <QCheckBox>
#include <QComboBox>

#include "app/run_bridge/configuration.h"
#include "app_fixture.h"

namespace {

// The three controls are checked in one order: their defaults, what getConfiguration makes of
// them, then the way through the state store. Each value is changed away from its default first,
// so a reading or a restore that does nothing fails here.
TEST_F(WindowTest, SubFoldersFolderLinksAndPictureOrderAreStoredPreferences) {
    start();
    auto *order = gadget<QComboBox>("OB_SORT");
    auto *subFolders = gadget<QCheckBox>("OB_SUBFOLDERS");
    auto *followLinks = gadget<QCheckBox>("OB_FOLLOWLINKS");
    ASSERT_TRUE(order && subFolders && followLinks);
    EXPECT_EQ(subFolders->text(), "Include sub-folders");
    EXPECT_FALSE(subFolders->isChecked());
    EXPECT_EQ(followLinks->text(), "Follow folder links");
    EXPECT_FALSE(followLinks->isChecked());
    ASSERT_EQ(order->count(), 3);
    EXPECT_EQ(order->itemText(choice_number(PictureOrder::kName)), "By name");
    EXPECT_EQ(order->itemText(choice_number(PictureOrder::kDate)), "By date, oldest first");
    EXPECT_EQ(order->itemText(choice_number(PictureOrder::kDateNewest)), "By date, newest first");

    // One settings object takes both readings. The second must overwrite what the first left,
    // including the two flags that were false.
    GallerySettings settings;
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_EQ(settings.pictureOrder, PictureOrder::kName);
    EXPECT_FALSE(settings.includeSubfolders);
    EXPECT_FALSE(settings.followLinks);
    // The combo box is set by the number of the enum value, so the order of its items and the
    // numbers of PictureOrder must stay in step.
    order->setCurrentIndex(choice_number(PictureOrder::kDateNewest));
    subFolders->setChecked(true);
    followLinks->setChecked(true);
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_EQ(settings.pictureOrder, PictureOrder::kDateNewest);
    EXPECT_TRUE(settings.includeSubfolders);
    EXPECT_TRUE(settings.followLinks);

    const auto store = open_state_store();
    save_gadget_state(*w, *store);
    // The controls go back to their defaults between saving and restoring. Without this they would
    // still hold the expected values, and the checks below would pass even if nothing was
    // restored.
    order->setCurrentIndex(choice_number(PictureOrder::kName));
    subFolders->setChecked(false);
    followLinks->setChecked(false);
    restore_gadget_state(*w, *store);
    EXPECT_EQ(order->currentIndex(), choice_number(PictureOrder::kDateNewest));
    EXPECT_TRUE(subFolders->isChecked());
    EXPECT_TRUE(followLinks->isChecked());
}

}  // namespace
