// SPDX-License-Identifier: GPL-3.0-or-later
// The loader on fixtures made here: files that are no pictures, size limits,
// the record's states, the palette and 16-bit rules, EXIF turns and the
// reduced-size hint.
#include "codecs/loader.h"

#include "file/report.h"
#include "loader_references.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;

class LoaderFixtures : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // In the temporary folder, which an ordinary user's run (as root's
        // twin, scripts/run-unprivileged.sh) can write as well.
        folder_ =
            fs::temp_directory_path() / ("tessarine-loader-" + std::to_string(::getpid())) / name;
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_.parent_path()); }
    std::string at(const std::string &name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

void write_bytes(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PngSpec {
    int width, height, color_type, bit_depth;
    std::vector<uint8_t> packed_rows;  // height rows of raw PNG samples
    std::vector<png_color> palette;
};

void write_png(const std::string &path, const PngSpec &fixture) {
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bit_depth, fixture.color_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!fixture.palette.empty()) {
        png_set_PLTE(png, info, fixture.palette.data(), int(fixture.palette.size()));
    }
    png_write_info(png, info);
    const size_t row_bytes = fixture.packed_rows.size() / size_t(fixture.height);
    for (int y = 0; y < fixture.height; ++y) {
        png_write_row(png, fixture.packed_rows.data() + size_t(y) * row_bytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// A JPEG of `rgb` (quality 95), with an EXIF block when orientation != 1.
void write_jpeg(const std::string &path, int width, int height, const std::vector<uint8_t> &rgb,
                int orientation = 1) {
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (orientation != 1) {
        // "Exif\0\0", big-endian TIFF header, one IFD entry: Orientation SHORT.
        const uint8_t exif[] = {
            'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
            8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, uint8_t(orientation),
            0,   0,   0,   0,    0,    0};
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif, sizeof exif);
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t *>(&rgb[size_t(cinfo.next_scanline) * width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

// A picture whose left half is red and right half blue, top dark, bottom light.
std::vector<uint8_t> quadrants(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t *p = &rgb[(size_t(y) * width + x) * 3];
            const uint8_t light = y < height / 2 ? 40 : 220;
            p[0] = x < width / 2 ? 255 : light;
            p[1] = light;
            p[2] = x < width / 2 ? light : 255;
        }
    }
    return rgb;
}

const uint8_t *pixel(const Picture &picture, int x, int y) {
    return &picture.data[(size_t(y) * picture.width + x) * 3];
}

}  // namespace

TEST_F(LoaderFixtures, FilesThatAreNoPicturesAreRefused) {
    write_bytes(at("photo.jpg"), "This is a text file, not a picture.\n");
    write_bytes(at("empty.png"), "");
    write_bytes(at("short.png"), "\x89PNG");
    std::string truncated_png;
    {
        PngSpec fixture{64, 64, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(64 * 64 * 3, 7), {}};
        write_png(at("whole.png"), fixture);
        truncated_png = read_bytes(at("whole.png"));
        truncated_png.resize(truncated_png.size() / 2);
        write_bytes(at("truncated.png"), truncated_png);
    }
    fs::create_directory(at("folder.jpg"));
    ASSERT_EQ(::mkfifo(at("pipe.jpg").c_str(), 0600), 0);
    write_bytes(at("locked.png"), read_bytes(at("whole.png")));
    ::chmod(at("locked.png").c_str(), 0);
    const bool root = ::geteuid() == 0;

    for (const char *name : {"photo.jpg", "empty.png", "short.png", "truncated.png", "folder.jpg",
                             "pipe.jpg", "missing.jpg", "locked.png"}) {
        if (root && std::string(name) == "locked.png") {
            continue;  // root reads any file
        }
        SCOPED_TRACE(name);
        Picture picture;
        ASSERT_NE(new_picture(&picture, 4, 4, 3), nullptr);
        // A FIFO without a writer would block a reader forever: this returns.
        EXPECT_EQ(LoadDTPicture(at(name).c_str(), &picture), -1);
        EXPECT_EQ(picture.data, nullptr);
        EXPECT_EQ(picture.width, -1);
        EXPECT_EQ(picture.height, -1);
    }
    Picture picture;
    EXPECT_EQ(LoadDTPicture(at("whole.png").c_str(), &picture), 0);
}

TEST_F(LoaderFixtures, CannotOpenLeavesNoChannelsAndHeaderFailurePrintsOnStdout) {
    ReportCapture capture;
    Picture picture;
    ASSERT_NE(new_picture(&picture, 2, 2, 3), nullptr);
    EXPECT_EQ(LoadDTPicture(at("missing.png").c_str(), &picture), -1);
    EXPECT_EQ(capture.take_stdout(), "");
    EXPECT_EQ(picture.channels, 0);

    // A PNG signature followed by a broken IHDR: the header cannot be read.
    write_bytes(at("badheader.png"),
                std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + std::string(17, '\xFF'));
    EXPECT_EQ(LoadDTPicture(at("badheader.png").c_str(), &picture), -1);
    EXPECT_EQ(capture.take_stdout(), "Error in datatype\n");
    EXPECT_EQ(picture.data, nullptr);
    EXPECT_EQ(picture.width, -1);
}

TEST_F(LoaderFixtures, SizesAtTheLimitsDecodeAndLargerHeadersAreRefused) {
    ReportCapture capture;
    struct Case {
        int width, height;
        bool loads;
    };
    // 65535 x 65535 x 3 bytes does not fit in 32 bits; 65536 is beyond 16 bits.
    const Case cases[] = {{65535, 1, true},  {1, 65535, true},  {65535, 65535, false},
                          {65536, 1, false}, {1, 70000, false}, {4000, 4000, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The rows beyond the first are missing: a small file whose header
        // claims the size. Only the refusal before any allocation matters
        // for the large ones; the small ones are written whole.
        const bool whole = uint64_t(c.width) * c.height <= 65535;
        PngSpec fixture{c.width,
                        whole ? c.height : 1,
                        PNG_COLOR_TYPE_GRAY,
                        8,
                        std::vector<uint8_t>(size_t(c.width) * (whole ? c.height : 1), 200),
                        {}};
        if (c.width > 65535 || c.height > 65535) {
            fixture.width = 1, fixture.height = 1, fixture.packed_rows.assign(1, 200);
        }
        write_png(at("size.png"), fixture);
        std::string bytes = read_bytes(at("size.png"));
        // Put the claimed size into IHDR (its CRC is then wrong; libpng would
        // refuse that, so the CRC is fixed too).
        auto put32 = [&](size_t at, uint32_t value) {
            for (int i = 0; i < 4; ++i) {
                bytes[at + i] = char(value >> (24 - 8 * i));
            }
        };
        put32(16, uint32_t(c.width));
        put32(20, uint32_t(c.height));
        put32(29, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(&bytes[12]), 17)));
        write_bytes(at("size.png"), bytes);

        Picture picture;
        const int result = LoadDTPicture(at("size.png").c_str(), &picture);
        const std::string out = capture.take_stdout();
        if (c.loads && whole) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(picture.width, c.width);
            EXPECT_EQ(picture.height, c.height);
            EXPECT_EQ(pixel(picture, c.width - 1, c.height - 1)[2], 200);
        } else if (c.loads) {
            // An honest header over missing rows: allowed size, broken data.
            EXPECT_EQ(result, -1);
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(out, "Error in datatype\n");
        }
        EXPECT_EQ(result == 0, picture.data != nullptr);
    }
}

TEST_F(LoaderFixtures, PalettePensBeyondTheColorsAreBlackAndSixteenBitsTakeTheTopByte) {
    // 4-bit palette of two colours; the row uses pens 0, 1, 2 and 15.
    PngSpec palette{4, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x01, 0x2F}, {{10, 20, 30}, {200, 150, 100}}};
    write_png(at("palette.png"), palette);
    Picture picture;
    ASSERT_EQ(LoadDTPicture(at("palette.png").c_str(), &picture), 0);
    const uint8_t expected[] = {10, 20, 30, 200, 150, 100, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(picture.data.get(), picture.data.get() + 12),
              std::vector<uint8_t>(expected, expected + 12));

    // 16-bit RGB: 0x12FF must become 0x12 (no rounding up to 0x13).
    PngSpec deep{1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0xFF, 0x80, 0x80, 0xFE, 0x01}, {}};
    write_png(at("deep.png"), deep);
    ASSERT_EQ(LoadDTPicture(at("deep.png").c_str(), &picture), 0);
    EXPECT_EQ(pixel(picture, 0, 0)[0], 0x12);
    EXPECT_EQ(pixel(picture, 0, 0)[1], 0x80);
    EXPECT_EQ(pixel(picture, 0, 0)[2], 0xFE);

    // 2-bit grey 0..3 expands to 0, 85, 170, 255.
    PngSpec grey{4, 1, PNG_COLOR_TYPE_GRAY, 2, {0x1B}, {}};
    write_png(at("grey.png"), grey);
    ASSERT_EQ(LoadDTPicture(at("grey.png").c_str(), &picture), 0);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(pixel(picture, x, 0)[1], 85 * x) << x;
    }
}

