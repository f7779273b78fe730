// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile picture files, each decoded alone in a child process whose peak
// memory is measured: the file is refused or decoded as the table says,
// and the memory it took stays within its bound. Also the header-only cost
// estimate against real decodes, the in-decode stop and the bounded read.
#include "hostile_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/demux.h>
#include <webp/encode.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../support/address_sanitizer.h"
#include "codecs/common/bounded_stream.h"
#include "codecs/cost_estimate.h"
#include "codecs/loader.h"
#include "pixels/decode_limits.h"
#include "pixels/row_sink.h"
#include "scale/resize.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMiB = uint64_t{1} << 20;

using test_support::under_address_sanitizer;

// Sets the pixel cap for one test and puts the default back after it.
class PixelCapScope {
  public:
    explicit PixelCapScope(uint64_t cap) { set_decode_pixel_limit(cap); }
    ~PixelCapScope() { set_decode_pixel_limit(kDefaultMaxPixels); }
};

class HostileFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = fs::path(TESSARINE_BINARY_DIR) / "hostile_files" / name;
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string write(const std::string &name, const std::string &bytes, uint64_t sparse_size = 0) {
        EXPECT_TRUE(write_hostile_file(folder_.string(), {name, bytes, sparse_size})) << name;
        return (folder_ / name).string();
    }

    fs::path folder_;
};

// The peak resident bytes of this process so far.
uint64_t peak_resident_bytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

struct ChildOutcome {
    bool finished = false;  // the child reported before its alarm
    int result = -2;        // what `work` returned
    uint64_t growth = 0;    // peak resident bytes over those at its start
};

// Runs `work` in a forked child with a time limit, so that a file that
// takes gigabytes or minutes ends the child, not the test machine, and
// measures its peak resident memory (ru_maxrss) over its start.
ChildOutcome run_in_child(const std::function<int()> &work, unsigned seconds = 60) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    // Memory this process has freed goes back first: the child's peak
    // starts at what it really holds, and its growth is its own.
    malloc_trim(0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(seconds);
        const uint64_t start = peak_resident_bytes();
        ChildOutcome outcome;
        outcome.result = work();
        const uint64_t peak = peak_resident_bytes();
        outcome.growth = peak > start ? peak - start : 0;
        outcome.finished = true;
        const ssize_t written = ::write(channel[1], &outcome, sizeof outcome);
        ::_exit(written == sizeof outcome ? 0 : 1);
    }
    ::close(channel[1]);
    ChildOutcome outcome;
    if (::read(channel[0], &outcome, sizeof outcome) != sizeof outcome) {
        outcome = ChildOutcome{};
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return outcome;
}

int load(const std::string &path) {
    Picture picture;
    const int result = LoadDTPicture(path.c_str(), &picture);
    RemoveDTPicture(&picture);
    return result;
}

// A memory bound for a child, looser under AddressSanitizer (its shadow
// memory and redzones).
uint64_t bound(uint64_t bytes) {
    return under_address_sanitizer() ? bytes * 2 + 256 * kMiB : bytes;
}

struct HostileCase {
    const char *name;
    std::function<std::string()> make;
    uint64_t cap;              // the pixel cap of the decode
    bool decodes;              // otherwise refused (-1)
    bool refused_from_header;  // the cost estimate already refuses it
    uint64_t max_growth;       // bytes of peak memory allowed
};

