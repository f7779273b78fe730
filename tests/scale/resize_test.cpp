// SPDX-License-Identifier: GPL-3.0-or-later
// Whole resizes: known results per filter, the pass order, the copies when a
// size stays, and what happens with bad sizes and odd pictures.
#include "scale/resize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../support/address_sanitizer.h"
#include "random_picture.h"
#include "reference_passes.h"
#include "scale/filters.h"
#include "scale/passes.h"

namespace {

// Takes the bytes row by row with the channels of a pixel side by side. There may not be more
// bytes than the picture holds, since the loop runs over the vector's length.
Picture make_picture(int width, int height, int channels, const std::vector<uint8_t> &bytes) {
    Picture picture;
    EXPECT_NE(new_picture(&picture, width, height, channels), nullptr);
    for (size_t i = 0; i < bytes.size(); ++i) {
        picture.data[i] = bytes[i];
    }
    return picture;
}

// Returns a copy, so the bytes taken before a resize can still be compared after the picture has
// got a new buffer. The picture must have pixels.
std::vector<uint8_t> bytes_of(const Picture &picture) {
    const size_t count = picture_byte_count(picture.width, picture.height, picture.channels);
    return std::vector<uint8_t>(picture.data.get(), picture.data.get() + count);
}

// One channel of a picture as a 1-channel picture.
Picture channel_of(const Picture &picture, int k) {
    // Sample k of pixel i sits at i * channels + k: for channel 1 of 3 the loop picks bytes 1, 4,
    // 7 and so on.
    Picture plane;
    new_picture(&plane, picture.width, picture.height, 1);
    for (int i = 0; i < picture.width * picture.height; ++i) {
        plane.data[i] = picture.data[i * picture.channels + k];
    }
    return plane;
}

using test_support::under_address_sanitizer;

// Total memory in GiB (RAM + swap), or 0 if unknown.
long total_memory_gib() {
    // Each round reads a name, a number and a unit. The loop ends at the end of the file or soon
    // after a line without a unit, because the next name is then taken for the unit and the
    // following number fails to parse. If the file cannot be opened, the loop never runs and the
    // total stays 0.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long kib = 0;
    long total = 0;
    std::string unit;
    while (meminfo >> key >> kib >> unit) {
        if (key == "MemTotal:" || key == "SwapTotal:") {
            total += kib;
        }
    }
    // Rounds down, so 33554432 KiB give 32, and a machine with less than one GiB also reports 0.
    return total / (1024 * 1024);
}

// Indexed by the filter kind, so the order must follow the kind numbers 0 to 6.
const char *const kKindNames[] = {"Box",     "Bilinear", "Bicubic", "Catmul",
                                  "Lanczos", "Spline",   "BlackMan"};

}  // namespace

TEST(Resize, TwoSamplesEnlargedToThreeByEveryFilter) {
    // One row per kind. Each result is a weighted mean of 200 and 100, so 212 means a weight of
    // about 1.12 on the first sample and -0.12 on the second. The middle target lies halfway and
    // gives 150 for each filter, and the outer two mirror each other: 212 + 88 = 300.
    const uint8_t expected[7][3] = {{200, 150, 100}, {200, 150, 100}, {201, 150, 99},
                                    {207, 150, 93},  {212, 150, 88},  {187, 150, 113},
                                    {200, 150, 100}};
    for (int kind = 0; kind < 7; ++kind) {
        for (int channels : {1, 3, 4}) {
            std::vector<uint8_t> row;
            for (uint8_t value : {200, 100}) {
                // Repeats the value once per channel, so the same bytes can be read as a row of
                // two pixels or as a column of two.
                row.insert(row.end(), channels, value);
            }
            // Along a row and along a column.
            for (bool vertical : {false, true}) {
                Picture picture = make_picture(vertical ? 1 : 2, vertical ? 2 : 1, channels, row);
                ASSERT_EQ(scale(&picture, vertical ? 1 : 3, vertical ? 3 : 1, kind), 1);
                for (int i = 0; i < 3 * channels; ++i) {
                    // Dividing by the channel count turns the sample index into the pixel index:
                    // with 3 channels, samples 3 to 5 belong to pixel 1.
                    EXPECT_EQ(picture.data[i], expected[kind][i / channels])
                        << kKindNames[kind] << ", " << channels << " channels, sample " << i
                        << (vertical ? ", vertical" : "");
                }
            }
        }
    }
}

