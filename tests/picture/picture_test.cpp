// SPDX-License-Identifier: GPL-3.0-or-later
// Allocation, release and copy of Picture records.
#include "pixels/picture.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PictureBuffer, NewPictureIsZeroFilledAndSized) {
    Picture picture;
    ASSERT_NE(new_picture(&picture, 3, 2, 4), nullptr);
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.channels, 4);
    for (int i = 0; i < 3 * 2 * 4; ++i) {
        EXPECT_EQ(picture.data[i], 0) << i;
    }
}

TEST(PictureBuffer, RefusedSizesFreeTheOldBufferAndKeepTheNumbers) {
    struct Case {
        int width, height, channels;
    };
    // The last three products pass 32 bits: 65536 x 65536 and (1 << 30) x 4 are both 2^32 and
    // would wrap to 0, while 40000 x 40000 x 3 = 4800000000 would wrap to 505032704, a size that
    // looks valid.
    const Case cases[] = {{0, 5, 3},         {-5, 5, 3},        {5, 0, 3},      {5, 5, 0},
                          {65536, 65536, 1}, {40000, 40000, 3}, {1 << 30, 4, 1}};
    for (const Case &c : cases) {
        Picture picture;
        ASSERT_NE(new_picture(&picture, 2, 2, 3), nullptr);
        EXPECT_EQ(new_picture(&picture, c.width, c.height, c.channels), nullptr)
            << c.width << "x" << c.height << "x" << c.channels;
        // A refused call leaves the numbers of the 2 x 2 picture without its pixels, so width and
        // height cannot tell whether there is a buffer; data has to be tested.
        EXPECT_EQ(picture.data, nullptr);
        EXPECT_EQ(picture.width, 2);
        EXPECT_EQ(picture.height, 2);
        EXPECT_EQ(picture.channels, 3);
    }
}

TEST(PictureBuffer, FreeSetsMinusOneOnlyWhenThereWerePixels) {
    Picture picture;
    picture.width = 7;
    picture.height = 8;
    picture.channels = 3;
    // There is no buffer yet, so the numbers set by hand survive this call; the second one below
    // releases real pixels.
    free_picture(&picture);
    EXPECT_EQ(picture.width, 7);
    EXPECT_EQ(picture.height, 8);
    EXPECT_EQ(picture.channels, 3);
    ASSERT_NE(new_picture(&picture, 1, 1, 3), nullptr);
    free_picture(&picture);
    EXPECT_EQ(picture.data, nullptr);
    EXPECT_EQ(picture.width, -1);
    EXPECT_EQ(picture.height, -1);
    EXPECT_EQ(picture.channels, -1);
}

TEST(PictureBuffer, CopyIsDeepAndIndependent) {
    Picture source;
    ASSERT_NE(new_picture(&source, 2, 2, 3), nullptr);
    for (int i = 0; i < 12; ++i) {
        source.data[i] = static_cast<uint8_t>(i * 20);
    }
    Picture copy;
    copy_picture(&copy, &source);
    ASSERT_NE(copy.data, nullptr);
    EXPECT_EQ(std::memcmp(copy.data.get(), source.data.get(), 12), 0);
    copy.data[0] = 99;
    // The first source byte was 0 x 20 = 0, so a shared buffer would show 99 here.
    EXPECT_EQ(source.data[0], 0);
}

TEST(PictureBuffer, CopyOfAnEmptyRecordTakesItsNumbersWithoutPixels) {
    Picture source;
    source.width = 4;
    source.height = 5;
    source.channels = 3;
    Picture copy;
    ASSERT_NE(new_picture(&copy, 1, 1, 3), nullptr);
    copy_picture(&copy, &source);
    // The copy owned a 1 x 1 buffer before; if it stayed, old pixels would stand under the new 4 x
    // 5 numbers.
    EXPECT_EQ(copy.data, nullptr);
    EXPECT_EQ(copy.width, 4);
    EXPECT_EQ(copy.height, 5);
    EXPECT_EQ(copy.channels, 3);
}
