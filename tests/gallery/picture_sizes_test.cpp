// SPDX-License-Identifier: GPL-3.0-or-later
// Thumbnail and picture sizes: 32-bit float arithmetic with truncation.
#include <gtest/gtest.h>

#include <climits>

#include "settings/picture_sizes.h"

// Pins how target settings and a source size become an output size, by table rows that each build
// a fresh GallerySettings and compare one result. Thumbnails and pictures share the scale modes
// but differ at the low end: a thumbnail side scaled with the aspect may come out as 0, while a
// picture side is raised to 1. Percent scaling raises to 1 for both. The last test covers the high
// end, where results stop at INT_MAX.
TEST(ThumbnailSize, ByScaleMode) {
    const struct {
        ThumbnailScale mode;
        int targetWidth, targetHeight, width, height, expectWidth, expectHeight;
    } cases[] = {
        {ThumbnailScale::kPixels, 50, 40, 1000, 750, 50, 40},     // pixels: the aspect is not kept
        {ThumbnailScale::kPercent, 10, 10, 5, 5, 1, 1},           // 0.5 truncates to 0, raised to 1
        {ThumbnailScale::kPercent, 50, 25, 1000, 750, 500, 187},  // 187.5 truncates
        {ThumbnailScale::kSameWidth, 100, 50, 1000, 750, 100, 75},   // same width with aspect
        {ThumbnailScale::kSameWidth, 100, 50, 3, 1000, 100, 33333},  // no upper bound
        {ThumbnailScale::kSameWidth, 100, 50, 3, 3, 100, 100},    // 100/3 in float, times 3, is 100
        {ThumbnailScale::kSameWidth, 100, 50, 2000, 10, 100, 0},  // truncates to 0: no thumbnail
        {ThumbnailScale::kSameHeight, 50, 100, 750, 1000, 75, 100},  // same height with aspect
        {ThumbnailScale::kSameHeight, 50, 100, 10, 2000, 0, 100},
    };
    for (const auto &c : cases) {
        GallerySettings settings;
        settings.tScaleprv = c.mode;
        settings.tPreviewWidth = c.targetWidth;
        settings.tPreviewHeight = c.targetHeight;
        const PictureSize size = thumbnail_size(settings, c.width, c.height);
        EXPECT_EQ(size.width, c.expectWidth) << "mode " << choice_number(c.mode) << " " << c.width;
        EXPECT_EQ(size.height, c.expectHeight)
            << "mode " << choice_number(c.mode) << " " << c.width;
    }
}

TEST(PictureSize, ByScaleModeWithSizesAtLeastOne) {
    const struct {
        PictureScale mode;
        int targetWidth, targetHeight, width, height, expectWidth, expectHeight;
    } cases[] = {
        {PictureScale::kPixels, 1024, 768, 4000, 3000, 1024, 768},
        {PictureScale::kPercent, 50, 10, 4000, 3000, 2000, 300},
        {PictureScale::kPercent, 1, 1, 50, 50, 1, 1},
        {PictureScale::kSameWidth, 100, 1, 2000, 10, 100, 1},  // would be 0: raised to 1
        {PictureScale::kSameHeight, 1, 100, 10, 2000, 1, 100},
        {PictureScale::kSameWidth, 640, 1, 4000, 3000, 640, 480},
    };
    for (const auto &c : cases) {
        GallerySettings settings;
        settings.tScale = c.mode;
        settings.tWidth = c.targetWidth;
        settings.tHeight = c.targetHeight;
        const auto size = picture_size(settings, c.width, c.height);
        // Fatal, because the next lines dereference the optional.
        ASSERT_TRUE(size.has_value()) << "mode " << choice_number(c.mode);
        EXPECT_EQ(size->width, c.expectWidth) << "mode " << choice_number(c.mode) << " " << c.width;
        EXPECT_EQ(size->height, c.expectHeight)
            << "mode " << choice_number(c.mode) << " " << c.width;
    }
    // kNone yields no size at all rather than the source size, so a caller has to test the
    // optional before using it.
    GallerySettings unscaled;
    unscaled.tScale = PictureScale::kNone;
    EXPECT_FALSE(picture_size(unscaled, 100, 100).has_value());
}

// Converting a float beyond the int range to int is undefined in C++, so the limit must apply
// before the cast. Here 4000 * INT_MAX / 100 is about 8.6e10, and a width of 1 scaled to INT_MAX
// makes the height 1000 times INT_MAX.
TEST(PictureSize, HugeFactorsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(percent_of(4000, INT_MAX), INT_MAX);
    GallerySettings settings;
    settings.tScaleprv = ThumbnailScale::kSameWidth;
    settings.tPreviewWidth = INT_MAX;
    EXPECT_EQ(thumbnail_size(settings, 1, 1000).height, INT_MAX);
}
