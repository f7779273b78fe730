// SPDX-License-Identifier: GPL-3.0-or-later
// The "Fast thumbnails" check box: off by default, read into the settings,
// kept in the state store.
#include <QCheckBox>

#include "app/run_bridge/configuration.h"
#include "app_fixture.h"

namespace {

TEST_F(WindowTest, FastThumbnailsCheckBoxIsAStoredPreference) {
    start();
    QCheckBox *box = gadget<QCheckBox>("OB_FASTTHUMBS");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Fast thumbnails");
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->toolTip().contains("differ slightly"));

    GallerySettings settings;
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_FALSE(settings.fastThumbnails);
    box->setChecked(true);
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_TRUE(settings.fastThumbnails);

    const auto store = open_state_store();
    save_gadget_state(*w, *store);
    EXPECT_TRUE(store->value("25").toBool());
    box->setChecked(false);
    restore_gadget_state(*w, *store);
    EXPECT_TRUE(box->isChecked());
}

}  // namespace