TEST(Resize, OvershootIsClampedBothWays) {
    // Lanczos' first weight is above 1 and its second below 0 here.
    Picture picture = make_picture(2, 1, 1, {255, 0});
    ASSERT_EQ(scale(&picture, 3, 1, kFilterLanczos), 1);
    // The first sum lies above 255 and the last below 0, and both must stop at the limit, not wrap
    // around in the byte. The middle one is 127.5 and rounds to 128.
    EXPECT_EQ(bytes_of(picture), (std::vector<uint8_t>{255, 128, 0}));
}

TEST(Resize, BoxByTwoDuplicatesAndAverages) {
    Picture enlarged = make_picture(4, 1, 1, {1, 2, 3, 4});
    ASSERT_EQ(scale(&enlarged, 8, 1, kFilterBox), 1);
    EXPECT_EQ(bytes_of(enlarged), (std::vector<uint8_t>{1, 1, 2, 2, 3, 3, 4, 4}));

    Picture reduced = make_picture(4, 1, 1, {1, 2, 3, 4});
    ASSERT_EQ(scale(&reduced, 2, 1, kFilterBox), 1);
    // The means are 1.5 and 3.5, so cutting off the fraction instead of rounding would give 1 and
    // 3.
    EXPECT_EQ(bytes_of(reduced), (std::vector<uint8_t>{2, 4}));
}

// With a single source pixel, each window can only draw on that pixel. The value survives in both
// passes only if the weights of a window add up to one, whatever the filter's shape.
TEST(Resize, SinglePixelFillsEveryTarget) {
    for (int kind = 0; kind < 7; ++kind) {
        Picture picture = make_picture(1, 1, 3, {17, 130, 254});
        ASSERT_EQ(scale(&picture, 3, 3, kind), 1);
        EXPECT_EQ(picture.width, 3);
        EXPECT_EQ(picture.height, 3);
        EXPECT_EQ(picture.channels, 3);
        for (int i = 0; i < 27; i += 3) {
            EXPECT_EQ(picture.data[i], 17) << kKindNames[kind];
            EXPECT_EQ(picture.data[i + 1], 130) << kKindNames[kind];
            EXPECT_EQ(picture.data[i + 2], 254) << kKindNames[kind];
        }
    }
}

TEST(Resize, SameSizeKeepsTheBytes) {
    // Two channels are included because a pass whose size stays copies the bytes, and copying does
    // not depend on the channel count.
    for (int channels : {1, 2, 3, 4}) {
        Picture picture = random_picture(13, 7, channels, 5);
        const std::vector<uint8_t> before = bytes_of(picture);
        ASSERT_EQ(scale(&picture, 13, 7, kFilterLanczos), 1);
        EXPECT_EQ(bytes_of(picture), before) << channels;
    }
}

TEST(Resize, WidthOnlyFiltersEachRowOnItsOwn) {
    // Rows of different constant values stay those values: nothing is
    // mixed between rows when the height stays.
    Picture picture = make_picture(4, 3, 1, {10, 10, 10, 10, 90, 90, 90, 90, 250, 250, 250, 250});
    ASSERT_EQ(scale(&picture, 7, 3, kFilterCatmul), 1);
    const uint8_t rowValues[] = {10, 90, 250};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(picture.data[y * 7 + x], rowValues[y]) << x << "," << y;
        }
    }
}

