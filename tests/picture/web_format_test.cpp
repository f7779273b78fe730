// SPDX-License-Identifier: GPL-3.0-or-later
// Which files browsers show and which are animations, judged by content.
#include <fcntl.h>
#include <gif_lib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/web_format.h"
#include "hostile_files.h"

namespace fs = std::filesystem;

namespace {

// giflib's output callback. It must return the number of bytes taken, since giflib treats any
// other count as a write error.
int append_gif_bytes(GifFileType *gif, const GifByteType *bytes, int length) {
    // UserData is the string whose address was given to EGifOpen, so that string has to outlive
    // the encoder.
    static_cast<std::string *>(gif->UserData)
        ->append(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
    return length;
}

// A GIF of `frames` frames of 4 x 4, each behind a graphics control block
// as animations have them.
std::string gif_of_frames(int frames) {
    std::string bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, append_gif_bytes, &error);
    GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject *map = GifMakeMapObject(2, colors);
    // The version goes into the header that EGifPutScreenDesc writes, so it has to be set first.
    // True selects GIF89a, the version that defines graphics control blocks.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 4, 4, 1, 0, map);
    // The delay is little-endian in hundredths of a second, so 10, 0 means 0.1 s. The flags byte
    // is 0, so the last byte names no transparent colour.
    const GifByteType control[4] = {0, 10, 0, 0};
    std::vector<GifPixelType> row(4, 1);
    for (int frame = 0; frame < frames; ++frame) {
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        // With no colour map of its own, the frame uses the screen's two colours; index 1 in each
        // row is white.
        EGifPutImageDesc(gif, 0, 0, 4, 4, false, nullptr);
        for (int y = 0; y < 4; ++y) {
            EGifPutLine(gif, row.data(), 4);
        }
    }
    // Closing appends the trailer byte, so the string is a complete GIF only from here on. The
    // colour map is still the caller's to free, as giflib keeps its own copy.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

std::string small_png() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_RGB;
    // 2 x 2 pixels of 3 bytes; the row stride of 0 passed below means rows without padding.
    const unsigned char pixels[12] = {};
    png_alloc_size_t size = 0;
    // Without a buffer, libpng only works out the size. The second call then writes into a string
    // of exactly that length.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr);
    return bytes;
}

// An ftyp box of `major` with `compatible` brands, as HEIF files start.
std::string ftyp_head(const std::string &major, const std::vector<std::string> &compatible) {
    // The first four bytes hold the box size, filled in once the brands are known. The four zeros
    // after the major brand are the minor version.
    std::string box(4, '\0');
    box += "ftyp" + major + std::string(4, '\0');
    for (const std::string &brand : compatible) {
        box += brand;
    }
    // The size is big-endian and only its lowest byte is set, so a box must stay below 256 bytes.
    // One with two compatible brands has 16 + 8 = 24.
    box[3] = static_cast<char>(box.size());
    return box;
}

WebFormat format_of_bytes(const std::string &bytes) {
    char name[] = "/tmp/web_format_XXXXXX";
    // mkstemp replaces the X's in place, so the name is a writable array. The file is unlinked
    // while still open and its data lives until the descriptor is closed, so nothing is left in
    // /tmp.
    const int fd = ::mkstemp(name);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::unlink(name);
    // After the write the offset stands at the end of the data, so the check cannot rely on
    // reading from the current position.
    const WebFormat format = web_format_of(fd, bytes.size());
    ::close(fd);
    return format;
}

}  // namespace

TEST(WebFormat, MadeFilesByTheirContent) {
    // The cut GIF ends inside its second image descriptor: 19 bytes of header, screen and colours,
    // about 25 for the first frame and 8 for the second control block come before it. A control
    // block alone must not count as a second frame.
    const struct {
        const char *what;
        std::string bytes;
        // TIFF and HEIC are the cases that set decodable and shown apart: the program reads them,
        // browsers are taken not to.
        bool decodable, shown, animated;
    } cases[] = {
        {"png", small_png(), true, true, false},
        {"one-frame gif", gif_of_frames(1), true, true, false},
        {"gif of a frame off its screen", gif_with_screen(8, 8, 2, 2), true, true, false},
        {"two-frame gif", gif_of_frames(2), true, true, true},
        {"gif cut after its first frame", gif_of_frames(2).substr(0, 60), true, true, false},
        {"still webp", still_webp(8, 4), true, true, false},
        {"animated webp", animated_webp(8, 8, 4, 4, 0, 0), true, true, true},
        {"tiff", tall_tile_tiff(8, 8, 16, 16), true, false, false},
        {"heic brands", ftyp_head("heic", {"mif1", "heic"}) + std::string(32, '\0'), true, false,
         false},
        {"avif brand", ftyp_head("avif", {"mif1", "miaf"}) + std::string(32, '\0'), true, true,
         false},
        {"avif among compatibles", ftyp_head("mif1", {"mif1", "avif"}) + std::string(32, '\0'),
         true, true, false},
        {"text", "not a picture at all", false, false, false},
        {"empty", "", false, false, false},
    };
    for (const auto &c : cases) {
        const WebFormat format = format_of_bytes(c.bytes);
        EXPECT_EQ(format.decodable, c.decodable) << c.what;
        EXPECT_EQ(format.shownByBrowsers, c.shown) << c.what;
        EXPECT_EQ(format.animated, c.animated) << c.what;
    }
}

TEST(WebFormat, RealFilesOfTheSuites) {
    const fs::path suites = TESSARINE_TESTIMAGES;
    const struct {
        const char *path;
        bool shown, animated;
    } cases[] = {
        {"giflib/pic/fire.gif", true, true},
        {"giflib/pic/porsche.gif", true, false},
        {"libheif/examples/example.heic", false, false},
        {"libavif-test-data/abc_color_irot_alpha_irot.avif", true, false},
        {"exif-orientation-examples/Landscape_6.jpg", true, false},
    };
    int found = 0;
    for (const auto &c : cases) {
        const fs::path path = suites / c.path;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A missing file is passed over, so a partly installed set of suites still checks what it
        // has.
        if (fd < 0) {
            continue;
        }
        ++found;
        struct stat info {};
        ::fstat(fd, &info);
        // The offset is compared around the call because a caller may go on to read from the same
        // descriptor.
        const off_t before = ::lseek(fd, 0, SEEK_CUR);
        const WebFormat format = web_format_of(fd, static_cast<uint64_t>(info.st_size));
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), before) << "the offset stays";
        ::close(fd);
        EXPECT_TRUE(format.decodable) << c.path;
        EXPECT_EQ(format.shownByBrowsers, c.shown) << c.path;
        EXPECT_EQ(format.animated, c.animated) << c.path;
    }
    // The test counts as skipped only when none of the files could be opened.
    if (found == 0) {
        GTEST_SKIP() << "picture suites not found at " << suites << ": cases skipped";
    }
}
