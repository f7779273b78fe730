// SPDX-License-Identifier: GPL-3.0-or-later
// A generation of a thousand small pictures through the real decoders,
// resize and JPEG writer leaves no memory behind. The sanitizer build
// checks it on the spot with LeakSanitizer; every build checks the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gallery_test_support.h"
#include "hostile_tree.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

TEST(Leaks, AThousandPicturesLeaveNoMemoryBehind) {
    gallery_test::ScratchDir scratch;
    fs::create_directory(scratch / "src");
    fs::create_directory(scratch / "dst");
    const std::string &jpeg = hostile::small_jpeg_bytes();
    for (int i = 0; i < 1000; ++i) {
        std::ofstream(scratch / ("src/p" + std::to_string(i) + ".jpg"), std::ios::binary) << jpeg;
    }
    for (const int copy : {1, 0}) {
        GallerySettings settings = hostile::settings_for(scratch / "src", scratch / "dst");
        settings.tJpeg = copy == 1 ? PictureFiles::kAsLoaded : PictureFiles::kReencoded;
        settings.tScale = PictureScale::kPercent;  // re-encoded at 50 %
        settings.scaleMode = ResizeFilter::kLanczos;
        FileList list = hostile::list_of_directory(settings);
        ASSERT_EQ(list.filesInDir, 1000);
        const hostile::RunResult run = hostile::run_worker(settings, list);
        EXPECT_EQ(run.error, nullptr);
        EXPECT_EQ(run.finished, 1000);
        EXPECT_TRUE(hostile::decodes(scratch / "dst/prev/p999.jpg"));
    }
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks (above)";
#endif
}

}  // namespace