TEST(Resize, ChannelsAreResampledIndependently) {
    struct Case {
        int width, height, newWidth, newHeight, channels;
    };
    // The third case keeps its width of 6, so one of its passes is a copy while the other filters.
    const Case cases[] = {{9, 5, 4, 11, 3}, {17, 3, 40, 2, 4}, {6, 20, 6, 7, 3}, {31, 8, 3, 3, 4}};
    for (int kind = 0; kind < 7; ++kind) {
        for (const Case &c : cases) {
            Picture picture = random_picture(c.width, c.height, c.channels, kind * 31 + c.width);
            std::vector<Picture> planes;
            for (int k = 0; k < c.channels; ++k) {
                // The plane is a copy and is resized in place on its own. It must be taken before
                // the picture itself is resized below, as that replaces the source samples.
                planes.push_back(channel_of(picture, k));
                ASSERT_EQ(scale(&planes.back(), c.newWidth, c.newHeight, kind), 1);
            }
            ASSERT_EQ(scale(&picture, c.newWidth, c.newHeight, kind), 1);
            for (int k = 0; k < c.channels; ++k) {
                EXPECT_EQ(bytes_of(channel_of(picture, k)), bytes_of(planes[k]))
                    << kKindNames[kind] << " channel " << k << " of " << c.width << "x" << c.height;
            }
        }
    }
}

TEST(Resize, SameBytesAsThePlainPassesInTheChosenOrder) {
    // Shapes on both sides of the order rule, a tie, long windows and
    // windows clamped at both edges.
    struct Case {
        int width, height, newWidth, newHeight;
    };
    // By the order rule 40x30 to 10x10 goes horizontal first (300 <= 400), and 30x40 to 10x10 goes
    // vertical first (400 > 300). 40x30 to 32x24 is the tie, with 960 on both sides. Reducing 300
    // to 7 gives the long windows.
    const Case cases[] = {{40, 30, 10, 10}, {30, 40, 10, 10}, {40, 30, 32, 24}, {5, 3, 23, 17},
                          {300, 2, 7, 5},   {2, 300, 5, 7},   {64, 48, 63, 49}, {1, 9, 4, 2},
                          {97, 13, 1, 1},   {3, 3, 100, 1}};
    for (int kind = 0; kind < 7; ++kind) {
        for (int channels : {1, 3, 4}) {
            for (const Case &c : cases) {
                Picture picture = random_picture(c.width, c.height, channels, kind + c.height);
                Picture plain;
                // Both resizes work in place, so the reference needs its own copy, made before the
                // first of them runs.
                copy_picture(&plain, &picture);
                ASSERT_EQ(scale(&picture, c.newWidth, c.newHeight, kind), 1);
                ASSERT_EQ(reference::scale(&plain, c.newWidth, c.newHeight, kind), 1);
                EXPECT_EQ(bytes_of(picture), bytes_of(plain))
                    << kKindNames[kind] << ", " << channels << " channels, " << c.width << "x"
                    << c.height << " -> " << c.newWidth << "x" << c.newHeight;
            }
        }
    }
}