// The table of hostile files with their expected outcomes.
std::vector<HostileCase> hostile_cases() {
    const uint64_t cap = kDefaultMaxPixels;
    return {
        // 15.4 GB and 47 s before: the cap refuses it from the header.
        {"progressive_cmyk_37837.jpg", [] { return progressive_cmyk_jpeg(37837, 37837); }, cap,
         false, true, 32 * kMiB},
        // Under the cap, but its coefficients would need 1.8 GB.
        {"progressive_cmyk_15000.jpg", [] { return progressive_cmyk_jpeg(15000, 15000); }, cap,
         false, true, 32 * kMiB},
        {"empty_scans_37837.jpg", [] { return empty_scans_jpeg(37837, 37837, 999); }, cap, false,
         true, 32 * kMiB},
        // 999 passes over 16 megapixels: stopped after a few.
        {"empty_scans_4000.jpg", [] { return empty_scans_jpeg(4000, 4000, 999); }, cap, false,
         false, 96 * kMiB},
        // As many scans as an ordinary progressive file: it decodes.
        {"twelve_scans_4000.jpg", [] { return empty_scans_jpeg(4000, 4000, 12); }, cap, true, false,
         128 * kMiB},
        // 4.2 GB before.
        {"gif_screen_37837.gif", [] { return gif_with_screen(37837, 37837, 1, 1); }, cap, false,
         true, 32 * kMiB},
        // Under the cap, but 225 megapixels of background for one pixel.
        {"gif_screen_15000.gif", [] { return gif_with_screen(15000, 15000, 1, 1); }, cap, false,
         true, 32 * kMiB},
        // The frames cover more than 1/64 of the screen: decoded as before.
        {"gif_screen_covered.gif", [] { return gif_with_screen(5000, 4000, 1000, 400); }, cap, true,
         false, 96 * kMiB},
        // A header promising 675 MB of pixels, then nothing.
        {"png_header_15000.png", [] { return png_header_only(15000, 15000); }, cap, false, false,
         32 * kMiB},
        {"png_header_65535.png", [] { return png_header_only(65535, 65535); }, cap, false, true,
         32 * kMiB},
        // 9.4 GB before a byte was read: now only what the first tile's
        // data fills (a page of the band for each of its rows) is taken
        // before the second tile is found missing.
        {"tall_tiles_15000.tif", [] { return tall_tile_tiff(16000, 15000, 16, 15008); }, cap, false,
         false, 96 * kMiB},
        {"tall_tiles_60000.tif", [] { return tall_tile_tiff(60000, 60000, 16, 60000); }, cap, false,
         true, 32 * kMiB},
        // Two RGBA canvases before (11 bytes a pixel), now the RGB one.
        {"animated_canvas.webp", [] { return animated_webp(3000, 1300, 2, 2, 10, 20); }, 4'000'000,
         true, false, 3000 * 1300 * 3 + 16 * kMiB},
        {"animated_canvas_16383.webp", [] { return animated_webp(16383, 16383, 1, 1, 0, 0); }, cap,
         false, true, 32 * kMiB},
        {"animated_canvas_over_cap.webp", [] { return animated_webp(3000, 1400, 2, 2, 0, 0); },
         4'000'000, false, true, 32 * kMiB},
        {"declaring_4g.webp", [] { return webp_declaring(64, 48, 0xFFFFFF00u); }, cap, false, false,
         32 * kMiB},
        // A progressive JPEG declaring 15800 x 15800 as a TIFF's one strip
        // (1.4 GB RGB, 1.9 GB CMYK before, then "not a picture"): its own
        // header is read as a .jpg file's, and its coefficients refused.
        {"jpeg_in_tiff_rgb_15800.tif",
         [] { return jpeg_in_tiff(progressive_rgb_jpeg(15800, 15800), 15800, 15800, 3); }, cap,
         false, true, 32 * kMiB},
        {"jpeg_in_tiff_cmyk_15800.tif",
         [] { return jpeg_in_tiff(progressive_cmyk_jpeg(15800, 15800), 15800, 15800, 4); }, cap,
         false, true, 32 * kMiB},
        // The strip's JPEG declares more than the TIFF: its own size counts.
        {"jpeg_in_tiff_declaring_more.tif",
         [] { return jpeg_in_tiff(progressive_cmyk_jpeg(15800, 15800), 64, 64, 4); }, cap, false,
         true, 32 * kMiB},
        // 300 MB in one Deflate strip, beyond libtiff's single allocation
        // ("not a picture" before): read by rows into the whole picture.
        {"one_strip_10000.tif", [] { return one_strip_tiff(10000, 10000); }, cap, true, false,
         10000 * 10000 * 3 + 32 * kMiB},
        // 16384 tiles of 64 x 64 (688 KB, 67 megapixels): 68 s and 430 MB
        // (AVIF 77 s, 630 MB) before; counted from the box headers and
        // refused before libheif reads them.
        {"heic_grid_16384.heic", [] { return heif_grid(128, 128, false); }, cap, false, true,
         32 * kMiB},
        {"avif_grid_16384.avif", [] { return heif_grid(128, 128, true); }, cap, false, true,
         32 * kMiB},
        // 64 tiles and the grid: within the 68 items of its 262,144 pixels;
        // one more tile is not.
        {"heic_grid_65_items.heic", [] { return heif_grid(8, 8, false); }, cap, true, false,
         64 * kMiB},
        {"heic_grid_69_items.heic", [] { return heif_grid(17, 4, false); }, cap, false, true,
         32 * kMiB},
    };
}

