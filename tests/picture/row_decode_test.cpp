// SPDX-License-Identifier: GPL-3.0-or-later
// The row-streaming decode: over every file of the shared picture suites the
// rows handed to a sink are the whole decode's pixels byte for byte, and a
// decode that fails or a sink that gives up ends with no output.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/cost_estimate.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/loader.h"
#include "hostile_files.h"
#include "pixels/decode_limits.h"
#include "scale/picture_sink.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSuites = TESSARINE_TESTIMAGES;

// Every file of the suites but libpng's huge-chunk crashers: each costs a
// second in libpng's chunk reading before any row exists, and the loader's
// suite test already sees them fail.
std::vector<fs::path> suite_files() {
    std::vector<fs::path> files;
    if (!fs::exists(kSuites)) {
        return files;
    }
    for (const auto &entry : fs::recursive_directory_iterator(kSuites)) {
        if (entry.is_regular_file() && entry.path().filename().string().rfind("huge_", 0) != 0) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool same_picture(const Picture &a, const Picture &b) {
    const size_t bytes = size_t(a.width) * a.height * a.channels;
    return a.width == b.width && a.height == b.height && a.channels == b.channels &&
           (bytes == 0 || std::memcmp(a.data.get(), b.data.get(), bytes) == 0);
}

// A hint rule as fast thumbnails use it: a quarter of the full size.
const LoadHintRule kQuarterRule = [](int width, int height) {
    return LoadHint{width / 8, height / 8};
};

// Decodes `path` whole and as rows (with `rule` or none); the results and
// the pixels must agree.
void expect_rows_match_whole(const fs::path &path, const LoadHintRule *rule) {
    Picture whole;
    const int wholeResult = rule != nullptr ? load_picture_for_size(path.c_str(), &whole, *rule)
                                            : LoadDTPicture(path.c_str(), &whole);
    PictureSink sink;
    const int rowsResult = load_picture_rows(path.c_str(), sink, rule);
    Picture rows;
    const bool taken = sink.take_picture(&rows);
    ASSERT_EQ(rowsResult, wholeResult);
    ASSERT_EQ(taken, wholeResult == 0);
    if (taken) {
        EXPECT_TRUE(same_picture(rows, whole));
    }
}

TEST(RowDecode, EverySuitePictureGivesTheWholeDecodesRows) {
    const std::vector<fs::path> files = suite_files();
    if (files.empty()) {
        GTEST_SKIP() << "the shared picture suites are not at " << kSuites;
    }
    for (const fs::path &path : files) {
        SCOPED_TRACE(path.string());
        expect_rows_match_whole(path, nullptr);
        // Only JPEG decodes at a reduced size.
        std::ifstream in(path, std::ios::binary);
        if (in.get() == 0xFF && in.get() == 0xD8) {
            expect_rows_match_whole(path, &kQuarterRule);
        }
    }
}

// Records what the producer did to it; gives up after `acceptRows` rows.
class RecordingSink final : public RowSink {
  public:
    explicit RecordingSink(int acceptRows = 1 << 30) : acceptRows_(acceptRows) {}
    bool start(int width, int height, int) override {
        started = true;
        width_ = width;
        height_ = height;
        return true;
    }
    bool put_rows(const uint8_t *, size_t, int count) override {
        rows += count;
        largestCall = std::max(largestCall, count);
        return rows <= acceptRows_;
    }
    bool finish() override {
        finished = true;
        return rows == height_;
    }
    void abort() override { aborted = true; }
    int preferred_rows() const override { return 5; }

    bool started = false;
    bool finished = false;
    bool aborted = false;
    int rows = 0;
    int largestCall = 0;

  private:
    int acceptRows_;
    int width_ = 0;
    int height_ = 0;
};

// A baseline JPEG of width x height written by the program's own writer.
std::string write_test_jpeg(const fs::path &folder, int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = uint8_t(i * 7 % 251);
    }
    const std::string path = (folder / "picture.jpg").string();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(write_JPEG_file(rgb.data(), file, path.c_str(), 90, width, height), std::nullopt);
    std::fclose(file);
    return path;
}

// A non-interlaced 8-bit RGB PNG of width x height, stored without
// compression so that a cut keeps the rows before it.
std::string write_test_png(const fs::path &folder, int width, int height,
                           int interlace = PNG_INTERLACE_NONE) {
    const std::string path =
        (folder / (interlace == PNG_INTERLACE_NONE ? "picture.png" : "interlaced.png")).string();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 0);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass) {
        for (int y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), uint8_t(y));
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

