// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the resize engine on a 4000 x 3000 RGB picture, per filter and
// target size, against the plain one-sample-at-a-time passes: source
// megapixels per second of each on one thread, and their ratio. Before
// timing, each case checks that both give the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

#include "../tests/scale/reference_passes.h"
#include "pixels/picture.h"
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

using Clock = std::chrono::steady_clock;

// Seconds one resize of a fresh copy of the source takes.
double time_resize(bool fast, int width, int height, int kind) {
    Picture picture;
    copy_picture(&picture, &source_picture());
    const Clock::time_point start = Clock::now();
    if (fast) {
        scale(&picture, width, height, kind);
    } else {
        reference::scale(&picture, width, height, kind);
    }
    benchmark::DoNotOptimize(picture.data.get());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration times the plain passes and then the fast ones, so that both
// see the same load on a shared machine; the figures are the best times.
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
    double bestPlain = 1e30;
    double bestFast = 1e30;
    for (auto _ : state) {
        const double plain = time_resize(false, width, height, kind);
        const double fast = time_resize(true, width, height, kind);
        bestPlain = std::min(bestPlain, plain);
        bestFast = std::min(bestFast, fast);
        state.SetIterationTime(fast);
    }
    const double megapixels = static_cast<double>(kSourceWidth) * kSourceHeight / 1e6;
    state.SetLabel(kKindNames[kind]);
    state.counters["plain_MP/s"] = megapixels / bestPlain;
    state.counters["fast_MP/s"] = megapixels / bestFast;
    state.counters["speedup"] = bestPlain / bestFast;
}

void cases(benchmark::internal::Benchmark *benchmark) {
    benchmark->ArgNames({"filter", "w", "h"});
    for (int kind = 0; kind < 7; ++kind) {
        benchmark->Args({kind, 50, 50});
        benchmark->Args({kind, 1024, 768});
    }
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
}

}  // namespace

BENCHMARK(resize)->Apply(cases);

BENCHMARK_MAIN();
