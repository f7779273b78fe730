// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the picture loader on a 12-megapixel baseline JPEG: the
// full decode, the reduced-size decode, and the peak memory of one JPEG or
// PNG load.
// TESSARINE_BENCH_JPEG names the JPEG (made there when absent); without it
// one is made in $TMPDIR for the run.
#include <benchmark/benchmark.h>
#include <png.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "codecs/loader.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Pictures this program made, removed when it ends.
std::vector<std::string> &made_files() {
    static std::vector<std::string> files;
    return files;
}

void remove_made_files() {
    for (const std::string &path : made_files()) {
        std::remove(path.c_str());
    }
}

void remember(const std::string &path) {
    if (made_files().empty()) {
        std::atexit(remove_made_files);
    }
    made_files().push_back(path);
}

// A photo-like picture (smooth shapes and fine noise), written row by row so
// that making it does not raise the process's peak memory.
void make_jpeg(const std::string &path) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(kWidth * 3);
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = int(noise >> 28) - 8;
            const double wave = std::sin(x * 0.004) * std::cos(y * 0.006);
            row[x * 3] = uint8_t(std::clamp(128 + int(100 * wave) + grain, 0, 255));
            row[x * 3 + 1] = uint8_t(std::clamp(x * 255 / kWidth + grain, 0, 255));
            row[x * 3 + 2] = uint8_t(std::clamp(y * 255 / kHeight - grain, 0, 255));
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

// The same picture as an 8-bit RGB PNG (made by libpng, row by row).
std::string make_png() {
    const char *folder = std::getenv("TMPDIR");
    const std::string path =
        std::string(folder != nullptr ? folder : "/tmp") + "/tessarine_loader_bench_12mp.png";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(kWidth * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            row[x * 3] = uint8_t(x * 7 + y);
            row[x * 3 + 1] = uint8_t(x * 255 / kWidth);
            row[x * 3 + 2] = uint8_t(y * 255 / kHeight);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    remember(path);
    return path;
}

const std::string &bench_jpeg() {
    static const std::string path = [] {
        // A named file is made when absent and kept; a made-up one is removed.
        const char *given = std::getenv("TESSARINE_BENCH_JPEG");
        if (given != nullptr) {
            if (FILE *existing = std::fopen(given, "rb")) {
                std::fclose(existing);
            } else {
                make_jpeg(given);
            }
            return std::string(given);
        }
        const char *folder = std::getenv("TMPDIR");
        const std::string path =
            std::string(folder != nullptr ? folder : "/tmp") + "/tessarine_loader_bench_12mp.jpg";
        make_jpeg(path);
        remember(path);
        return path;
    }();
    return path;
}

long peak_rss_kb() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peak memory of the first load of a process over its RGB buffer: run each
// alone (--benchmark_filter), since the process's peak only ever grows.
void peak_memory_of_one_load(benchmark::State &state, const std::string &path) {
    static bool loaded_before = false;
    if (loaded_before) {
        state.SkipWithError("an earlier load set the peak: run this one alone");
        return;
    }
    loaded_before = true;
    double ratio = 0;
    for (auto _ : state) {
        const long before = peak_rss_kb();
        Picture picture;
        if (LoadDTPicture(path.c_str(), &picture) != 0) {
            state.SkipWithError("the bench picture does not load");
            return;
        }
        const double rgb_kb = double(picture.width) * picture.height * 3 / 1024.0;
        ratio = std::max(ratio, double(peak_rss_kb() - before) / rgb_kb);
    }
    state.counters["peak_over_rgb"] = ratio;
}

void BM_PeakMemoryJpeg(benchmark::State &state) {
    peak_memory_of_one_load(state, bench_jpeg());
}
BENCHMARK(BM_PeakMemoryJpeg)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryPng(benchmark::State &state) {
    peak_memory_of_one_load(state, make_png());
}
BENCHMARK(BM_PeakMemoryPng)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadJpeg12Megapixels(benchmark::State &state) {
    const std::string &path = bench_jpeg();
    for (auto _ : state) {
        Picture picture;
        if (LoadDTPicture(path.c_str(), &picture) != 0) {
            state.SkipWithError("the bench JPEG does not load");
            return;
        }
        benchmark::DoNotOptimize(picture.data.get());
    }
}
BENCHMARK(BM_LoadJpeg12Megapixels)->Unit(benchmark::kMillisecond);

void BM_LoadJpeg12MegapixelsForThumbnail(benchmark::State &state) {
    const std::string &path = bench_jpeg();
    const LoadHint hint{200, 150};
    for (auto _ : state) {
        Picture picture;
        if (LoadDTPicture(path.c_str(), &picture, hint) != 0) {
            state.SkipWithError("the bench JPEG does not load");
            return;
        }
        benchmark::DoNotOptimize(picture.data.get());
    }
}
BENCHMARK(BM_LoadJpeg12MegapixelsForThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
