// SPDX-License-Identifier: GPL-3.0-or-later
// TIFF pictures stored in strips taller than a band, which are read a row
// at a time: each layout gives the pixels of libtiff's own RGBA reader.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "codecs/loader.h"

namespace {

namespace fs = std::filesystem;

// A width of 150 is no multiple of 8, so a 1-bit row takes 19 bytes and ends in 2 padding bits.
constexpr uint32_t kWidth = 150;
// The height does not divide by 80 either: 80-row strips leave a last strip of 21 rows.
constexpr uint32_t kHeight = 101;

struct StripLayout {
    const char *name;
    uint16_t samples;
    uint16_t bits;
    uint16_t photometric;
    uint16_t compression;
    uint32_t rowsPerStrip;  // 0: one strip
};

// A sample of a ramp that differs by row, column and channel, scaled to
// `bits` (1-bit ones alternate).
uint32_t sample(uint32_t x, uint32_t y, uint32_t channel, uint16_t bits) {
    // The sum wraps at 256. At x = 50, y = 2, channel 1 it is 250 + 6 + 70 = 326, stored as 70.
    const uint32_t value = (x * 5 + y * 3 + channel * 70) & 0xFF;
    // Multiplying by 257 repeats the byte in both halves of a 16-bit sample, so 0 stays 0 and 255
    // becomes 65535, the full range.
    return bits == 16 ? value * 257 : bits == 1 ? (x + y) % 2 : value;
}

// One stored row of `layout`, packed as libtiff wants it.
std::vector<uint8_t> stored_row(const StripLayout &layout, uint32_t y, tmsize_t size) {
    // The zero fill matters for 1-bit rows, whose samples are ORed in, and it leaves their padding
    // bits clear.
    std::vector<uint8_t> row(static_cast<size_t>(size), 0);
    for (uint32_t x = 0; x < kWidth; ++x) {
        for (uint32_t c = 0; c < layout.samples; ++c) {
            const uint32_t value = sample(x, y, c, layout.bits);
            // Samples of a pixel lie side by side. The index counts samples, not bytes, so each
            // depth below turns it into its own position.
            const size_t index = size_t{x} * layout.samples + c;
            if (layout.bits == 16) {
                // libtiff takes 16-bit samples in the machine's own byte order, so they are stored
                // as whole numbers and not byte by byte.
                reinterpret_cast<uint16_t *>(row.data())[index] = static_cast<uint16_t>(value);
            } else if (layout.bits == 1) {
                // The leftmost pixel is the highest bit: index 10 goes to byte 1, shifted left by
                // 5.
                row[index / 8] |= static_cast<uint8_t>(value << (7 - index % 8));
            } else {
                row[index] = static_cast<uint8_t>(value);
            }
        }
    }
    return row;
}

// Every tag has to be set before the first scanline is written, because libtiff fixes the strip
// layout and sets up the codec at that point.
void write_layout(const std::string &path, const StripLayout &layout) {
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
    // With 0 the single strip holds all 101 rows; with 80 the strips hold rows 0 to 79 and 80 to
    // 100.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                 layout.rowsPerStrip != 0 ? layout.rowsPerStrip : kHeight);
    // CMYK also has four samples, but its fourth is an ink. The photometric test keeps it from
    // being declared as alpha.
    if (layout.samples == 4 && layout.photometric == PHOTOMETRIC_RGB) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        // An 8-bit palette needs 256 entries of 16 bits per colour. The three ramps differ, so
        // swapped colours or a wrong index show up: entry 40 is red 40, green 215 and blue 280 &
        // 0xFF = 24, each times 257.
        std::vector<uint16_t> red(256), green(256), blue(256);
        for (uint32_t i = 0; i < 256; ++i) {
            red[i] = static_cast<uint16_t>(i * 257);
            green[i] = static_cast<uint16_t>((255 - i) * 257);
            blue[i] = static_cast<uint16_t>((i * 7 & 0xFF) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (layout.compression == COMPRESSION_JPEG) {
        // YCbCr 2 x 2 in the file, RGB rows to and from libtiff.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        // This setting exists only once the JPEG codec is chosen, so it must follow the
        // compression tag. It also makes the scanline size below that of plain RGB, 450 bytes,
        // which is what stored_row fills.
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
    }
    // Rows go in from top to bottom, since a compressed strip can only be written in sequence.
    for (uint32_t y = 0; y < kHeight; ++y) {
        std::vector<uint8_t> row = stored_row(layout, y, TIFFScanlineSize(tif));
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    // Closing writes out the last strip and the directory; the file cannot be read back before
    // that.
    TIFFClose(tif);
}

// libtiff's RGBA reading of the whole picture, as RGB.
std::vector<uint8_t> libtiff_rgb(const std::string &path) {
    // A failed open or read returns an empty vector, which the caller's size check turns into a
    // test failure.
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    std::vector<uint32_t> raster(size_t{kWidth} * kHeight);
    std::vector<uint8_t> rgb;
    if (tif != nullptr &&
        TIFFReadRGBAImageOriented(tif, kWidth, kHeight, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        // Each raster entry packs four channels into one 32-bit number. The macros pick them out
        // whatever the byte order, and alpha is dropped.
        for (const uint32_t pixel : raster) {
            rgb.insert(rgb.end(), {static_cast<uint8_t>(TIFFGetR(pixel)),
                                   static_cast<uint8_t>(TIFFGetG(pixel)),
                                   static_cast<uint8_t>(TIFFGetB(pixel))});
        }
    }
    if (tif != nullptr) {
        TIFFClose(tif);
    }
    return rgb;
}

}  // namespace

TEST(TiffRows, TallStripsOfEveryLayoutGiveLibtiffsPixels) {
    const std::vector<StripLayout> layouts = {
        {"rgb8", 3, 8, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, 0},
        {"rgba8", 4, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 0},
        {"rgb16", 3, 16, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, 0},
        {"grey8", 1, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS, 0},
        {"white_is_zero", 1, 8, PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE, 0},
        {"bilevel", 1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 0},
        {"palette", 1, 8, PHOTOMETRIC_PALETTE, COMPRESSION_LZW, 0},
        {"cmyk", 4, 8, PHOTOMETRIC_SEPARATED, COMPRESSION_ADOBE_DEFLATE, 0},
        {"ycbcr_jpeg", 3, 8, PHOTOMETRIC_RGB, COMPRESSION_JPEG, 0},
        // Strips of 80 rows: the second one shorter, both read by rows.
        {"rgb8_two_strips", 3, 8, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, 80},
    };
    const fs::path folder = fs::path(TESSARINE_BINARY_DIR) / "tiff_rows";
    fs::create_directories(folder);
    for (const StripLayout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string path = (folder / (std::string(layout.name) + ".tif")).string();
        write_layout(path, layout);
        const std::vector<uint8_t> expected = libtiff_rgb(path);
        // 150 x 101 x 3 = 45450 bytes. This stops the test if the reference reading failed, before
        // its size is used to copy from the loaded picture.
        ASSERT_EQ(expected.size(), size_t{kWidth} * kHeight * 3);
        Picture picture;
        // The loader reports success as 0.
        ASSERT_EQ(LoadDTPicture(path.c_str(), &picture), 0);
        ASSERT_EQ(picture.width, static_cast<int>(kWidth));
        ASSERT_EQ(picture.height, static_cast<int>(kHeight));
        const std::vector<uint8_t> got(picture.data.get(), picture.data.get() + expected.size());
        size_t differing = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            // Counting the differences gives one failure per layout instead of one for each wrong
            // byte.
            differing += got[i] != expected[i];
        }
        EXPECT_EQ(differing, 0u);
        RemoveDTPicture(&picture);
    }
    // A failed ASSERT returns before this line, so the files written so far then stay in the
    // folder.
    fs::remove_all(folder);
}