TEST(Resize, PassOrderChangesTheResultOnlyAsTheRuleSays) {
    // Horizontal then vertical differs from vertical then horizontal for
    // this picture; scale must take the one with the smaller intermediate.
    Picture source = random_picture(12, 9, 1, 77);
    CGenericFilter filter;
    start_CGenericFilter(&filter, kFilterLanczos);
    // Runs the two passes in the order asked for and leaves the source untouched, so it can be
    // called again for each case. The intermediate has the new size along the axis filtered first
    // and the old size along the other, and the second pass must be given exactly these sizes.
    auto run = [&](bool horizontalFirst, int newWidth, int newHeight) {
        Picture intermediate;
        Picture result;
        if (horizontalFirst) {
            new_picture(&intermediate, newWidth, source.height, 1);
            horizontalFilter(&filter, &source, source.width, source.height, &intermediate, newWidth,
                             source.height);
            new_picture(&result, newWidth, newHeight, 1);
            verticalFilter(&filter, &intermediate, newWidth, source.height, &result, newWidth,
                           newHeight);
        } else {
            new_picture(&intermediate, source.width, newHeight, 1);
            verticalFilter(&filter, &source, source.width, source.height, &intermediate,
                           source.width, newHeight);
            new_picture(&result, newWidth, newHeight, 1);
            horizontalFilter(&filter, &intermediate, source.width, newHeight, &result, newWidth,
                             newHeight);
        }
        return bytes_of(result);
    };
    struct Case {
        int newWidth, newHeight;
        bool horizontalFirst;
    };
    // 5 x 9 = 45 <= 7 x 12 = 84; 20 x 9 = 180 > 5 x 12 = 60; 8 x 9 = 72 = 6 x 12 (tie).
    const Case cases[] = {{5, 7, true}, {20, 5, false}, {8, 6, true}};
    for (const Case &c : cases) {
        // Guards the comparison below: if both orders gave the same bytes for a case, that check
        // would pass whichever order scale took.
        ASSERT_NE(run(true, c.newWidth, c.newHeight), run(false, c.newWidth, c.newHeight));
        Picture picture;
        // scale replaces the picture it gets, while the lambda and the later cases still need the
        // source as it was.
        copy_picture(&picture, &source);
        ASSERT_EQ(scale(&picture, c.newWidth, c.newHeight, kFilterLanczos), 1);
        EXPECT_EQ(bytes_of(picture), run(c.horizontalFirst, c.newWidth, c.newHeight))
            << c.newWidth << "x" << c.newHeight;
    }
}

TEST(Resize, UnfilteredChannelCountGivesAZeroPictureOfTheNewSize) {
    Picture picture = random_picture(5, 4, 2, 3);
    // Only the width changes. By the order rule (3 * 4 = 12 <= 4 * 5 = 20) the horizontal pass
    // comes first and filters nothing for 2 channels, and the vertical pass then copies those
    // zeros because the height stays.
    ASSERT_EQ(scale(&picture, 3, 4, kFilterBilinear), 1);
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 4);
    EXPECT_EQ(picture.channels, 2);
    EXPECT_EQ(bytes_of(picture), std::vector<uint8_t>(3 * 4 * 2, 0));
}

TEST(Resize, KindOutOfRangeResizesWithBox) {
    Picture picture = make_picture(4, 1, 1, {1, 2, 3, 4});
    // 7 is the first number past the last kind, and -1 below tries the other end. Both must give
    // the means of neighbouring pairs, as the box filter does.
    ASSERT_EQ(scale(&picture, 2, 1, 7), 1);
    EXPECT_EQ(bytes_of(picture), (std::vector<uint8_t>{2, 4}));
    Picture negative = make_picture(4, 1, 1, {1, 2, 3, 4});
    ASSERT_EQ(scale(&negative, 2, 1, -1), 1);
    EXPECT_EQ(bytes_of(negative), (std::vector<uint8_t>{2, 4}));
}

TEST(Resize, RefusedTargetsLeaveThePictureAlone) {
    struct Case {
        int newWidth, newHeight;
    };
    // Below 1, and a target whose byte count does not fit in 32 bits.
    const Case cases[] = {{0, 5}, {5, 0}, {-5, 5}, {5, -5}, {0, 0}, {65536, 65536}, {40000, 40000}};
    for (const Case &c : cases) {
        Picture picture = random_picture(6, 4, 3, 1);
        // Keeping the address as well as the bytes shows that the buffer was not replaced by an
        // equal copy.
        const uint8_t *pixels = picture.data.get();
        const std::vector<uint8_t> before = bytes_of(picture);
        EXPECT_EQ(scale(&picture, c.newWidth, c.newHeight, kFilterBicubic), 0)
            << c.newWidth << "x" << c.newHeight;
        // Unlike scale, these two return 1 for a refused target. A caller that must know whether
        // the resize took place has to look at the picture's size.
        EXPECT_EQ(ScalePicture(&picture, c.newWidth, c.newHeight, kFilterBicubic), 1);
        EXPECT_EQ(Convert(&picture, c.newWidth, c.newHeight, kFilterBicubic), 1);
        EXPECT_EQ(picture.data.get(), pixels);
        EXPECT_EQ(picture.width, 6);
        EXPECT_EQ(picture.height, 4);
        EXPECT_EQ(bytes_of(picture), before);
    }
}

