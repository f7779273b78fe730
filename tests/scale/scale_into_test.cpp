// SPDX-License-Identifier: GPL-3.0-or-later
// scale_into: the pixels of a copy resized in place, from a source left as
// it was, for every filter and for sizes that keep one or both sides.
#include <gtest/gtest.h>

#include <cstring>

#include "scale/resize.h"

namespace {

// Compares scale_into with the longer route of copy_picture followed by scale: both must give the
// same size, channel count and bytes. The pixel data depends on position alone, so building it a
// second time with the same arguments gives a reference that shows whether the source was written
// to.
Picture pattern(int width, int height, int channels) {
    Picture picture;
    uint8_t *data = new_picture(&picture, width, height, channels);
    for (size_t i = 0; i < picture_byte_count(width, height, channels); ++i) {
        // Byte 6 is 222, while byte 7 is 259 + 1 = 260 and is stored as 4.
        data[i] = static_cast<uint8_t>((i * 37 + i / 7) & 0xFF);
    }
    return picture;
}

bool same(const Picture &a, const Picture &b) {
    // The sizes come first because && stops at a mismatch, so memcmp runs only when the byte count
    // taken from a also fits b.
    return a.width == b.width && a.height == b.height && a.channels == b.channels &&
           std::memcmp(a.data.get(), b.data.get(),
                       picture_byte_count(a.width, a.height, a.channels)) == 0;
}

}  // namespace

TEST(ScaleInto, SameAsACopyResizedInPlace) {
    const struct {
        int width, height, channels, newWidth, newHeight;
    } cases[] = {
        {40, 30, 3, 7, 5},  {40, 30, 3, 90, 11}, {40, 30, 3, 40, 30},
        {40, 30, 3, 40, 9}, {13, 50, 4, 13, 3},  {9, 9, 1, 2, 27},
    };
    for (const auto &c : cases) {
        for (int kind = 0; kind < 7; ++kind) {
            SCOPED_TRACE(std::to_string(c.newWidth) + "x" + std::to_string(c.newHeight) +
                         " filter " + std::to_string(kind));
            const Picture source = pattern(c.width, c.height, c.channels);
            Picture expected;
            copy_picture(&expected, &source);
            ASSERT_EQ(scale(&expected, c.newWidth, c.newHeight, kind), 1);
            Picture into = pattern(3, 3, 3);  // what it held is replaced
            ASSERT_EQ(scale_into(&source, &into, c.newWidth, c.newHeight, kind), 1);
            EXPECT_TRUE(same(into, expected));
            EXPECT_TRUE(same(source, pattern(c.width, c.height, c.channels)));
        }
    }
    Picture empty;
    Picture into = pattern(2, 2, 3);
    // A source without pixels makes the call return 0, and the target must keep its 2 by 2
    // picture.
    EXPECT_EQ(scale_into(&empty, &into, 4, 4, 0), 0);
    EXPECT_EQ(into.width, 2);
}
