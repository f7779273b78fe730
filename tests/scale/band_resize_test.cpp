// SPDX-License-Identifier: GPL-3.0-or-later
// The band resizer against scale_into: the same bytes for every filter, both
// pass orders, copies and extreme ratios, however the rows are handed; a
// window of rows that stays the filter's, not the picture's; and the
// failure paths, which leave no output behind.
#include "scale/band_resize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "random_picture.h"
#include "row_feed.h"
#include "scale/filters.h"
#include "scale/kernel_variant.h"
#include "scale/pass_jobs.h"
#include "scale/picture_sink.h"
#include "scale/resize.h"
#include "scale/row_fan_out.h"

namespace {

bool same_bytes(const Picture &a, const Picture &b) {
    return a.data != nullptr && b.data != nullptr && a.width == b.width && a.height == b.height &&
           a.channels == b.channels &&
           std::memcmp(a.data.get(), b.data.get(),
                       picture_byte_count(a.width, a.height, a.channels)) == 0;
}

struct KernelChoice {
    const char *name;
    BandKernels kernels;
};

// The dispatched kernels and every variant this processor runs: scale_into
// uses the dispatched one, so a match also shows the variants agree on the
// blocks and re-indexed windows the resizer hands them.
std::vector<KernelChoice> kernel_choices() {
    std::vector<KernelChoice> list = {{"dispatched", BandKernels{}}};
    for (KernelVariant variant : available_kernel_variants()) {
        const PassKernels passes = pass_kernels_of(variant);
        list.push_back({kernel_variant_name(variant),
                        {passes.horizontal, passes.vertical, add_weighted_rows_of(variant)}});
    }
    return list;
}

// A sink that records what it is handed, and refuses rows past a limit.
struct RecordingSink : RowSink {
    int width = 0, height = 0, channels = 0;
    int rows = 0;
    int refuseAfter = -1;
    bool started = false, finished = false, aborted = false;

    bool start(int w, int h, int c) override {
        width = w;
        height = h;
        channels = c;
        started = true;
        return true;
    }
    bool put_rows(const uint8_t *, size_t, int count) override {
        rows += count;
        return refuseAfter < 0 || rows <= refuseAfter;
    }
    bool finish() override {
        finished = true;
        return true;
    }
    void abort() override { aborted = true; }
};

struct Shape {
    int width, height, channels, newWidth, newHeight;
};

std::string describe(const Shape &s, int kind) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + "x" +
           std::to_string(s.channels) + " to " + std::to_string(s.newWidth) + "x" +
           std::to_string(s.newHeight) + " filter " + std::to_string(kind);
}

}  // namespace

TEST(BandResizer, SameBytesAsScaleInto) {
    const Shape shapes[] = {
        {37, 1, 3, 1, 50},    // one row to one column
        {5000, 3, 3, 7, 2},   // very wide, both reduced
        {1, 1, 3, 3, 3},      // a single pixel enlarged
        {1, 40, 3, 1, 7},     // one column, heights only
        {40, 30, 3, 7, 5},    // horizontal first, both reduced
        {40, 30, 3, 90, 11},  // vertical first: wider, lower
        {30, 200, 1, 29, 3},  // vertical first, strong vertical reduction:
        {30, 200, 3, 29, 3},  // running sums rather than a window of rows
        {25, 301, 4, 24, 4}, {11, 120, 3, 11, 1},
        {40, 30, 3, 40, 9},   // equal widths: the horizontal pass copies
        {40, 30, 3, 13, 30},  // equal heights: the vertical pass copies
        {20, 30, 3, 45, 30},  // equal heights, vertical first
        {30, 40, 4, 30, 13},  // equal widths, vertical first
        {13, 50, 4, 13, 3},  {9, 9, 1, 2, 27},
        {17, 23, 3, 34, 46}, {2, 2, 3, 3, 3},  // BlackMan's halfway samples
        {64, 64, 4, 64, 64},                   // equal sizes: a copy
        {10, 10, 2, 5, 5},                     // two channels: the passes write zeros
        {10, 10, 2, 10, 10},                   // two channels, equal sizes: a copy
    };
    // One row at a time, uneven chunks from a padded buffer, the blocks the
    // resizer prefers, all at once.
    const struct {
        std::vector<int> chunks;
        size_t padding;
    } feeds[] = {{{1}, 0}, {{3, 1, 7, 2, 16, 9}, 5}, {{0}, 0}, {{1 << 30}, 0}};
    unsigned seed = 1;
    for (const Shape &shape : shapes) {
        const Picture source = random_picture(shape.width, shape.height, shape.channels, ++seed);
        for (int kind = 0; kind < 7; ++kind) {
            Picture expected;
            ASSERT_EQ(scale_into(&source, &expected, shape.newWidth, shape.newHeight, kind), 1);
            for (const KernelChoice &choice : kernel_choices()) {
                for (const auto &feed : feeds) {
                    SCOPED_TRACE(describe(shape, kind) + ", " + choice.name + " kernels, chunk " +
                                 std::to_string(feed.chunks.front()));
                    PictureSink collected;
                    BandResizer resizer(&collected, shape.newWidth, shape.newHeight, kind,
                                        choice.kernels);
                    ASSERT_TRUE(row_feed::feed(&resizer, source, feed.chunks, feed.padding));
                    Picture actual;
                    ASSERT_TRUE(collected.take_picture(&actual));
                    EXPECT_TRUE(same_bytes(actual, expected));
                }
            }
        }
    }
}

