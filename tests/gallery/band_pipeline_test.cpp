// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's band path (the outputs resized from the rows while they are
// decoded) against the whole picture decoded, resized and written here:
// both hold the same bytes, for every filter, thumbnail and picture size
// mode and picture format.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_writer.h"
#include "gallery/work/picture_work.h"
#include "gallery_test_support.h"
#include "scale/resize.h"
#include "settings/picture_sizes.h"

namespace fs = std::filesystem;
using gallery_test::read_text;

namespace {

// The folder comes from a macro set by the build and need not exist: SetUp then falls back to the
// two pictures it makes itself.
const fs::path kSuites = TESSARINE_TESTIMAGES;

// Pictures of the shared suites that take each decoder's other paths: an
// EXIF turn, progressive and CMYK JPEG, interlaced and palette PNG,
// interlaced GIF, TIFF, WebP.
const char *const kSuitePictures[] = {
    "exif-orientation-examples/Landscape_6.jpg",
    "libjpeg-turbo-testimages/testimgint.jpg",
    "jpeg-decoder-tests/reftest/images/mozilla/jpg-cmyk-1.jpg",
    "pngsuite/basi2c08.png",
    "pngsuite/basn3p08.png",
    "giflib/pic/treescap.gif",
    "giflib/pic/treescap-interlaced.gif",
    "libtiff-test-images/32bpp-None.tiff",
    "libtiff-test-images/minisblack-1c-16b.tiff",
    "libwebp-test-data/alpha_filter_1.webp",
};

// Packed RGB bytes that are the same on each run. Neighbouring bytes lie 31 apart modulo 256, and
// the i / 97 term keeps the rows from simply repeating every 256 bytes: byte 97 is (3007 + 1) %
// 256 = 192.
std::vector<unsigned char> pattern(int width, int height) {
    // The cast comes first so that the whole product is computed in size_t; 211 by 157 gives 99381
    // bytes.
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<unsigned char>((i * 31 + i / 97) % 256);
    }
    return rgb;
}

// Every file under `folder`, by its path inside it, with its bytes.
std::map<std::string, std::string> files_under(const fs::path &folder) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // The key is relative to `folder`, so files from different roots can be matched by
            // name, and the map's sorting removes the directory's own iteration order.
            files[fs::relative(entry.path(), folder).string()] = read_text(entry.path());
        }
    }
    return files;
}

// One way of sizing the outputs.
struct SizeCase {
    // Cast to ThumbnailScale or PictureScale, depending on the table the entry stands in. In the
    // percent modes, width and height both carry the percentage instead of pixels.
    int mode;
    int width;
    int height;
};

// Thumbnail: pixels, percent, width, height. Picture: none, pixels,
// percent (one enlarging), width, height.
const SizeCase kThumbnailSizes[] = {{0, 37, 23}, {1, 23, 23}, {2, 50, 0}, {3, 0, 40}};
const SizeCase kPictureSizes[] = {{0, 0, 0},     {1, 120, 90}, {2, 60, 60},
                                  {2, 130, 130}, {3, 130, 0},  {4, 0, 70}};

