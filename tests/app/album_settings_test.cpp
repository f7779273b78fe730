// SPDX-License-Identifier: GPL-3.0-or-later
// Sub-folders and the picture order in the window: the check box and the
// choice, what getConfiguration reads from them, and their places in the
// state store (never in project files).
#include <QCheckBox>
#include <QComboBox>

#include "app_fixture.h"
#include "configuration.h"

namespace {

TEST_F(WindowTest, SubFoldersAndPictureOrderAreStoredPreferences) {
    start();
    auto *order = gadget<QComboBox>("OB_SORT");
    auto *subFolders = gadget<QCheckBox>("OB_SUBFOLDERS");
    ASSERT_TRUE(order && subFolders);
    EXPECT_EQ(subFolders->text(), "Include sub-folders");
    EXPECT_FALSE(subFolders->isChecked());
    ASSERT_EQ(order->count(), 3);
    EXPECT_EQ(order->itemText(PictureOrder::kName), "By name");
    EXPECT_EQ(order->itemText(PictureOrder::kDate), "By date, oldest first");
    EXPECT_EQ(order->itemText(PictureOrder::kDateNewest), "By date, newest first");

    GallerySettings settings;
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_EQ(settings.pictureOrder, PictureOrder::kName);
    EXPECT_FALSE(settings.includeSubfolders);
    order->setCurrentIndex(PictureOrder::kDateNewest);
    subFolders->setChecked(true);
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_EQ(settings.pictureOrder, PictureOrder::kDateNewest);
    EXPECT_TRUE(settings.includeSubfolders);

    const auto store = open_state_store();
    save_gadget_state(*w, *store);
    order->setCurrentIndex(PictureOrder::kName);
    subFolders->setChecked(false);
    restore_gadget_state(*w, *store);
    EXPECT_EQ(order->currentIndex(), PictureOrder::kDateNewest);
    EXPECT_TRUE(subFolders->isChecked());
}

}  // namespace