TEST(Resize, PictureWithoutPixelsIsNotTouched) {
    Picture picture;
    // The sizes are set by hand and are valid, so the refusal can only come from the missing
    // pixels. Here all three entries return 0, unlike for a refused target.
    picture.width = 10;
    picture.height = 10;
    picture.channels = 3;
    EXPECT_EQ(scale(&picture, 5, 5, kFilterBox), 0);
    EXPECT_EQ(ScalePicture(&picture, 5, 5, kFilterBox), 0);
    EXPECT_EQ(Convert(&picture, 5, 5, kFilterBox), 0);
    EXPECT_EQ(picture.data, nullptr);
    EXPECT_EQ(picture.width, 10);
    EXPECT_EQ(picture.height, 10);
}

TEST(Resize, EntriesReportSuccess) {
    Picture picture = random_picture(8, 8, 3, 2);
    EXPECT_EQ(ScalePicture(&picture, 4, 2, kFilterSpline), 1);
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 2);
    // Continues from the 4x2 picture that the call before left behind, so it also covers resizing
    // a result again.
    EXPECT_EQ(Convert(&picture, 9, 9, kFilterSpline), 1);
    EXPECT_EQ(picture.width, 9);
    EXPECT_EQ(picture.height, 9);
}

TEST(Resize, VeryLongThinPictures) {
    struct Case {
        int width, height, newWidth, newHeight;
    };
    // Reducing 100000 rows to 50 makes each window span some 2000 rows or more, while the last
    // case needs one window for each of 100001 target rows. Only success and the new size are
    // checked, not the bytes.
    const Case cases[] = {{1, 100000, 1, 50},
                          {1, 100000, 3, 100},
                          {100000, 1, 50, 1},
                          {100000, 1, 100, 2},
                          {1, 100000, 2, 100001}};
    for (int kind : {kFilterBox, kFilterLanczos, kFilterBlackMan}) {
        for (const Case &c : cases) {
            Picture picture = random_picture(c.width, c.height, 3, 9);
            ASSERT_EQ(scale(&picture, c.newWidth, c.newHeight, kind), 1);
            EXPECT_EQ(picture.width, c.newWidth);
            EXPECT_EQ(picture.height, c.newHeight);
        }
    }
}

TEST(Resize, WeightsTableThatCannotBeAllocatedLeavesThePictureAlone) {
    if (under_address_sanitizer()) {
        GTEST_SKIP() << "the sanitizer's allocator aborts instead of failing the allocation";
    }
    // An unknown total is treated like a large one, because a table that was really granted would
    // make the resize succeed and the checks below fail.
    if (total_memory_gib() == 0 || total_memory_gib() > 100) {
        GTEST_SKIP() << "this machine might really grant a 120 GiB table";
    }
    // Widening one pixel to 2^31 - 1 needs a table of about 150 GiB, while the
    // target picture itself (2 GiB) would fit in 32 bits.
    Picture picture = make_picture(1, 1, 1, {42});
    const uint8_t *pixels = picture.data.get();
    // By the order rule the vertical pass comes first here (2147483647 > 1) and is a mere copy, so
    // the table is needed for the second pass. The picture keeps its pixels only if they are not
    // given up before that table exists.
    EXPECT_EQ(scale(&picture, 2147483647, 1, kFilterLanczos), 0);
    EXPECT_EQ(picture.data.get(), pixels);
    EXPECT_EQ(picture.width, 1);
    EXPECT_EQ(picture.data[0], 42);
}
