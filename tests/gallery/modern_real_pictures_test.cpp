// SPDX-License-Identifier: GPL-3.0-or-later
// The modern style with the program's own decoders and writer: which real
// files get a web version, upright thumbnails, and the sizes the pages give.
#include <gif_lib.h>
#include <tiffio.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codecs/picture_metadata.h"
#include "gallery_test_support.h"
#include "metadata_fixtures.h"
#include "styles/modern/modern_names.h"

namespace fs = std::filesystem;
using gallery_test::read_text;

namespace {

// Fills width * height * 3 bytes, three per pixel with no row padding, which is the layout the
// TIFF, PNG and JPEG writers below take. Byte i is i * 7 % 251: 0, 7, 14 and so on up to 245 at i
// = 35, then 1 at i = 36. Because 251 is prime, the pattern repeats only after 251 bytes, so
// neighbouring rows and pixels differ and the result is the same on every run.
std::vector<unsigned char> ramp(int width, int height) {
    // The cast comes first so that the whole product is computed in size_t, not in int.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<unsigned char>(i * 7 % 251);
    }
    return rgb;
}

// Must return void, because ASSERT_NE leaves the function with a plain return. That ends this
// helper only: the calling test goes on, and a missing file shows up in its later checks.
void write_tiff(const std::string &path, int width, int height) {
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    // TIFFSetField is variadic, so the compiler converts nothing: width and height must be cast to
    // the 32-bit type the library reads for these tags.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One strip holds the whole picture, and the loop below fills it row by row from the top.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
    std::vector<unsigned char> rgb = ramp(width, height);
    for (int y = 0; y < height; ++y) {
        // Row y starts at byte y * width * 3; for the 20 x 20 picture, row 1 starts at byte 60.
        TIFFWriteScanline(tif, rgb.data() + static_cast<size_t>(y) * width * 3,
                          static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tif);
}

// A GIF of width x height with `frames` frames.
void write_gif(const std::string &path, int width, int height, int frames) {
    int error = 0;
    GifFileType *gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    GifColorType colors[2] = {{0, 0, 0}, {250, 250, 250}};
    // A GIF colour map needs a power of two as its size; two entries are enough for the one-bit
    // pixels written below.
    ColorMapObject *map = GifMakeMapObject(2, colors);
    // The version goes out with the header, so it has to be set before EGifPutScreenDesc writes
    // that.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 1, 0, map);
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int frame = 0; frame < frames; ++frame) {
        // Each frame covers the full screen and has no colour map of its own (nullptr), so it uses
        // the global one. Its rows must follow at once, exactly height of them.
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // A one-pixel checkerboard. Adding the frame number swaps the two colours from one
                // frame to the next, so a second frame really differs from the first.
                row[static_cast<size_t>(x)] = static_cast<GifPixelType>((x + y + frame) % 2);
            }
            EGifPutLine(gif, row.data(), width);
        }
    }
    EGifCloseFile(gif, &error);
    // giflib copied the map when the screen was described, so this one still belongs to the
    // function and is freed here.
    GifFreeMapObject(map);
}

