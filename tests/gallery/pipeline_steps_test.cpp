// SPDX-License-Identifier: GPL-3.0-or-later
// The worker calls the pipeline's own steps for each kind of picture, so a
// test that replaces a step (the decoder, a writer, the copy) runs the path
// the program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "codecs/jpeg/jpeg_writer.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;

namespace {

// Counts the calls of each step, each doing the real work.
struct StepLog {
    // Static because the steps are static functions with no object to count in. The totals
    // therefore outlive a run and have to be cleared before the next one.
    static inline int decodes = 0;
    static inline int writes = 0;
    static inline int copies = 0;
    // Counts before forwarding, so a decode that fails is counted as well; the result goes back
    // unchanged and the worker reacts as it would to the real step.
    static int rows(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
        ++decodes;
        return load_open_picture_rows(source, path, sink, rule);
    }
    // An empty optional means the file was written, as the comparison with nullopt in the test's
    // setup shows.
    static std::optional<Failure> write(const unsigned char *data, std::FILE *file,
                                        const char *path, int quality, int width, int height) {
        ++writes;
        return write_JPEG_file(data, file, path, quality, width, height);
    }
    static std::optional<CopyRefusal> copy(int source, const char *path, int target) {
        ++copies;
        return CopyFile(source, path, target);
    }
};

}  // namespace

// Both cases make the same two outputs, a thumbnail and a picture, so writes and copies add up to
// 2 in each row. A single decode must serve both outputs even when the picture is re-encoded.
TEST(PipelineSteps, EachKindOfPictureIsDecodedOnceAndWrittenThroughThePipelinesSteps) {
    gallery_test::ScratchDir dir;
    fs::create_directory(dir / "src");
    // Three bytes a pixel, 9216 in all, every one 90: a flat grey picture. The 90 in the next call
    // is the JPEG quality and unrelated.
    const std::vector<unsigned char> rgb(64 * 48 * 3, 90);
    ASSERT_EQ(write_JPEG_file(rgb.data(), (dir / "src/photo.jpg").c_str(), 90, 64, 48),
              std::nullopt);
    struct Case {
        const char *what;
        PictureFiles tJpeg;
        int writes, copies;
    };
    const Case cases[] = {
        {"copied: the thumbnail written, the picture copied", PictureFiles::kAsLoaded, 1, 1},
        {"re-encoded: the thumbnail and the picture written from the one decode",
         PictureFiles::kReencoded, 2, 0},
    };
    for (const Case &c : cases) {
        GallerySettings settings;
        settings.tJpeg = c.tJpeg;
        settings.tSrcName = dir / "src";
        // Each case gets its own destination, named by its choice number. With a shared one, the
        // files of the first case would satisfy the existence checks of the second.
        settings.tDstName = dir / ("dst-" + std::to_string(choice_number(c.tJpeg)));
        fs::create_directory(settings.tDstName);
        FileList list = gallery_test::make_list(settings, {"photo.jpg"});
        GenerationState state;
        PicturePipeline pipeline;
        pipeline.loadRows = StepLog::rows;
        pipeline.writeJpeg = StepLog::write;
        pipeline.copyFile = StepLog::copy;
        // Cleared just before the run; otherwise the second case would see 2 decodes, its own and
        // the one left from the first.
        StepLog::decodes = StepLog::writes = StepLog::copies = 0;
        Generate(settings, list, state, pipeline);
        EXPECT_EQ(state.errorString, nullptr) << c.what;
        EXPECT_EQ(StepLog::decodes, 1) << c.what;
        EXPECT_EQ(StepLog::writes, c.writes) << c.what;
        EXPECT_EQ(StepLog::copies, c.copies) << c.what;
        EXPECT_TRUE(fs::exists(settings.tDstName + "/prev/photo.jpg")) << c.what;
        EXPECT_TRUE(fs::exists(settings.tDstName + "/pic/photo.jpg")) << c.what;
    }
}