// The bytes of a case; empty (with a line saying so) when its maker's
// encoder is missing.
std::string case_bytes(const HostileCase &c) {
    std::string bytes = c.make();
    if (bytes.empty()) {
        std::printf("no encoder for %s: not tried\n", c.name);
    }
    return bytes;
}

TEST_F(HostileFiles, EachIsRefusedOrDecodedWithinItsMemoryBound) {
    for (const HostileCase &c : hostile_cases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = case_bytes(c);
        if (bytes.empty()) {
            continue;
        }
        const std::string path = write(c.name, bytes);
        const PixelCapScope scope(c.cap);
        const ChildOutcome outcome = run_in_child([&] { return load(path); });
        ASSERT_TRUE(outcome.finished) << "the decode did not end within its time";
        EXPECT_EQ(outcome.result, c.decodes ? 0 : -1);
        EXPECT_LE(outcome.growth, bound(c.max_growth)) << outcome.growth / kMiB << " MiB";
        const PictureCost cost = estimate_picture_cost(path.c_str());
        EXPECT_TRUE(cost.known);
        EXPECT_EQ(cost.refused, c.refused_from_header);
    }
}

// All the files of the default cap decoded at once, a thread each, as a
// pool of picture threads would: each ends as it does alone, and together
// they stay within the sum of their bounds.
TEST_F(HostileFiles, AllTogetherOnThreadsStayWithinTheirBounds) {
    std::vector<HostileCase> cases;
    std::vector<std::string> paths;
    uint64_t total_bound = 0;
    for (const HostileCase &c : hostile_cases()) {
        const std::string bytes = c.cap == kDefaultMaxPixels ? case_bytes(c) : std::string();
        if (!bytes.empty()) {
            cases.push_back(c);
            paths.push_back(write(c.name, bytes));
            total_bound += c.max_growth;
        }
    }
    std::vector<int> results(cases.size(), -2);
    const ChildOutcome outcome = run_in_child([&] {
        std::vector<std::thread> threads;
        for (size_t i = 0; i < paths.size(); ++i) {
            threads.emplace_back([&, i] { results[i] = load(paths[i]); });
        }
        for (std::thread &thread : threads) {
            thread.join();
        }
        for (size_t i = 0; i < cases.size(); ++i) {
            if (results[i] != (cases[i].decodes ? 0 : -1)) {
                return static_cast<int>(i) + 1;  // the first case that ended otherwise
            }
        }
        return 0;
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.result, 0) << "case " << outcome.result << " ended otherwise";
    EXPECT_LE(outcome.growth, bound(total_bound)) << outcome.growth / kMiB << " MiB";
}

// A 4 GB file of holes behind a small honest picture: only the picture is
// read (before, the whole file went into memory).
TEST_F(HostileFiles, SparseFilesOfGigabytesReadOnlyTheirPicture) {
    std::vector<std::pair<std::string, std::string>> files = {
        {"padded_4g.webp", still_webp(64, 48)},
    };
    const fs::path heic = fs::path(TESSARINE_TESTIMAGES) / "libheif/examples/example.heic";
    if (fs::exists(heic)) {
        std::ifstream in(heic, std::ios::binary);
        files.push_back({"padded_4g.heic", std::string(std::istreambuf_iterator<char>(in), {})});
    } else {
        std::printf("no %s: the padded HEIF file is not tried\n", heic.c_str());
    }
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string path = write(name, bytes, uint64_t{4} << 30);
        const ChildOutcome outcome = run_in_child([&] { return load(path); });
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_LE(outcome.growth, bound(160 * kMiB)) << outcome.growth / kMiB << " MiB";
    }
}

