// SPDX-License-Identifier: GPL-3.0-or-later
// The worker with the program's own decoders, resize engine and JPEG
// writer: real thumbnails and pictures of real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gallery_test_support.h"

namespace fs = std::filesystem;
using gallery_test::read_text;

namespace {

// Fills the picture with a repeating ramp of 0 to 252. A row of 1000 pixels is 3000 bytes, not a
// multiple of 253, so each row starts 217 steps further on and the rows differ. Widening the width
// first keeps the whole product in size_t.
void write_png(const std::string &path, int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<unsigned char>(i % 253);
    }
    gallery_test::write_rgb_png(path, width, height, rgb);
}

// Width and height of the picture at `path`, or -1/-1.
std::pair<int, int> decoded_size(const std::string &path) {
    Picture picture;
    if (LoadDTPicture(path.c_str(), &picture) != 0) {
        return {-1, -1};
    }
    return {picture.width, picture.height};
}

// Looks at the content because outputs keep the source's name, .png included. Searching backwards
// from position 0 can match only at the start, which makes this a prefix test for the bytes that
// open a JPEG file.
bool is_jpeg(const std::string &path) {
    return read_text(path).rfind("\xff\xd8\xff", 0) == 0;
}

// A scratch album with one 1000 x 750 source. The constructor sets only the folders and the
// thumbnail width, so a test can change the other settings before it calls run().
struct RealAlbum {
    gallery_test::ScratchDir dir;
    GallerySettings settings;
    RealAlbum() {
        fs::create_directory(dir / "src");
        fs::create_directory(dir / "dst");
        write_png(dir / "src/photo.png", 1000, 750);
        settings.tSrcName = dir / "src";
        settings.tDstName = dir / "dst";
        settings.tScaleprv = ThumbnailScale::kSameWidth;
        settings.tPreviewWidth = 100;
    }
    void run() {
        FileList list = gallery_test::make_list(settings, {"photo.png"});
        GenerationState state;
        Generate(settings, list, state);
        EXPECT_EQ(state.errorString, nullptr);
    }
};

}  // namespace

// Leaves tJpeg at its default, under which the picture must arrive byte for byte. The thumbnail is
// 100 wide, and 100 / 1000 * 750 makes it 75 high.
TEST(RealPipeline, CopiedPictureAndAspectThumbnail) {
    RealAlbum album;
    // Probes the loader on the source itself: a failed decode gives -1, which is not 1000, and the
    // test is skipped instead of failing.
    if (decoded_size(album.dir / "src/photo.png").first != 1000) {
        GTEST_SKIP() << "the picture loader cannot read PNG files in this build";
    }
    album.run();
    EXPECT_EQ(read_text(album.dir / "dst/pic/photo.png"), read_text(album.dir / "src/photo.png"));
    EXPECT_TRUE(is_jpeg(album.dir / "dst/prev/photo.png"));
    EXPECT_EQ(decoded_size(album.dir / "dst/prev/photo.png"), std::make_pair(100, 75));
}

// The percentages apply to each side separately: 50% of 1000 is 500 and 10% of 750 is 75, so the
// picture is distorted on purpose. The thumbnail follows its own settings and stays 100 x 75.
TEST(RealPipeline, ReencodedPictureIsAJpegUnderItsOwnName) {
    RealAlbum album;
    if (decoded_size(album.dir / "src/photo.png").first != 1000) {
        GTEST_SKIP() << "the picture loader cannot read PNG files in this build";
    }
    album.settings.tJpeg = PictureFiles::kReencoded;
    album.settings.tScale = PictureScale::kPercent;
    album.settings.tWidth = 50;
    album.settings.tHeight = 10;
    album.run();
    EXPECT_TRUE(is_jpeg(album.dir / "dst/pic/photo.png"));
    EXPECT_EQ(decoded_size(album.dir / "dst/pic/photo.png"), std::make_pair(500, 75));
    EXPECT_EQ(decoded_size(album.dir / "dst/prev/photo.png"), std::make_pair(100, 75));
}
