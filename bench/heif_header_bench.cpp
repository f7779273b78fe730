// SPDX-License-Identifier: GPL-3.0-or-later
// The header cost of HEIF grids (estimate_picture_cost: the count of its
// items, then libheif's reading of its boxes, never taken from a file read
// before), for the grids of heif_grid_files: a refused grid of 16384
// tiles, and grids within the bound of items at 67 and 244 megapixels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/picture/hostile_files.h"
#include "codecs/cost_estimate.h"
#include "codecs/heif/heif_stream.h"
#include "pixels/decode_limits.h"

int main(int argc, char **argv) {
    char folder[] = "/tmp/heif_header_bench_XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        return 1;
    }
    for (const HostileFile &file : heif_grid_files(1)) {
        if (!write_hostile_file(folder, file)) {
            return 1;
        }
        const std::string path = std::string(folder) + "/" + file.name;
        benchmark::RegisterBenchmark(file.name.c_str(), [path](benchmark::State &state) {
            for (auto _ : state) {
                state.PauseTiming();
                forget_kept_heif_files();
                state.ResumeTiming();
                const PictureCost cost = estimate_picture_cost(path.c_str());
                benchmark::DoNotOptimize(cost.bytes);
                state.counters["refused"] = cost.refused ? 1 : 0;
            }
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