class RowDecodeEnds : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("row_decode_" +
                   std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(RowDecodeEnds, RowsComeInTheSinksBlocksAndFinish) {
    const std::string path = write_test_jpeg(folder_, 40, 33);
    RecordingSink sink;
    EXPECT_EQ(load_picture_rows(path.c_str(), sink, nullptr), 0);
    EXPECT_TRUE(sink.finished);
    EXPECT_FALSE(sink.aborted);
    EXPECT_EQ(sink.rows, 33);
    EXPECT_LE(sink.largestCall, 16);
}

TEST_F(RowDecodeEnds, ASinkThatGivesUpEndsTheDecode) {
    const std::string path = write_test_jpeg(folder_, 40, 300);
    RecordingSink sink(20);
    EXPECT_EQ(load_picture_rows(path.c_str(), sink, nullptr), -1);
    EXPECT_FALSE(sink.finished);
    EXPECT_TRUE(sink.aborted);
    EXPECT_LT(sink.rows, 300);
}

TEST_F(RowDecodeEnds, NoPictureAbortsTheSinkWithoutStarting) {
    const std::string path = (folder_ / "text.jpg").string();
    std::ofstream(path) << "not a picture at all";
    RecordingSink sink;
    EXPECT_EQ(load_picture_rows(path.c_str(), sink, nullptr), -1);
    EXPECT_FALSE(sink.started);
    EXPECT_TRUE(sink.aborted);
    RecordingSink missing;
    EXPECT_EQ(load_picture_rows((folder_ / "none.jpg").c_str(), missing, nullptr), -1);
    EXPECT_TRUE(missing.aborted);
}

// A file cut in its pixel data: a format that fails there aborts the sink
// after some rows; one that fills the rest (JPEG) finishes as the whole
// decode succeeds. Either way the result is the whole decode's.
TEST_F(RowDecodeEnds, ACutFileEndsAsTheWholeDecodeDoes) {
    const std::string path = write_test_jpeg(folder_, 64, 256);
    const auto size = fs::file_size(path);
    fs::resize_file(path, size / 2);
    Picture whole;
    const int wholeResult = LoadDTPicture(path.c_str(), &whole);
    PictureSink sink;
    ASSERT_EQ(load_picture_rows(path.c_str(), sink, nullptr), wholeResult);
    Picture rows;
    ASSERT_EQ(sink.take_picture(&rows), wholeResult == 0);
    if (wholeResult == 0) {
        EXPECT_TRUE(same_picture(rows, whole));
    }
}

// A GIF frame off the screen's corner, larger or smaller than the screen:
// the rows streamed are the screen the whole decode paints.
TEST_F(RowDecodeEnds, GifFramesPlacedOnTheScreenAsWhole) {
    const struct {
        int screenWidth, screenHeight, frameWidth, frameHeight;
    } kCases[] = {{20, 12, 30, 15}, {40, 30, 10, 5}, {9, 9, 8, 8}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.screenWidth << "x" << c.screenHeight << " frame "
                                          << c.frameWidth << "x" << c.frameHeight);
        const fs::path path = folder_ / "frame.gif";
        std::ofstream(path, std::ios::binary)
            << gif_with_screen(c.screenWidth, c.screenHeight, c.frameWidth, c.frameHeight);
        expect_rows_match_whole(path, nullptr);
    }
}

// A PNG streams its rows as it reads them; cut in its pixel data it fails
// as the whole decode does, after rows were handed, and the sink is
// aborted, never finished.
TEST_F(RowDecodeEnds, ACutPngHandsRowsThenAborts) {
    const std::string path = write_test_png(folder_, 50, 200);
    fs::resize_file(path, fs::file_size(path) / 2);
    Picture whole;
    EXPECT_EQ(LoadDTPicture(path.c_str(), &whole), -1);
    RecordingSink sink;
    EXPECT_EQ(load_picture_rows(path.c_str(), sink, nullptr), -1);
    EXPECT_GT(sink.rows, 0);
    EXPECT_LT(sink.rows, 200);
    EXPECT_TRUE(sink.aborted);
    EXPECT_FALSE(sink.finished);
}

// The band path's estimate counts a picture that streams by a band of its
// rows and its outputs; one decoded whole (interlaced, turned) by its
// whole RGB picture besides.
TEST_F(RowDecodeEnds, RowsCostCountsTheWholePictureOnlyWhenItDoesNotStream) {
    constexpr uint64_t kOutputs = 5000;
    const OutputBytes outputs = [](uint64_t, uint64_t) { return kOutputs; };
    struct Case {
        std::string path;
        bool streams;
    };
    std::vector<Case> cases = {{write_test_jpeg(folder_, 600, 500), true},
                               {write_test_png(folder_, 600, 500), true},
                               {write_test_png(folder_, 600, 500, PNG_INTERLACE_ADAM7), false}};
    const fs::path turned = kSuites / "exif-orientation-examples/Landscape_6.jpg";
    if (fs::exists(turned)) {
        cases.push_back({turned.string(), false});
        cases.push_back({(kSuites / "exif-orientation-examples/Landscape_1.jpg").string(), true});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const PictureCost whole = estimate_picture_cost(c.path.c_str());
        const PictureCost rows = estimate_rows_cost(c.path.c_str(), outputs);
        ASSERT_TRUE(rows.known);
        EXPECT_EQ(rows.streams, c.streams);
        const uint64_t rgb = rows.width * rows.height * 3;
        EXPECT_GE(rows.bytes, kOutputs);
        if (c.streams) {
            EXPECT_LT(rows.bytes, whole.bytes - rgb);
        } else {
            EXPECT_GE(rows.bytes, rgb + kOutputs);
        }
    }
}

}  // namespace