TEST_F(LoaderFixtures, OrientationAndReducedSizeHint) {
    const int width = 800, height = 600;
    const std::vector<uint8_t> rgb = quadrants(width, height);
    write_jpeg(at("plain.jpg"), width, height, rgb);
    write_jpeg(at("turned.jpg"), width, height, rgb, 6);

    struct Case {
        const char *name;
        LoadHint hint;
        int width, height;
    };
    const Case cases[] = {
        {"plain.jpg", {0, 0}, 800, 600},      // a zero hint: the strongest scale
        {"plain.jpg", {100, 75}, 200, 150},   // 1/4 keeps twice the hint
        {"plain.jpg", {101, 75}, 400, 300},   // 1/4 would fall short in width
        {"plain.jpg", {400, 300}, 800, 600},  // no reduction keeps twice the hint
        {"turned.jpg", {75, 100}, 150, 200},  // the hint is for the upright picture
        {"turned.jpg", {100, 75}, 300, 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " hint " + std::to_string(c.hint.min_width));
        Picture picture;
        ASSERT_EQ(LoadDTPicture(at(c.name).c_str(), &picture, c.hint), 0);
        if (c.hint.min_width == 0) {
            EXPECT_EQ(picture.width, 100);  // 1/8 of 800
            continue;
        }
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
    }

    // Without a hint the full size; the turned one stands upright: stored
    // red-left becomes red-top after a quarter turn clockwise.
    Picture plain, turned;
    ASSERT_EQ(LoadDTPicture(at("plain.jpg").c_str(), &plain), 0);
    ASSERT_EQ(LoadDTPicture(at("turned.jpg").c_str(), &turned), 0);
    EXPECT_EQ(plain.width, 800);
    ASSERT_EQ(turned.width, 600);
    ASSERT_EQ(turned.height, 800);
    EXPECT_GT(pixel(turned, 150, 10)[0], 240);   // top: the stored left, red
    EXPECT_GT(pixel(turned, 450, 790)[2], 240);  // bottom: the stored right, blue
    EXPECT_LT(pixel(turned, 590, 200)[1], 80);   // right: the stored top, dark
    EXPECT_GT(pixel(turned, 10, 200)[1], 180);   // left: the stored bottom, light
}

