// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one fuzz target over every input kept in its corpus folder: the
// seeds and the inputs that once found a fault. The target's own checks
// abort on a wrong result; the sanitizer build catches memory faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

namespace fs = std::filesystem;

TEST(KeptInputs, EachRunsCleanThroughTheTarget) {
    const fs::path folder = FUZZ_CORPUS_DIR;
    if (!fs::is_directory(folder)) {
        GTEST_SKIP() << "no kept inputs in " << folder;
    }
    std::vector<fs::path> inputs;
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path &input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // Named before the run, so an abort inside tells which input did it.
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", input.filename().c_str(), bytes.size());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << input;
    }
    EXPECT_FALSE(inputs.empty());
}

}  // namespace