// Decodes the file with the program's own loader instead of trusting a header. Any loader failure
// gives -1 x -1, whether the file is missing or unreadable; the tables below use that pair to say
// that an output must not exist.
std::pair<int, int> decoded_size(const std::string &path) {
    Picture picture;
    if (LoadDTPicture(path.c_str(), &picture) != 0) {
        return {-1, -1};
    }
    return {picture.width, picture.height};
}

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// One run over six kinds of source, then a table of expected sizes. With a thumbnail box of 16 and
// a picture box of 24, large.png (64 x 32) shrinks to 16 x 8 and 24 x 12. small.png (20 x 10) fits
// the picture box and is shown itself. scan.dat fits too, but as a TIFF it still gets a web
// version, at its own 20 x 20. moving.gif exceeds the box yet has none, since a still JPEG would
// lose its second frame.
TEST(ModernRealPictures, AWebVersionOnlyWhereBrowsersNeedOne) {
    gallery_test::ScratchDir dir;
    fs::create_directory(dir / "src");
    fs::create_directory(dir / "dst");
    GallerySettings settings;
    settings.pageStyle = PageStyle::kModern;
    settings.tSrcName = dir / "src";
    settings.tDstName = dir / "dst";
    settings.modernThumbnailBox = 16;
    settings.modernPictureBox = 24;
    gallery_test::write_rgb_png(dir / "src/large.png", 64, 32, ramp(64, 32));
    gallery_test::write_rgb_png(dir / "src/small.png", 20, 10, ramp(20, 10));
    write_tiff(dir / "src/scan.dat", 20, 20);  // a TIFF by its content, whatever its name
    write_gif(dir / "src/still.gif", 40, 40, 1);
    write_gif(dir / "src/moving.gif", 40, 40, 2);
    const std::string orientation =
        std::string(TESSARINE_TESTIMAGES) + "/exif-orientation-examples/Landscape_6.jpg";
    // The sample picture may be absent. The flag then keeps it out of the list and the table loop,
    // and the other five cases still run.
    const bool turned = fs::exists(orientation);
    std::vector<std::string> names = {"large.png", "small.png", "scan.dat", "still.gif",
                                      "moving.gif"};
    if (turned) {
        fs::copy_file(orientation, dir / "src/turned.jpg");
        names.push_back("turned.jpg");
    }
    FileList list = gallery_test::make_list(settings, names);
    GenerationState state;
    state.pages = 1;
    Generate(settings, list, state);
    ASSERT_EQ(state.errorString, nullptr);
    EXPECT_EQ(state.counts.picturesWritten, static_cast<int>(names.size()));
    const struct {
        const char *name;
        std::pair<int, int> thumbnail;
        std::pair<int, int> thumbnail2x;  // -1: none
        std::pair<int, int> webVersion;   // -1: none
        const char *shown;
    } cases[] = {
        {"large.png", {16, 8}, {32, 16}, {24, 12}, "large.png.web.jpg"},
        {"small.png", {16, 8}, {-1, -1}, {-1, -1}, "small.png"},
        {"scan.dat", {16, 16}, {-1, -1}, {20, 20}, "scan.dat.web.jpg"},
        {"still.gif", {16, 16}, {32, 32}, {24, 24}, "still.gif.web.jpg"},
        {"moving.gif", {16, 16}, {32, 32}, {-1, -1}, "moving.gif"},
        {"turned.jpg", {16, 11}, {32, 22}, {24, 16}, "turned.web.jpg"},
    };
    for (const auto &c : cases) {
        if (std::string(c.name) == "turned.jpg" && !turned) {
            continue;
        }
        const ModernFileNames files = modern_file_names(c.name);
        const std::string prev = dir / "dst/prev/";
        const std::string pic = dir / "dst/pic/";
        EXPECT_EQ(decoded_size(prev + files.thumbnail), c.thumbnail) << c.name;
        // The double size is exactly twice the thumbnail, so 16 x 11 gives 32 x 22. It is expected
        // only where the source is large enough: 40 x 40 has one, 20 x 20 does not reach 32.
        EXPECT_EQ(decoded_size(prev + files.thumbnail2x), c.thumbnail2x) << c.name;
        EXPECT_EQ(decoded_size(pic + files.webVersion), c.webVersion) << c.name;
        EXPECT_EQ(read_text(pic + c.name), read_text(dir / (std::string("src/") + c.name)))
            << "copied as it is: " << c.name;
        const std::string page = read_text(pic + c.name + ".html");
        // The closing quote is part of the search, so "large.png" alone would not pass for
        // "large.png.web.jpg".
        EXPECT_TRUE(contains(page, std::string("<img src=\"") + c.shown + "\"")) << c.name;
    }
    // GTEST_SKIP returns from the test, so it stands last, after the other cases have been
    // checked.
    if (!turned) {
        GTEST_SKIP() << "no " << orientation << ": the EXIF orientation case skipped";
    }
}

namespace {

// Built from a pair of iterators, the string keeps zero bytes, which a C string would end at.
void write_bytes(const std::string &path, const Bytes &bytes) {
    gallery_test::write_text(path, std::string(bytes.begin(), bytes.end()));
}

// A big-endian EXIF block with a camera, a date taken and an exposure.
Bytes camera_exif() {
    // Each entry is tag, type, count, value. Text counts include the closing zero: "Canon" is 6,
    // the date 20. The model holds < and > so that the page has to escape them, and 28/10 has to
    // come out as f/2.8.
    return big_endian_exif({{0x010F, 2, 6, be_ascii("Canon")},
                            {0x0110, 2, 9, be_ascii("EOS R<5>")},
                            {0x0112, 3, 1, be_short(1)}},
                           {{0x9003, 2, 20, be_ascii("2024:05:01 12:30:00")},
                            {0x829A, 5, 1, be_rational(1, 250)},
                            {0x829D, 5, 1, be_rational(28, 10)}});
}

}  // namespace