TEST_F(HostileFiles, AGifLargeScreenThatItsFramesCoverKeepsItsSizeAndPixels) {
    const std::string path = write("covered.gif", gif_with_screen(5000, 4000, 1000, 400));
    Picture picture;
    ASSERT_EQ(LoadDTPicture(path.c_str(), &picture), 0);
    ASSERT_EQ(picture.width, 5000);
    ASSERT_EQ(picture.height, 4000);
    const auto pixel = [&](int x, int y) {
        const uint8_t *p = &picture.data[(size_t(y) * picture.width + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{10, 20, 30}));        // background
    EXPECT_EQ(pixel(4999, 3999), (std::vector<int>{10, 20, 30}));  // background
    EXPECT_EQ(pixel(1, 1), (std::vector<int>{200, 0, 0}));         // pen 1
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{0, 200, 0}));         // pen 2
    EXPECT_EQ(pixel(1000, 400), (std::vector<int>{200, 0, 0}));    // last of the frame
    EXPECT_EQ(pixel(1001, 400), (std::vector<int>{10, 20, 30}));
    RemoveDTPicture(&picture);
}

// The first frame as libwebp's animation decoder shows it, for frames with
// transparent pixels at an offset and filling the canvas.
TEST_F(HostileFiles, AnAnimatedWebpGivesTheAnimationDecodersFirstFrame) {
    struct Case {
        int canvas_width, canvas_height, frame_width, frame_height, x, y;
    };
    for (const Case &c : {Case{40, 30, 10, 8, 6, 4}, Case{17, 9, 17, 9, 0, 0}}) {
        const std::string bytes =
            animated_webp(c.canvas_width, c.canvas_height, c.frame_width, c.frame_height, c.x, c.y);
        const std::string path = write("animated.webp", bytes);
        Picture picture;
        ASSERT_EQ(LoadDTPicture(path.c_str(), &picture), 0);
        ASSERT_EQ(picture.width, c.canvas_width);
        ASSERT_EQ(picture.height, c.canvas_height);
        WebPAnimDecoderOptions options;
        WebPAnimDecoderOptionsInit(&options);
        options.color_mode = MODE_RGBA;
        const WebPData data{reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()};
        WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
        ASSERT_NE(decoder, nullptr);
        uint8_t *canvas = nullptr;
        int timestamp = 0;
        ASSERT_TRUE(WebPAnimDecoderGetNext(decoder, &canvas, &timestamp));
        int differing = 0;
        for (int i = 0; i < c.canvas_width * c.canvas_height; ++i) {
            differing += std::memcmp(&picture.data[size_t(i) * 3], canvas + size_t(i) * 4, 3) != 0;
        }
        EXPECT_EQ(differing, 0);
        WebPAnimDecoderDelete(decoder);
        RemoveDTPicture(&picture);
    }
}

// A stream made at a file's size reads no byte the file gains later.
TEST_F(HostileFiles, AFileThatGrowsIsReadNoFurtherThanItsSizeAtOpen) {
    const std::string path = write("growing.bin", "0123456789");
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    const BoundedStream bounded = open_bounded_stream(descriptor, 10);
    ASSERT_NE(bounded.stream, nullptr);
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(100000, 'x');
    std::string read(200000, '\0');
    read.resize(std::fread(read.data(), 1, read.size(), bounded.stream.get()));
    EXPECT_EQ(read, "0123456789");
    // Seeks are within the same end: from it, and back into the file.
    ASSERT_EQ(std::fseek(bounded.stream.get(), -4, SEEK_END), 0);
    EXPECT_EQ(std::ftell(bounded.stream.get()), 6);
    char tail[8] = {};
    EXPECT_EQ(std::fread(tail, 1, sizeof tail, bounded.stream.get()), 4u);
    EXPECT_STREQ(tail, "6789");
    ::close(descriptor);
}

