// SPDX-License-Identifier: GPL-3.0-or-later
// Fast thumbnails: the reduced decode each thumbnail size allows, the same
// thumbnail sizes as exact ones with nearly the same pixels, and the
// pictures that always come from the full decode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "codecs/jpeg/jpeg_writer.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> smooth_pattern(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char *p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(x * 255 / width);
            p[1] = static_cast<unsigned char>(y * 255 / height);
            p[2] = static_cast<unsigned char>(128 + 100 * std::sin((x + y) / 40.0));
        }
    }
    return rgb;
}

void write_png(const std::string &path, int width, int height) {
    const std::vector<unsigned char> rgb = smooth_pattern(width, height);
    gallery_test::write_rgb_png(path, width, height, rgb);
}

// What the decodes of one run were: how often a reduced decode was allowed
// (a hint rule given) and the size the rows of the last decode of any kind
// came in.
struct DecodeLog {
    static inline int sizedLoads = 0;
    static inline int plainLoads = 0;
    static inline int width = 0;
    static inline int height = 0;

    // Hands the rows on to the worker's sink, noting their size.
    class NotingSink final : public RowSink {
      public:
        explicit NotingSink(RowSink &next) : next_(next) {}
        bool start(int w, int h, int channels) override {
            width = w;
            height = h;
            return next_.start(w, h, channels);
        }
        bool put_rows(const uint8_t *rows, size_t stride, int count) override {
            return next_.put_rows(rows, stride, count);
        }
        bool finish() override { return next_.finish(); }
        void abort() override { next_.abort(); }
        int preferred_rows() const override { return next_.preferred_rows(); }

      private:
        RowSink &next_;
    };

    static int rows(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
        ++(rule != nullptr ? sizedLoads : plainLoads);
        NotingSink noting(sink);
        return load_open_picture_rows(source, path, noting, rule);
    }
};

Picture load(const std::string &path) {
    Picture picture;
    EXPECT_EQ(LoadDTPicture(path.c_str(), &picture), 0) << path;
    return picture;
}

// Mean absolute difference of two pictures of the same size.
double mean_difference(const Picture &a, const Picture &b) {
    const size_t bytes = static_cast<size_t>(a.width) * a.height * 3;
    double sum = 0;
    for (size_t i = 0; i < bytes; ++i) {
        sum += std::abs(static_cast<int>(a.data[i]) - static_cast<int>(b.data[i]));
    }
    return sum / static_cast<double>(bytes);
}

struct ThumbnailRun {
    gallery_test::ScratchDir &dir;
    GallerySettings settings;
    // Generates `source` into dst-<label> and returns the thumbnail path.
    std::string generate(const std::string &source, const std::string &label) {
        settings.tSrcName = dir / "src";
        settings.tDstName = dir / ("dst-" + label);
        fs::create_directory(settings.tDstName);
        FileList list = gallery_test::make_list(settings, {source});
        GenerationState state;
        PicturePipeline pipeline;
        pipeline.loadRows = DecodeLog::rows;
        DecodeLog::sizedLoads = DecodeLog::plainLoads = 0;
        Generate(settings, list, state, pipeline);
        EXPECT_EQ(state.errorString, nullptr);
        return settings.tDstName + "/prev/" + source;
    }
};

}  // namespace

TEST(FastThumbnails, StrongestReductionThatKeepsTwiceTheThumbnail) {
    gallery_test::ScratchDir dir;
    fs::create_directory(dir / "src");
    const std::vector<unsigned char> rgb = smooth_pattern(800, 600);
    ASSERT_EQ(write_JPEG_file(rgb.data(), (dir / "src/photo.jpg").c_str(), 90, 800, 600),
              std::nullopt);
    struct Case {
        const char *what;
        ThumbnailScale scaleMode;
        int width, height;
        int decodedWidth, decodedHeight;
    };
    // Each mode's thumbnail from the full 800 x 600, and the decode it allows.
    const Case cases[] = {
        {"40 x 30 pixels: 1/8", ThumbnailScale::kPixels, 40, 30, 100, 75},
        {"50 x 50 pixels: 1/8 is too low, 1/4", ThumbnailScale::kPixels, 50, 50, 200, 150},
        {"10 percent, 80 x 60: 1/4", ThumbnailScale::kPercent, 10, 10, 200, 150},
        {"width 300 with aspect, 300 x 225: no reduction", ThumbnailScale::kSameWidth, 300, 10, 800,
         600},
        {"height 100 with aspect, 133 x 100: 1/2", ThumbnailScale::kSameHeight, 10, 100, 400, 300},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string label = std::to_string(++number);
        ThumbnailRun run{dir, {}};
        run.settings.tScaleprv = c.scaleMode;
        run.settings.tPreviewWidth = c.width;
        run.settings.tPreviewHeight = c.height;
        run.settings.scaleMode = ResizeFilter::kLanczos;
        const Picture exact = load(run.generate("photo.jpg", "exact" + label));
        EXPECT_EQ(DecodeLog::plainLoads, 1);
        EXPECT_EQ(DecodeLog::width, 800);
        run.settings.fastThumbnails = true;
        const std::string fastPath = run.generate("photo.jpg", "fast" + label);
        EXPECT_EQ(DecodeLog::sizedLoads, 1);
        EXPECT_EQ(DecodeLog::width, c.decodedWidth);
        EXPECT_EQ(DecodeLog::height, c.decodedHeight);
        const Picture fast = load(fastPath);
        ASSERT_EQ(fast.width, exact.width);
        ASSERT_EQ(fast.height, exact.height);
        EXPECT_LT(mean_difference(fast, exact), 3.0);
        // The picture itself is still the source's bytes.
        EXPECT_EQ(gallery_test::read_text(run.settings.tDstName + "/pic/photo.jpg"),
                  gallery_test::read_text(dir / "src/photo.jpg"));
    }
}

TEST(FastThumbnails, FullDecodeForReencodedPicturesAndOtherFormats) {
    gallery_test::ScratchDir dir;
    fs::create_directory(dir / "src");
    const std::vector<unsigned char> rgb = smooth_pattern(800, 600);
    ASSERT_EQ(write_JPEG_file(rgb.data(), (dir / "src/photo.jpg").c_str(), 90, 800, 600),
              std::nullopt);
    write_png(dir / "src/drawing.png", 800, 600);
    ThumbnailRun run{dir, {}};
    run.settings.fastThumbnails = true;
    run.settings.tScaleprv = ThumbnailScale::kSameWidth;
    run.settings.tPreviewWidth = 40;

    // A PNG is decoded whole; its thumbnail is as exact as without the option.
    const std::string png = run.generate("drawing.png", "png");
    EXPECT_EQ(DecodeLog::width, 800);
    EXPECT_EQ(load(png).height, 30);

    // A re-encoded picture needs every pixel: the full decode, the exact
    // thumbnail, the re-encoded picture at its full size.
    run.settings.tJpeg = PictureFiles::kReencoded;
    const std::string thumbnail = run.generate("photo.jpg", "reencoded");
    EXPECT_EQ(DecodeLog::sizedLoads, 0);
    EXPECT_EQ(DecodeLog::width, 800);
    run.settings.fastThumbnails = false;
    const std::string exact = run.generate("photo.jpg", "reencoded-exact");
    EXPECT_EQ(gallery_test::read_text(thumbnail), gallery_test::read_text(exact));
    EXPECT_EQ(load(dir / "dst-reencoded/pic/photo.jpg").width, 800);
}