TEST_F(LoaderFixtures, MemoryEntryMatchesTheFileEntry) {
    write_jpeg(at("a.jpg"), 64, 48, quadrants(64, 48));
    const std::string bytes = read_bytes(at("a.jpg"));
    Picture from_file, from_memory;
    ASSERT_EQ(LoadDTPicture(at("a.jpg").c_str(), &from_file), 0);
    ASSERT_EQ(load_picture_from_memory(reinterpret_cast<const uint8_t *>(bytes.data()),
                                       bytes.size(), "a.jpg", &from_memory, nullptr),
              0);
    ASSERT_EQ(from_memory.width, 64);
    EXPECT_EQ(0, std::memcmp(from_file.data.get(), from_memory.data.get(), 64 * 48 * 3));
}

TEST_F(LoaderFixtures, JpegHeadersThatLieAboutTheSize) {
    ReportCapture capture;
    write_jpeg(at("small.jpg"), 64, 48, quadrants(64, 48));
    const std::string bytes = read_bytes(at("small.jpg"));
    // The baseline frame header: FFC0, length, precision, height, width.
    const size_t sof = bytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    struct Case {
        int width, height;
        bool header_allowed;
    };
    const Case cases[] = {{65535, 65535, false}, {40000, 40000, false}, {2000, 1500, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string lying = bytes;
        lying[sof + 5] = char(c.height >> 8), lying[sof + 6] = char(c.height & 0xFF);
        lying[sof + 7] = char(c.width >> 8), lying[sof + 8] = char(c.width & 0xFF);
        write_bytes(at("lying.jpg"), lying);
        const LoadHint small{10, 10};
        for (const LoadHint *hint : {static_cast<const LoadHint *>(nullptr), &small}) {
            Picture picture;
            const int result = hint == nullptr
                                   ? LoadDTPicture(at("lying.jpg").c_str(), &picture)
                                   : LoadDTPicture(at("lying.jpg").c_str(), &picture, *hint);
            const std::string out = capture.take_stdout();
            if (!c.header_allowed) {
                // Refused from the header even when a 1/8 decode would fit.
                EXPECT_EQ(result, -1);
                EXPECT_EQ(out, "Error in datatype\n");
            } else if (result == 0) {
                // libjpeg pads the missing rows and says so: a decode.
                EXPECT_EQ(picture.width, hint == nullptr ? c.width : c.width / 8);
            } else {
                EXPECT_EQ(result, -1);
            }
        }
    }
}

TEST_F(LoaderFixtures, TiffOrientationTagTurnsThePictureUpright) {
    // A 3 x 2 picture of distinct pixels, stored with each orientation.
    RgbImage stored;
    stored.width = 3, stored.height = 2;
    for (int i = 0; i < 6; ++i) {
        stored.rgb.insert(stored.rgb.end(), {uint8_t(i * 40), uint8_t(200 - i * 30), 7});
    }
    for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        TIFF *tif = TIFFOpen(at("turned.tif").c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(stored.width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(stored.height));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
        for (int y = 0; y < stored.height; ++y) {
            TIFFWriteScanline(tif, &stored.rgb[size_t(y) * stored.width * 3], uint32_t(y), 0);
        }
        TIFFClose(tif);
        const RgbImage expected = turned_upright(stored, orientation);
        Picture picture;
        ASSERT_EQ(LoadDTPicture(at("turned.tif").c_str(), &picture), 0);
        ASSERT_EQ(picture.width, expected.width);
        ASSERT_EQ(picture.height, expected.height);
        EXPECT_EQ(std::vector<uint8_t>(picture.data.get(), picture.data.get() + 18), expected.rgb);
    }
}