// A colour ramp of width x height, RGB.
std::vector<uint8_t> ramp(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<uint8_t>(i * 7 / 3);
    }
    return rgb;
}

void write_png_to(const std::string &path, int width, int height) {
    FILE *file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<uint8_t> row = ramp(width, 1);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void write_tiff_to(const std::string &path, int width, int height) {
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    std::vector<uint8_t> row = ramp(width, 1);
    for (int y = 0; y < height; ++y) {
        TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tif);
}

// A decode whose stop is set fails as a broken file does, in every format
// with a loop to ask in, and decodes again once the stop is lifted.
TEST_F(HostileFiles, ACancelledDecodeFailsAndKeepsNoPixels) {
    std::vector<std::string> paths = {
        write("scans.jpg", empty_scans_jpeg(64, 64, 12)),
        write("baseline.jpg", ramp_jpeg(64, 48, false)),
        write("screen.gif", gif_with_screen(64, 64, 20, 20)),
        write("still.webp", still_webp(16, 16)),
        write("animated.webp", animated_webp(16, 16, 4, 4, 2, 2)),
    };
    paths.push_back((folder_ / "rows.png").string());
    write_png_to(paths.back(), 40, 30);
    paths.push_back((folder_ / "strips.tif").string());
    write_tiff_to(paths.back(), 40, 30);
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        std::atomic<bool> stop{true};
        Picture picture;
        {
            const DecodeCancelScope scope(&stop);
            EXPECT_EQ(LoadDTPicture(path.c_str(), &picture), -1);
            EXPECT_EQ(picture.data, nullptr);
        }
        EXPECT_EQ(LoadDTPicture(path.c_str(), &picture), 0);
        RemoveDTPicture(&picture);
    }
}

// The estimate from the header covers what a decode and a resize to half
// the size really take, and is not far above it.
TEST_F(HostileFiles, TheHeaderCostCoversARealDecodeAndResize) {
    std::vector<std::string> paths = {
        write("baseline.jpg", ramp_jpeg(3000, 2000, false)),
        write("progressive.jpg", ramp_jpeg(3000, 2000, true)),
        write("screen.gif", gif_with_screen(2000, 1500, 1998, 1498)),
        write("lossless.webp", still_webp(1000, 750)),
    };
    paths.push_back((folder_ / "strips.tif").string());
    write_tiff_to(paths.back(), 3000, 2000);
    paths.push_back((folder_ / "rows.png").string());
    write_png_to(paths.back(), 3000, 2000);
    const fs::path heic = fs::path(TESSARINE_TESTIMAGES) / "libheif/examples/example.heic";
    if (fs::exists(heic)) {
        paths.push_back(heic.string());
    } else {
        std::printf("no %s: the HEIF estimate is not tried\n", heic.c_str());
    }
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        const PictureCost cost = estimate_picture_cost(path.c_str());
        ASSERT_TRUE(cost.known);
        EXPECT_FALSE(cost.refused);
        const ChildOutcome outcome = run_in_child([&] {
            Picture picture;
            if (LoadDTPicture(path.c_str(), &picture) != 0 ||
                uint64_t(picture.width) != cost.width || uint64_t(picture.height) != cost.height) {
                return -1;
            }
            return Convert(&picture, picture.width / 2, picture.height / 2, 4) >= 0 ? 0 : -1;
        });
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.result, 0);
        if (under_address_sanitizer()) {
            continue;  // its shadow memory and quarantine are not the program's
        }
        EXPECT_LE(outcome.growth, cost.bytes + 4 * kMiB)
            << outcome.growth / kMiB << " MiB measured, " << cost.bytes / kMiB << " estimated";
        EXPECT_LE(cost.bytes, outcome.growth * 5 / 2 + 16 * kMiB)
            << outcome.growth / kMiB << " MiB measured, " << cost.bytes / kMiB << " estimated";
    }
}

