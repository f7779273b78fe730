// SPDX-License-Identifier: GPL-3.0-or-later
// The band resizer against scale_into on a 12-megapixel RGB photo, to a
// thumbnail (50 x 50) and a re-encode size (1024 x 768): milliseconds of
// each on one thread and the bytes each holds besides the source. The band
// resizer takes the rows one at a time, or the blocks it prefers, as a
// decoder's scanlines come, and needs no decoded picture at all;
// scale_into needs the whole source plus its intermediate picture. A
// portrait photo's thumbnail takes the vertical pass first. Before timing,
// each case checks the bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

#include "pixels/picture.h"
#include "scale/band_resize.h"
#include "scale/picture_sink.h"
#include "scale/resize.h"

namespace {

const char *const kKindNames[] = {"Box",     "Bilinear", "Bicubic", "Catmul",
                                  "Lanczos", "Spline",   "BlackMan"};

// A photo-like source: smooth gradients with noise.
Picture make_source(int width, int height) {
    Picture p;
    new_picture(&p, width, height, 3);
    std::mt19937 random(2024);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t *pixel = &p.data[(static_cast<size_t>(y) * width + x) * 3];
            const unsigned noise = random() % 32;
            pixel[0] = static_cast<uint8_t>((x * 200 / width) + noise);
            pixel[1] = static_cast<uint8_t>((y * 200 / height) + noise);
            pixel[2] = static_cast<uint8_t>(((x + y) % 256 + noise) % 256);
        }
    }
    return p;
}

const Picture &landscape() {
    static const Picture picture = make_source(4000, 3000);
    return picture;
}

const Picture &portrait() {
    static const Picture picture = make_source(3000, 4000);
    return picture;
}

using Clock = std::chrono::steady_clock;

// Resizes `source` through a band resizer, `chunk` rows at a time (0: as
// many as it prefers). Returns
// the seconds taken and the bytes the resizer held.
double band_resize(const Picture &source, int width, int height, int kind, int chunk,
                   Picture *result, size_t *bytesHeld, int *rowsHeld) {
    const Clock::time_point start = Clock::now();
    PictureSink collected;
    BandResizer resizer(&collected, width, height, kind);
    resizer.start(source.width, source.height, source.channels);
    const int rows = chunk > 0 ? chunk : resizer.preferred_rows();
    const size_t rowBytes = static_cast<size_t>(source.width) * source.channels;
    for (int y = 0; y < source.height; y += rows) {
        resizer.put_rows(source.data.get() + y * rowBytes, rowBytes,
                         std::min(rows, source.height - y));
    }
    resizer.finish();
    collected.take_picture(result);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    *bytesHeld = resizer.bytes_held();
    *rowsHeld = resizer.peak_rows_held();
    return seconds;
}

double whole_resize(const Picture &source, int width, int height, int kind, Picture *result) {
    const Clock::time_point start = Clock::now();
    scale_into(&source, result, width, height, kind);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Bytes scale_into holds besides the source: its intermediate picture (the
// smaller order) and the destination.
size_t whole_bytes(const Picture &source, int width, int height) {
    const uint64_t horizontalFirst = static_cast<uint64_t>(width) * source.height;
    const uint64_t verticalFirst = static_cast<uint64_t>(height) * source.width;
    return 3 * (std::min(horizontalFirst, verticalFirst) + static_cast<uint64_t>(width) * height);
}

void resize(benchmark::State &state, const Picture &source) {
    const int kind = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    const int chunk = static_cast<int>(state.range(3));
    Picture band;
    Picture whole;
    size_t bytesHeld = 0;
    int rowsHeld = 0;
    band_resize(source, width, height, kind, chunk, &band, &bytesHeld, &rowsHeld);
    whole_resize(source, width, height, kind, &whole);
    if (band.data == nullptr || whole.data == nullptr ||
        std::memcmp(band.data.get(), whole.data.get(), picture_byte_count(width, height, 3)) != 0) {
        state.SkipWithError("band resizer differs from scale_into");
        return;
    }
    double bestBand = 1e30;
    double bestWhole = 1e30;
    // Each iteration times both, so that both see the same load on a
    // shared machine; the figures are the best times.
    for (auto _ : state) {
        bestWhole = std::min(bestWhole, whole_resize(source, width, height, kind, &whole));
        const double seconds =
            band_resize(source, width, height, kind, chunk, &band, &bytesHeld, &rowsHeld);
        bestBand = std::min(bestBand, seconds);
        state.SetIterationTime(seconds);
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["whole_ms"] = bestWhole * 1e3;
    state.counters["band_ms"] = bestBand * 1e3;
    state.counters["band/whole"] = bestBand / bestWhole;
    state.counters["whole_MB"] = static_cast<double>(whole_bytes(source, width, height)) / 1e6;
    state.counters["band_MB"] = static_cast<double>(bytesHeld) / 1e6;
    state.counters["band_rows"] = rowsHeld;
}

void landscape_resize(benchmark::State &state) {
    resize(state, landscape());
}

void portrait_resize(benchmark::State &state) {
    resize(state, portrait());
}

void cases(benchmark::internal::Benchmark *benchmark) {
    benchmark->ArgNames({"filter", "w", "h", "rows"});
    for (int kind : {0, 1, 4}) {
        for (int rows : {1, 0}) {
            benchmark->Args({kind, 50, 50, rows});
            benchmark->Args({kind, 1024, 768, rows});
        }
    }
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
}

void portrait_cases(benchmark::internal::Benchmark *benchmark) {
    benchmark->ArgNames({"filter", "w", "h", "rows"});
    for (int kind : {0, 4}) {
        benchmark->Args({kind, 38, 50, 0});
        benchmark->Args({kind, 768, 1024, 0});
    }
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
}

}  // namespace

BENCHMARK(landscape_resize)->Apply(cases);
BENCHMARK(portrait_resize)->Apply(portrait_cases);

BENCHMARK_MAIN();
