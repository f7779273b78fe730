// The picture order in the window: its choice on the Output page, what
// getConfiguration reads from it, and its place in the state store (never
// in project files).
#include <QComboBox>

#include "app_fixture.h"
#include "configuration.h"

namespace {

TEST_F(WindowTest, PictureOrderIsAStoredPreference) {
    start();
    auto *order = gadget<QComboBox>("OB_SORT");
    ASSERT_TRUE(order);
    ASSERT_EQ(order->count(), 3);
    EXPECT_EQ(order->itemText(PictureOrder::kName), "By name");
    EXPECT_EQ(order->itemText(PictureOrder::kDate), "By date, oldest first");
    EXPECT_EQ(order->itemText(PictureOrder::kDateNewest), "By date, newest first");

    GallerySettings settings;
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_EQ(settings.pictureOrder, PictureOrder::kName);
    order->setCurrentIndex(PictureOrder::kDateNewest);
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_EQ(settings.pictureOrder, PictureOrder::kDateNewest);

    const auto store = open_state_store();
    save_gadget_state(*w, *store);
    order->setCurrentIndex(PictureOrder::kName);
    restore_gadget_state(*w, *store);
    EXPECT_EQ(order->currentIndex(), PictureOrder::kDateNewest);
}

}  // namespace