// Fills a scratch folder with source pictures, then produces each gallery output twice: run() goes
// through Generate, whole() goes step by step through the decode and resize functions. Both return
// maps with the same keys, so expect_same_both_ways() can compare them file by file.
class BandPipeline : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(dir_ / "src");
        // Neither side is a multiple of 8 (211 = 26 * 8 + 3, 157 = 19 * 8 + 5), so the JPEG ends
        // in partly filled blocks on both edges.
        const std::vector<unsigned char> rgb = pattern(211, 157);
        ASSERT_EQ(write_JPEG_file(rgb.data(), (dir_ / "src/made.jpg").c_str(), 90, 211, 157),
                  std::nullopt);
        gallery_test::write_rgb_png(dir_ / "src/made.png", 203, 149, pattern(203, 149));
        // Set before the early return below, so the made pictures are compared even without the
        // suites.
        names_ = {"made.jpg", "made.png"};
        if (!fs::exists(kSuites)) {
            std::cout << "the shared picture suites are not at " << kSuites
                      << ": only pictures made here are compared\n";
            return;
        }
        for (const char *picture : kSuitePictures) {
            const fs::path from = kSuites / picture;
            if (fs::exists(from)) {
                // Numbered by the pictures taken so far, starting at 2 after the two made ones, so
                // equal base names cannot clash. A suite picture that is absent leaves no gap. The
                // extension is kept.
                const std::string name = std::to_string(names_.size()) + from.extension().string();
                fs::copy_file(from, dir_ / ("src/" + name));
                // copy_file carries the permissions over, so copies from a read-only suite would
                // be read-only too.
                fs::permissions(dir_ / ("src/" + name), fs::perms::owner_all,
                                fs::perm_options::add);
                names_.push_back(name);
            }
        }
    }

    // The gallery's picture files, the thumbnails by name and the pictures
    // as "pic/<name>" (without the picture pages beside them).
    std::map<std::string, std::string> run(GallerySettings settings, const std::string &dst) {
        // The tests call this many times with the same `dst`; a file left from earlier settings
        // could otherwise stand in for one that was not written now.
        fs::remove_all(dir_ / dst);
        fs::create_directory(dir_ / dst);
        settings.tSrcName = dir_ / "src";
        settings.tDstName = dir_ / dst;
        FileList list = gallery_test::make_list(settings, names_);
        GenerationState state;
        Generate(settings, list, state, PicturePipeline{});
        EXPECT_EQ(state.errorString, nullptr);
        EXPECT_EQ(state.counts.unwrittenOutputs, 0);
        std::map<std::string, std::string> files = files_under(dir_.path() / dst / "prev");
        for (auto &[name, bytes] : files_under(dir_.path() / dst / "pic")) {
            if (!name.ends_with(".html")) {  // the picture pages
                // The prefix keeps a picture apart from its thumbnail, which has the same file
                // name in "prev".
                files["pic/" + name] = std::move(bytes);
            }
        }
        return files;
    }

    // `picture` written as the gallery writes a JPEG.
    std::string jpeg_bytes(const GallerySettings &settings, const Picture &picture) {
        // One path, overwritten on each call and read back at once. It lies outside "src" and the
        // output folder, so neither way of making the files picks it up.
        const fs::path path = dir_ / "reference.jpg";
        EXPECT_EQ(write_JPEG_file(picture.data.get(), path.c_str(),
                                  effective_jpeg_quality(settings), picture.width, picture.height),
                  std::nullopt);
        return read_text(path);
    }

    // The same files made from the whole picture: decoded whole (reduced
    // by the thumbnail with fast thumbnails and a copied picture), the
    // thumbnail resized from it, the re-encoded picture resized in place.
    std::map<std::string, std::string> whole(const GallerySettings &settings) {
        std::map<std::string, std::string> files;
        const int kind = filter_kind(settings.scaleMode);
        const bool copied = settings.tJpeg == PictureFiles::kAsLoaded;
        for (const std::string &name : names_) {
            const std::string path = (dir_.path() / "src" / name).string();
            Picture loaded;
            // Stays negative unless the size callback below runs, which tells the two ways of
            // loading apart afterwards.
            PictureSize full{-1, -1};
            if (settings.fastThumbnails && copied) {
                EXPECT_EQ(load_picture_for_size(path.c_str(), &loaded,
                                                [&](int width, int height) {
                                                    // Kept because the loaded picture may be smaller
                                                    // than the file's. A 23 percent thumbnail of a 211
                                                    // wide picture is about 48 wide; taken from a
                                                    // half-size decode it would be about 24.
                                                    full = PictureSize{width, height};
                                                    const PictureSize thumbnail =
                                                        thumbnail_size(settings, width, height);
                                                    return LoadHint{std::max(0, thumbnail.width),
                                                                    std::max(0, thumbnail.height)};
                                                }),
                          0)
                    << name;
            } else {
                EXPECT_EQ(LoadDTPicture(path.c_str(), &loaded), 0) << name;
            }
            if (full.width < 0) {
                full = PictureSize{loaded.width, loaded.height};
            }
            const PictureSize size = thumbnail_size(settings, full.width, full.height);
            Picture thumb;
            if (copied) {
                thumb = std::move(loaded);
                Convert(&thumb, size.width, size.height, kind);
                // A copied picture must equal its source file byte for byte, whatever its format.
                files["pic/" + name] = read_text(path);
            } else {
                // A result of 0 leaves the thumbnail to be a plain copy of the loaded pixels. This
                // has to come before ScalePicture, which changes `loaded` in place.
                if (scale_into(&loaded, &thumb, size.width, size.height, kind) == 0) {
                    copy_picture(&thumb, &loaded);
                }
                // No value means the picture keeps its loaded size. That is the full size here,
                // since the reduced decode is used only for copied pictures.
                if (const auto scaled = picture_size(settings, loaded.width, loaded.height)) {
                    ScalePicture(&loaded, scaled->width, scaled->height, kind);
                }
                files["pic/" + name] = jpeg_bytes(settings, loaded);
            }
            // The key keeps the source's extension, so "made.png" also stands for JPEG bytes.
            files[name] = jpeg_bytes(settings, thumb);
        }
        return files;
    }

    void expect_same_both_ways(const GallerySettings &settings) {
        const auto reference = whole(settings);
        const auto banded = run(settings, "banded");
        EXPECT_GE(reference.size(), names_.size());
        // Equal counts, together with each reference name being found below, rule out extra files
        // in the banded output.
        EXPECT_EQ(reference.size(), banded.size());
        for (const auto &[name, bytes] : reference) {
            const auto other = banded.find(name);
            // A missing file ends only this comparison; the calling test goes on with its next
            // settings.
            ASSERT_NE(other, banded.end()) << name;
            // Compared as a bool so that a mismatch does not print whole binary files.
            EXPECT_TRUE(other->second == bytes) << name << " differs";
        }
    }

    gallery_test::ScratchDir dir_;
    // Shared by both ways: run() builds its file list from it and whole() loops over it.
    std::vector<std::string> names_;
};