// The rows held at once stay within an output row's vertical window (plus
// the block the horizontal kernel takes with the last row), far below the
// picture's height.
TEST(BandResizer, HoldsOnlyTheFilterWindow) {
    const Shape shapes[] = {
        {40, 3000, 3, 10, 60},   // horizontal first: resized rows wait
        {30, 3000, 3, 29, 60},   // vertical first: source rows wait
        {16, 500, 1, 20, 1500},  // enlargement
    };
    for (const Shape &shape : shapes) {
        const Picture source = random_picture(shape.width, shape.height, shape.channels, 7);
        for (int kind = 0; kind < 7; ++kind) {
            SCOPED_TRACE(describe(shape, kind));
            CGenericFilter filter;
            start_CGenericFilter(&filter, kind);
            WeightsTable vertical;
            ASSERT_EQ(create_weights_table(&vertical, &filter, shape.newHeight, shape.height), 1);
            const int block = kHorizontalBufferLanes / shape.channels;
            PictureSink collected;
            BandResizer resizer(&collected, shape.newWidth, shape.newHeight, kind);
            ASSERT_TRUE(row_feed::feed(&resizer, source, {1}));
            EXPECT_GT(resizer.peak_rows_held(), 0);
            EXPECT_LE(resizer.peak_rows_held(), vertical.windowSize + block - 1);
            EXPECT_LT(resizer.peak_rows_held(), shape.height / 4);
            Picture expected;
            Picture actual;
            ASSERT_EQ(scale_into(&source, &expected, shape.newWidth, shape.newHeight, kind), 1);
            ASSERT_TRUE(collected.take_picture(&actual));
            EXPECT_TRUE(same_bytes(actual, expected));
        }
    }
    // A photo's thumbnail holds a small part of the photo, in either pass
    // order (the portrait's comes vertical first).
    for (const Shape &shape : {Shape{2000, 1500, 3, 50, 38}, Shape{1500, 2000, 3, 38, 50}}) {
        SCOPED_TRACE(describe(shape, kFilterLanczos));
        const Picture photo = random_picture(shape.width, shape.height, 3, 9);
        RecordingSink sink;
        BandResizer resizer(&sink, shape.newWidth, shape.newHeight, kFilterLanczos);
        ASSERT_TRUE(row_feed::feed(&resizer, photo, {16}));
        EXPECT_LT(resizer.bytes_held(), picture_byte_count(shape.width, shape.height, 3) / 10);
    }
}

// However the stream goes wrong, the output is aborted and never finished;
// the resizer then refuses more rows until it starts again.
TEST(BandResizer, FailuresLeaveNoOutput) {
    const Picture source = random_picture(30, 40, 3, 3);
    const struct {
        const char *what;
        int rowsHanded;
        bool callFinish;
        int refuseAfter;
        bool expectAborted;
    } cases[] = {
        {"abort mid-stream", 17, false, -1, true},
        {"too few rows", 39, true, -1, true},
        {"output refuses", 40, true, 1, true},
        {"all rows", 40, true, -1, false},
    };
    for (const Shape &shape : {Shape{30, 40, 3, 7, 5}, Shape{30, 40, 3, 29, 2},
                               Shape{30, 40, 3, 30, 40}, Shape{30, 40, 3, 30, 41}}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + describe(shape, 4));
            RecordingSink sink;
            sink.refuseAfter = c.refuseAfter;
            BandResizer resizer(&sink, shape.newWidth, shape.newHeight, kFilterLanczos);
            const bool fed = row_feed::feed(&resizer, source, {3}, 0, c.rowsHanded, c.callFinish);
            if (c.rowsHanded < source.height && !c.callFinish) {
                resizer.abort();
            }
            EXPECT_EQ(fed && c.callFinish, !c.expectAborted);
            EXPECT_TRUE(sink.started);
            EXPECT_EQ(sink.aborted, c.expectAborted);
            EXPECT_EQ(sink.finished, !c.expectAborted);
            EXPECT_FALSE(resizer.put_rows(source.data.get(), 90, 1));
        }
    }
}

