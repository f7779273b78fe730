// Speed of the resize engine on a 4000 x 3000 RGB picture, per filter and
// target size, against the plain one-sample-at-a-time passes; figures are
// source megapixels per second on one thread. Before timing, each case
// checks that both give the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "../tests/scale/reference_passes.h"
#include "picture/picture.h"
#include "scale/resize.h"

namespace {

constexpr int kSourceWidth = 4000;
constexpr int kSourceHeight = 3000;

const char *const kKindNames[] = {"Box",     "Bilinear", "Bicubic", "Catmul",
                                  "Lanczos", "Spline",   "BlackMan"};

// A photo-like source: smooth gradients with noise, so that no filter sees a
// flat picture.
const Picture &source_picture() {
    static Picture picture = [] {
        Picture p;
        new_picture(&p, kSourceWidth, kSourceHeight, 3);
        std::mt19937 random(2024);
        for (int y = 0; y < kSourceHeight; ++y) {
            for (int x = 0; x < kSourceWidth; ++x) {
                uint8_t *pixel = &p.data[(static_cast<size_t>(y) * kSourceWidth + x) * 3];
                const unsigned noise = random() % 32;
                pixel[0] = static_cast<uint8_t>((x * 200 / kSourceWidth) + noise);
                pixel[1] = static_cast<uint8_t>((y * 200 / kSourceHeight) + noise);
                pixel[2] = static_cast<uint8_t>(((x + y) % 256 + noise) % 256);
            }
        }
        return p;
    }();
    return picture;
}

bool same_bytes(const Picture &a, const Picture &b) {
    return a.width == b.width && a.height == b.height && a.channels == b.channels &&
           std::memcmp(a.data.get(), b.data.get(),
                       picture_byte_count(a.width, a.height, a.channels)) == 0;
}

template <bool kFast>
void resize(benchmark::State &state) {
    const int kind = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    {
        Picture fast;
        Picture plain;
        copy_picture(&fast, &source_picture());
        copy_picture(&plain, &source_picture());
        scale(&fast, width, height, kind);
        reference::scale(&plain, width, height, kind);
        if (!same_bytes(fast, plain)) {
            state.SkipWithError("fast passes differ from the plain passes");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        Picture picture;
        copy_picture(&picture, &source_picture());
        state.ResumeTiming();
        if (kFast) {
            scale(&picture, width, height, kind);
        } else {
            reference::scale(&picture, width, height, kind);
        }
        benchmark::DoNotOptimize(picture.data.get());
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["src_MP/s"] =
        benchmark::Counter(static_cast<double>(kSourceWidth) * kSourceHeight / 1e6,
                           benchmark::Counter::kIsIterationInvariantRate);
}

void cases(benchmark::internal::Benchmark *benchmark) {
    benchmark->ArgNames({"filter", "w", "h"});
    for (int kind = 0; kind < 7; ++kind) {
        benchmark->Args({kind, 50, 50});
        benchmark->Args({kind, 1024, 768});
    }
    // The machine may be shared: the fastest repetition is the figure that
    // says most about the code.
    benchmark->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->ComputeStatistics("min", [](const std::vector<double> &v) {
            return *std::min_element(v.begin(), v.end());
        });
}

}  // namespace

BENCHMARK(resize<false>)->Name("plain")->Apply(cases);
BENCHMARK(resize<true>)->Name("fast")->Apply(cases);

BENCHMARK_MAIN();
