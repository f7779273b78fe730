// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli over hostile pictures whose codec a container hands to
// another library (JPEG in TIFF, HEIF grids) and over big single strips:
// each alone and eight of each together at the default thread count, in a
// child whose peak resident size is measured; every refused file is named
// with its reason and every honest one written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "../support/address_sanitizer.h"
#include "cli_child.h"
#include "hostile_files.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

using test_support::under_address_sanitizer;

struct Kind {
    std::string name;
    std::string bytes;
    std::string reason;  // of its refusal; empty for a file that is written
};

std::vector<Kind> kinds() {
    const std::string jpegReason = "too large to decode (15800 x 15800 pixels)";
    const std::string gridReason = "too large to decode (16385 items, at most 4064)";
    std::vector<Kind> all = {
        {"jpeg_in_tiff_rgb.tif", jpeg_in_tiff(progressive_rgb_jpeg(15800, 15800), 15800, 15800, 3),
         jpegReason},
        {"jpeg_in_tiff_cmyk.tif",
         jpeg_in_tiff(progressive_cmyk_jpeg(15800, 15800), 15800, 15800, 4), jpegReason},
        {"one_strip_10000.tif", one_strip_tiff(10000, 10000), ""},
        {"one_strip_12000.tif", one_strip_tiff(12000, 12000), ""},
        {"heic_grid_16384.heic", heif_grid(128, 128, false), gridReason},
        {"avif_grid_16384.avif", heif_grid(128, 128, true), gridReason},
    };
    std::vector<Kind> made;
    for (Kind &kind : all) {
        if (kind.bytes.empty()) {
            std::printf("no encoder for %s: not tried\n", kind.name.c_str());
        } else {
            made.push_back(std::move(kind));
        }
    }
    return made;
}

struct CliRun {
    int status = -1;
    uint64_t peak = 0;  // bytes resident at most
    std::string err;
};

// Runs tessarine-cli from `source` into `destination` and waits for it,
// with its peak resident size from the kernel's account of the child.
CliRun run_cli(const fs::path &source, const fs::path &destination) {
    const fs::path errFile = destination.string() + ".err";
    const pid_t child = cli_test::start_cli({source.string(), destination.string()}, errFile);
    CliRun run;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.peak = static_cast<uint64_t>(usage.ru_maxrss) * 1024;
    run.err = read_bytes(errFile);
    return run;
}

class HostilePicturesCli : public testing::Test {
  protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::path(TESSARINE_BINARY_DIR) / "hostile_pictures_cli" / name;
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A folder holding `copies` of each kind, numbered.
    fs::path folder_of(const std::string &name, const std::vector<Kind> &files, int copies) {
        const fs::path folder = root_ / name;
        fs::create_directories(folder);
        for (int copy = 1; copy <= copies; ++copy) {
            for (const Kind &kind : files) {
                std::ofstream(folder / (std::to_string(copy) + "_" + kind.name), std::ios::binary)
                    << kind.bytes;
            }
        }
        return folder;
    }

    // Checks the run's messages: each refused file named with its reason.
    static void expect_reasons(const CliRun &run, const fs::path &folder,
                               const std::vector<Kind> &files, int copies) {
        int written = 0;
        for (int copy = 1; copy <= copies; ++copy) {
            for (const Kind &kind : files) {
                const fs::path path = folder / (std::to_string(copy) + "_" + kind.name);
                if (kind.reason.empty()) {
                    ++written;
                } else {
                    EXPECT_NE(run.err.find(path.string() + ": " + kind.reason), std::string::npos)
                        << path << "\n"
                        << run.err;
                }
            }
        }
        EXPECT_NE(run.err.find(std::to_string(written) + " picture"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("not a picture"), std::string::npos) << run.err;
    }

    fs::path root_;
};

// Alone, the worst of them took 1.9 GB before (the CMYK JPEG in a TIFF).
TEST_F(HostilePicturesCli, EachAloneIsRefusedWithItsReasonOrWrittenWithinItsMemory) {
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const fs::path folder = folder_of(kind.name + ".src", {kind}, 1);
        const CliRun run = run_cli(folder, root_ / (kind.name + ".out"));
        EXPECT_EQ(run.status, 0) << run.err;
        expect_reasons(run, folder, {kind}, 1);
        if (!under_address_sanitizer()) {
            EXPECT_LE(run.peak, 128 * kMiB) << run.peak / kMiB << " MiB";
        }
    }
}

// Eight of each took 7.45 GiB before (the CMYK ones alone).
TEST_F(HostilePicturesCli, EightOfEachTogetherStayWithinTheirMemory) {
    const std::vector<Kind> files = kinds();
    const fs::path folder = folder_of("eight", files, 8);
    const CliRun run = run_cli(folder, root_ / "eight.out");
    EXPECT_EQ(run.status, 0) << run.err;
    expect_reasons(run, folder, files, 8);
    if (!under_address_sanitizer()) {
        EXPECT_LE(run.peak, 512 * kMiB) << run.peak / kMiB << " MiB";
    }
    std::printf("eight of each kind: peak %llu MiB\n",
                static_cast<unsigned long long>(run.peak / kMiB));
}

}  // namespace