// Each source carries different metadata, and both its thumbnail and its web version are read
// back. Only a whole RGB profile may be carried over; a gray or a cut one is dropped, and damaged
// EXIF gives no facts line but does not stop the picture.
TEST(ModernRealPictures, ThumbnailsAndWebVersionsKeepAnRgbProfileAndPagesShowTheFacts) {
    gallery_test::ScratchDir dir;
    fs::create_directory(dir / "src");
    fs::create_directory(dir / "dst");
    GallerySettings settings;
    settings.pageStyle = PageStyle::kModern;
    settings.tSrcName = dir / "src";
    settings.tDstName = dir / "dst";
    // Boxes smaller than the pictures (16 x 8 and 4 x 4): every picture
    // gets a web version.
    settings.modernThumbnailBox = 2;
    settings.modernPictureBox = 3;
    // The colour space is a four-character signature, hence the space after RGB. In rgb.jpg this
    // profile is split over two markers, so it must be joined again to compare equal.
    const Bytes rgb = icc_profile("RGB ", 400);
    Bytes cut = rgb;
    cut.resize(300);  // a profile that cannot be read whole
    Bytes broken = camera_exif();
    broken.resize(20);
    const struct {
        const char *name;
        Bytes bytes;
        bool keepsProfile;
        const char *facts;  // "" for no facts line
    } cases[] = {
        {"rgb.jpg",
         jpeg_with_markers(
             {exif_marker(camera_exif()), icc_markers(rgb, 2)[0], icc_markers(rgb, 2)[1]}),
         true,
         "<p class=\"facts\">2024-05-01 12:30:00 \u00b7 Canon EOS R&lt;5&gt; \u00b7 1/250 s, "
         "f/2.8</p>"},
        {"gray.jpg", jpeg_with_markers(icc_markers(icc_profile("GRAY", 400), 1)), false, ""},
        {"cut.jpg", jpeg_with_markers(icc_markers(cut, 1)), false, ""},
        {"broken-exif.jpg", jpeg_with_markers({exif_marker(broken)}), false, ""},
        {"rgb.png", png_with_metadata(rgb, {}), true, ""},
    };
    std::vector<std::string> names;
    for (const auto &c : cases) {
        write_bytes(dir / (std::string("src/") + c.name), c.bytes);
        names.push_back(c.name);
    }
    FileList list = gallery_test::make_list(settings, names);
    GenerationState state;
    Generate(settings, list, state);
    ASSERT_EQ(state.errorString, nullptr);
    EXPECT_EQ(state.counts.picturesWritten, static_cast<int>(names.size()));
    for (const auto &c : cases) {
        const ModernFileNames files = modern_file_names(c.name);
        for (const std::string &output :
             {dir / ("dst/prev/" + files.thumbnail), dir / ("dst/pic/" + files.webVersion)}) {
            // Metadata of a file that does not decode would prove nothing, so the test stops here;
            // the failed size of -1 is not above 0.
            ASSERT_EQ(decoded_size(output).first > 0, true) << output;
            const PictureMetadata written = read_picture_metadata(output);
            EXPECT_EQ(written.iccProfile, c.keepsProfile ? rgb : Bytes()) << output;
            EXPECT_TRUE(written.exif.empty()) << "no EXIF, so no second turn: " << output;
        }
        const std::string page = read_text(dir / (std::string("dst/pic/") + c.name + ".html"));
        // An empty string is found in every page, so a case without facts has to check that the
        // element itself is absent.
        if (c.facts[0] == '\0') {
            EXPECT_FALSE(contains(page, "class=\"facts\"")) << c.name;
        } else {
            EXPECT_TRUE(contains(page, c.facts)) << c.name << "\n" << page;
        }
    }
}

// Runs the same 1000 x 500 photo with fast thumbnails off and on. Sizes must agree in both runs,
// while the pixels of the web version must differ, which shows that the setting takes effect.
TEST(ModernRealPictures, FastThumbnailsDecodeAReducedJpegButKeepEverySize) {
    gallery_test::ScratchDir dir;
    fs::create_directory(dir / "src");
    const int width = 1000;
    const int height = 500;
    const std::vector<unsigned char> pixels = ramp(width, height);
    ASSERT_EQ(write_JPEG_file(pixels.data(), (dir / "src/photo.jpg").c_str(), 90, width, height),
              std::nullopt);
    std::string webVersions[2];
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        // Each run has its own folder, so neither can find or overwrite the other's files.
        const std::string destination = dir / (fast ? "fast" : "exact");
        fs::create_directory(destination);
        GallerySettings settings;
        settings.pageStyle = PageStyle::kModern;
        settings.tSrcName = dir / "src";
        settings.tDstName = destination;
        settings.modernThumbnailBox = 16;
        settings.modernPictureBox = 64;
        settings.fastThumbnails = fast;
        FileList list = gallery_test::make_list(settings, {"photo.jpg"});
        GenerationState state;
        Generate(settings, list, state);
        ASSERT_EQ(state.errorString, nullptr);
        EXPECT_EQ(decoded_size(destination + "/prev/photo.jpg"), std::make_pair(16, 8));
        EXPECT_EQ(decoded_size(destination + "/prev/photo.2x.jpg"), std::make_pair(32, 16));
        EXPECT_EQ(decoded_size(destination + "/pic/photo.web.jpg"), std::make_pair(64, 32));
        // The page must give the size of the source, not that of the reduced decode.
        EXPECT_TRUE(contains(read_text(destination + "/pic/photo.jpg.html"),
                             "Original</a> 1000 \u00d7 500"));
        // The bool serves as index: 0 holds the exact run, 1 the fast one, for the comparison
        // after the loop.
        webVersions[fast] = read_text(destination + "/pic/photo.web.jpg");
    }
    // (The 16 x 8 box averages of the two decodes happen to be equal.)
    EXPECT_NE(webVersions[0], webVersions[1]) << "the fast outputs come from a reduced decode";
}