// Files that are no pictures, or cannot be opened, are not known.
TEST_F(HostileFiles, TheHeaderCostOfNoPictureIsUnknown) {
    for (const std::string &path :
         {write("text.jpg", "not a picture"), write("cut.png", "\x89PNG\r\n\x1a\n"),
          (folder_ / "missing.gif").string(), folder_.string()}) {
        SCOPED_TRACE(path);
        const PictureCost cost = estimate_picture_cost(path.c_str());
        EXPECT_FALSE(cost.known);
        EXPECT_EQ(cost.bytes, 0u);
    }
}

// The size bound on WebP chunks follows the canvas its VP8X chunk
// declares: a picture whose alpha alone takes megabytes still decodes, and
// a canvas over the cap is refused before its chunks are read.
TEST_F(HostileFiles, WebpChunksAreBoundByTheCanvasTheyBelongTo) {
    const int width = 1200, height = 1000;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    uint32_t noise = 12345;
    for (size_t i = 0; i < rgba.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        rgba[i] = static_cast<uint8_t>(noise >> 16);
    }
    uint8_t *output = nullptr;
    const size_t size = WebPEncodeRGBA(rgba.data(), width, height, width * 4, 10, &output);
    ASSERT_GT(size, 0u);
    const std::string bytes(reinterpret_cast<const char *>(output), size);
    WebPFree(output);
    ASSERT_EQ(bytes.substr(12, 4), "VP8X");
    ASSERT_GT(bytes.size(), 1200000u) << "the alpha is meant to be larger than 1 MiB";
    const std::string path = write("alpha.webp", bytes);
    Picture picture;
    EXPECT_EQ(LoadDTPicture(path.c_str(), &picture), 0);
    EXPECT_EQ(picture.width, width);
    const PixelCapScope scope(width * height - 1);
    EXPECT_EQ(LoadDTPicture(path.c_str(), &picture), -1);
    RemoveDTPicture(&picture);
}

}  // namespace