// Seven filters, four thumbnail sizes and fast thumbnails off and on: 56 comparisons over the full
// set of pictures.
TEST_F(BandPipeline, CopiedPicturesThumbnailsAsWhole) {
    for (int filter = 0; filter <= 6; ++filter) {
        for (const SizeCase &thumbnail : kThumbnailSizes) {
            for (const bool fast : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "filter " << filter << " thumbnail mode "
                                                  << thumbnail.mode << " fast " << fast);
                GallerySettings settings;
                settings.scaleMode = static_cast<ResizeFilter>(filter);
                settings.tScaleprv = static_cast<ThumbnailScale>(thumbnail.mode);
                settings.tPreviewWidth = thumbnail.width;
                settings.tPreviewHeight = thumbnail.height;
                settings.fastThumbnails = fast;
                expect_same_both_ways(settings);
            }
        }
    }
}

TEST_F(BandPipeline, ReencodedPicturesAsWhole) {
    for (int filter = 0; filter <= 6; ++filter) {
        for (const SizeCase &picture : kPictureSizes) {
            SCOPED_TRACE(::testing::Message()
                         << "filter " << filter << " picture mode " << picture.mode);
            // Rotates the thumbnail size instead of nesting another loop: filter 3 with picture
            // mode 2 takes entry 5 % 4 = 1, the percent one. Seven consecutive filters bring each
            // picture mode together with all four entries.
            const SizeCase &thumbnail = kThumbnailSizes[(filter + picture.mode) % 4];
            GallerySettings settings;
            settings.scaleMode = static_cast<ResizeFilter>(filter);
            settings.tScaleprv = static_cast<ThumbnailScale>(thumbnail.mode);
            settings.tPreviewWidth = thumbnail.width;
            settings.tPreviewHeight = thumbnail.height;
            // Sends whole() down its branch that resizes and writes the picture anew.
            settings.tJpeg = PictureFiles::kReencoded;
            settings.tScale = static_cast<PictureScale>(picture.mode);
            settings.tWidth = picture.width;
            settings.tHeight = picture.height;
            expect_same_both_ways(settings);
        }
    }
}

}  // namespace
