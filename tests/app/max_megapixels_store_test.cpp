// SPDX-License-Identifier: GPL-3.0-or-later
// The decoders' pixel cap as a value of the window's state store: written
// with the gadgets, read back at restore, malformed values left alone.
#include "app_fixture.h"
#include "pixels/decode_limits.h"

namespace {

TEST_F(WindowTest, ThePixelCapIsKeptInTheStateStore) {
    start();
    const auto store = open_state_store();
    save_gadget_state(*w, *store);
    EXPECT_EQ(store->value("26").toULongLong(), kDefaultMaxPixels / 1'000'000);

    store->setValue("26", 40);
    restore_gadget_state(*w, *store);
    EXPECT_EQ(decode_pixel_limit(), 40'000'000u);
    for (const char *malformed : {"lots", "-5", "1e9"}) {
        store->setValue("26", malformed);
        restore_gadget_state(*w, *store);
        EXPECT_EQ(decode_pixel_limit(), 40'000'000u) << malformed;
    }
    store->setValue("26", 0);
    restore_gadget_state(*w, *store);
    EXPECT_EQ(decode_pixel_limit(), 0u);
    set_decode_pixel_limit(kDefaultMaxPixels);
}

}  // namespace