TEST(BandResizer, RefusesBadSizesAndExtraRows) {
    const Picture source = random_picture(8, 4, 3, 5);
    for (const Shape &shape : {Shape{8, 4, 3, 0, 4}, Shape{8, 4, 3, 4, -1}, Shape{0, 4, 3, 4, 4},
                               Shape{8, 4, 0, 4, 4}, Shape{8, 4, 3, 70000, 70000}}) {
        SCOPED_TRACE(describe(shape, 0));
        RecordingSink sink;
        BandResizer resizer(&sink, shape.newWidth, shape.newHeight, 0);
        EXPECT_FALSE(resizer.start(shape.width, shape.height, shape.channels));
        EXPECT_FALSE(sink.started);
        EXPECT_FALSE(resizer.put_rows(source.data.get(), 24, 1));
        EXPECT_FALSE(resizer.finish());
    }
    // One row more than declared: refused, output aborted.
    RecordingSink sink;
    BandResizer resizer(&sink, 3, 2, 0);
    ASSERT_TRUE(resizer.start(8, 4, 3));
    EXPECT_TRUE(resizer.put_rows(source.data.get(), 24, 4));
    EXPECT_FALSE(resizer.put_rows(source.data.get(), 24, 1));
    EXPECT_TRUE(sink.aborted);
    EXPECT_FALSE(resizer.finish());
    EXPECT_FALSE(sink.finished);
    // After a failure the resizer takes a new picture from the start.
    PictureSink collected;
    BandResizer again(&collected, 3, 2, kFilterBicubic);
    ASSERT_TRUE(row_feed::feed(&again, source, {2}, 0, 3, false));
    again.abort();
    ASSERT_TRUE(row_feed::feed(&again, source, {1}));
    Picture expected;
    Picture actual;
    ASSERT_EQ(scale_into(&source, &expected, 3, 2, kFilterBicubic), 1);
    ASSERT_TRUE(collected.take_picture(&actual));
    EXPECT_TRUE(same_bytes(actual, expected));
}

// One decode feeding a thumbnail, a re-encoded picture and the whole
// picture at once; a branch that gives up stops no other.
TEST(RowFanOut, FeedsEveryBranch) {
    const Picture source = random_picture(120, 90, 3, 11);
    PictureSink thumbnail;
    PictureSink reencoded;
    PictureSink whole;
    RecordingSink refusing;
    refusing.refuseAfter = 10;
    BandResizer thumbnailResizer(&thumbnail, 50, 38, kFilterLanczos);
    BandResizer reencodeResizer(&reencoded, 100, 75, kFilterLanczos);
    BandResizer refusingResizer(&refusing, 60, 45, kFilterBox);
    RecordingSink neverStarted;
    BandResizer unstartable(&neverStarted, 0, 0, kFilterBox);
    RowFanOut fanOut(
        {&thumbnailResizer, nullptr, &reencodeResizer, &whole, &refusingResizer, &unstartable});
    ASSERT_TRUE(row_feed::feed(&fanOut, source, {4, 1, 0}));
    EXPECT_TRUE(refusing.aborted);
    const struct {
        PictureSink *sink;
        int width, height;
    } outputs[] = {{&thumbnail, 50, 38}, {&reencoded, 100, 75}, {&whole, 120, 90}};
    for (const auto &output : outputs) {
        Picture expected;
        Picture actual;
        ASSERT_EQ(scale_into(&source, &expected, output.width, output.height, kFilterLanczos), 1);
        ASSERT_TRUE(output.sink->take_picture(&actual));
        EXPECT_TRUE(same_bytes(actual, expected)) << output.width;
    }
    // An abort reaches every branch; once nobody listens, the fan-out says so.
    RecordingSink first;
    RecordingSink second;
    RowFanOut pair({&first, &second});
    ASSERT_TRUE(row_feed::feed(&pair, source, {5}, 0, 30, false));
    pair.abort();
    EXPECT_TRUE(first.aborted && second.aborted);
    first.refuseAfter = 0;
    second.refuseAfter = 0;
    RowFanOut deaf({&first, &second});
    EXPECT_FALSE(row_feed::feed(&deaf, source, {1}));
}

TEST(PictureSink, CollectsOnlyAWholePicture) {
    const Picture source = random_picture(7, 5, 4, 13);
    PictureSink sink;
    ASSERT_TRUE(row_feed::feed(&sink, source, {2}, 3));
    Picture collected = random_picture(2, 2, 3, 1);  // what it held is replaced
    ASSERT_TRUE(sink.take_picture(&collected));
    EXPECT_TRUE(same_bytes(collected, source));
    Picture again;
    EXPECT_FALSE(sink.take_picture(&again));  // taken once only
    // Short, long and aborted streams give nothing.
    EXPECT_FALSE(row_feed::feed(&sink, source, {2}, 0, 4, true));
    EXPECT_FALSE(sink.take_picture(&again));
    ASSERT_TRUE(sink.start(7, 5, 4));
    EXPECT_FALSE(sink.put_rows(source.data.get(), 28, 6));
    EXPECT_FALSE(sink.finish());
    ASSERT_TRUE(row_feed::feed(&sink, source, {5}, 0, 5, false));
    sink.abort();
    EXPECT_FALSE(sink.finish());
    EXPECT_FALSE(sink.take_picture(&again));
    EXPECT_EQ(again.data, nullptr);
}
