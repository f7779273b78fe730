// SPDX-License-Identifier: GPL-3.0-or-later
// The worker calls the pipeline's own steps for each kind of picture, so a
// test that replaces a step runs the path the program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gallery_test_support.h"
#include "picture/jpeg_writer.h"

namespace fs = std::filesystem;

namespace {

// Counts the calls of the two thumbnail steps, each doing the real work.
struct StepLog {
    static inline int resizes = 0;
    static inline int scalesInto = 0;
    static int resize(Picture *picture, int width, int height, int kind) {
        ++resizes;
        return Convert(picture, width, height, kind);
    }
    static int scale(const Picture *source, Picture *destination, int width, int height, int kind) {
        ++scalesInto;
        return scale_into(source, destination, width, height, kind);
    }
};

}  // namespace

TEST(PipelineSteps, EachKindOfPictureMakesItsThumbnailThroughItsOwnStep) {
    gallery_test::ScratchDir dir;
    fs::create_directory(dir / "src");
    const std::vector<unsigned char> rgb(64 * 48 * 3, 90);
    ASSERT_EQ(write_JPEG_file(rgb.data(), (dir / "src/photo.jpg").c_str(), 90, 64, 48), 0);
    struct Case {
        const char *what;
        PictureFiles tJpeg;
        int resizes, scalesInto;
    };
    const Case cases[] = {
        {"copied: the decoded pixels resized in place", PictureFiles::kAsLoaded, 1, 0},
        {"re-encoded: resized from the whole picture, kept for the picture",
         PictureFiles::kReencoded, 0, 1},
    };
    for (const Case &c : cases) {
        GallerySettings settings;
        settings.tJpeg = c.tJpeg;
        settings.tSrcName = dir / "src";
        settings.tDstName = dir / ("dst-" + std::to_string(choice_number(c.tJpeg)));
        fs::create_directory(settings.tDstName);
        FileList list = gallery_test::make_list(settings, {"photo.jpg"});
        GenerationState state;
        PicturePipeline pipeline;
        pipeline.resizeThumbnail = StepLog::resize;
        pipeline.scaleInto = StepLog::scale;
        StepLog::resizes = StepLog::scalesInto = 0;
        Generate(settings, list, state, pipeline);
        EXPECT_EQ(state.errorString, nullptr) << c.what;
        EXPECT_EQ(StepLog::resizes, c.resizes) << c.what;
        EXPECT_EQ(StepLog::scalesInto, c.scalesInto) << c.what;
        EXPECT_TRUE(fs::exists(settings.tDstName + "/prev/photo.jpg")) << c.what;
    }
}