// A grid of many tiles is refused from its box headers before libheif
// reads them (the bound at the pixel cap, not yet that of its own size),
// also under a raised cap or none: libheif takes about ten seconds to read
// the boxes of 16384 items.
TEST_F(HostileFiles, AGridOfManyTilesIsRefusedBeforeLibheifWhateverTheCap) {
    const std::string bytes = heif_grid(128, 128, false);
    if (bytes.empty()) {
        GTEST_SKIP() << "no HEVC encoder for libheif";
    }
    const std::string path = write("grid_16384.heic", bytes);
    const struct {
        uint64_t cap;
        const char *detail;
    } cases[] = {
        {kDefaultMaxPixels, "16385 items, at most 4064"},
        {uint64_t{2'000'000'000}, "16385 items, at most 4160"},
        {0, "16385 items, at most 4160"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cap);
        const PixelCapScope scope(c.cap);
        const PictureCost cost = estimate_picture_cost(path.c_str());
        EXPECT_TRUE(cost.refused);
        EXPECT_EQ(cost.detail, c.detail);
    }
}

// The context libheif read of a file's header is used again for its
// pixels only when the boxes it read are the same bytes: two grids of the
// same length, one wide and one tall, each decode to their own size and
// pixels after the other's header was read.
TEST_F(HostileFiles, AHeifContextReadBeforeServesOnlyAFileOfTheSameBoxes) {
    const std::string wide = heif_grid(2, 1, false);
    const std::string tall = heif_grid(1, 2, false);
    if (wide.empty() || tall.empty()) {
        GTEST_SKIP() << "no HEVC encoder for libheif";
    }
    ASSERT_EQ(wide.size(), tall.size());
    const std::string widePath = write("wide.heic", wide);
    const std::string tallPath = write("tall.heic", tall);
    const auto decoded = [](const std::string &path) {
        Picture picture;
        std::vector<uint8_t> pixels;
        if (LoadDTPicture(path.c_str(), &picture) == 0) {
            pixels.assign(picture.data.get(),
                          picture.data.get() + size_t(picture.width) * picture.height * 3);
            pixels.push_back(static_cast<uint8_t>(picture.width));
            pixels.push_back(static_cast<uint8_t>(picture.height));
        }
        RemoveDTPicture(&picture);
        return pixels;
    };
    // Each decoded first with nothing read before.
    const std::vector<uint8_t> tallAlone = decoded(tallPath);
    const std::vector<uint8_t> wideAlone = decoded(widePath);
    ASSERT_FALSE(tallAlone.empty());
    ASSERT_FALSE(wideAlone.empty());
    EXPECT_EQ(tallAlone[tallAlone.size() - 2], 64);
    EXPECT_EQ(tallAlone.back(), 128);

    const PictureCost wideCost = estimate_picture_cost(widePath.c_str());
    EXPECT_EQ(wideCost.width, 128u);
    EXPECT_EQ(decoded(tallPath), tallAlone);
    const PictureCost tallCost = estimate_picture_cost(tallPath.c_str());
    EXPECT_EQ(tallCost.width, 64u);
    EXPECT_EQ(decoded(tallPath), tallAlone);
    (void)estimate_picture_cost(widePath.c_str());
    EXPECT_EQ(decoded(widePath), wideAlone);
}

// libjpeg's limit reaches the JPEG that libtiff decodes, through the
// environment the programs set at their start: the strip's coefficients
// are refused inside libjpeg before they are taken.
TEST_F(HostileFiles, LibjpegInsideLibtiffKeepsTheDecoderLimit) {
    const std::string path =
        write("cmyk.tif", jpeg_in_tiff(progressive_cmyk_jpeg(15800, 15800), 15800, 15800, 4));
    const ChildOutcome outcome = run_in_child([&] {
        ::unsetenv("JPEGMEM");
        limit_library_memory();
        TIFF *tif = TIFFOpen(path.c_str(), "r");
        if (tif == nullptr) {
            return -2;
        }
        std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize64(tif)));
        const int read = TIFFReadScanline(tif, row.data(), 0, 0);
        TIFFClose(tif);
        return read;
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_LE(outcome.growth, bound(64 * kMiB)) << outcome.growth / kMiB << " MiB";
}

namespace {

// Counts the rows handed and keeps the first and the last.
class EndRowsSink final : public RowSink {
  public:
    bool start(int width, int, int channels) override {
        rowBytes_ = size_t(width) * channels;
        return true;
    }
    bool put_rows(const uint8_t *rows, size_t stride, int count) override {
        for (int i = 0; i < count; ++i, ++rowsHanded) {
            const uint8_t *row = rows + size_t(i) * stride;
            (rowsHanded == 0 ? first : last).assign(row, row + rowBytes_);
        }
        return true;
    }
    bool finish() override { return true; }
    void abort() override { aborted = true; }
    int preferred_rows() const override { return 16; }

    int rowsHanded = 0;
    bool aborted = false;
    std::vector<uint8_t> first, last;

  private:
    size_t rowBytes_ = 0;
};

}  // namespace

// A one-strip picture of 432 MB streams to a row sink a row at a time:
// every row, the ramps of its first and last row, within a few MB.
TEST_F(HostileFiles, ABigSingleStripStreamsItsRowsWithinAFewMegabytes) {
    const std::string path = write("one_strip_12000.tif", one_strip_tiff(12000, 12000));
    const ChildOutcome outcome = run_in_child([&] {
        EndRowsSink sink;
        if (load_picture_rows(path.c_str(), sink, nullptr) != 0 || sink.rowsHanded != 12000) {
            return -1;
        }
        for (const std::vector<uint8_t> *row : {&sink.first, &sink.last}) {
            if (row->size() != 36000 || (*row)[300 * 3] != 44 || (*row)[3] != 1) {
                return -3;
            }
        }
        return 0;
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_LE(outcome.growth, bound(32 * kMiB)) << outcome.growth / kMiB << " MiB";
    const PictureCost cost = estimate_picture_cost(path.c_str());
    EXPECT_FALSE(cost.refused);
    EXPECT_TRUE(cost.streams);
}
