// SPDX-License-Identifier: GPL-3.0-or-later
// The second stop: pictures in flight are cancelled inside their work,
// leave no file of theirs, and count like pictures that do not decode;
// the pictures before them stay whole and the index page gets its end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gallery_test_support.h"
#include "pixels/decode_limits.h"

namespace fs = std::filesystem;
using namespace gallery_test;

namespace {

std::atomic<int> blockedPictures{0};

bool is_slow(const char *path) {
    return fs::path(path).filename().string().starts_with("slow");
}

// Waits, as a long decode would, until the work is cancelled (or half a
// minute has gone, which the test then sees as files left behind).
// Returns true when cancelled.
bool wait_for_cancel() {
    ++blockedPictures;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!decode_cancelled() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return decode_cancelled();
}

// A decode of a "slow" picture that runs until cancelled, and then fails
// as a cancelled decode does.
int blocking_load(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
    if (is_slow(path) && wait_for_cancel()) {
        sink.abort();
        return -1;
    }
    return gallery_test::fake_load_rows(source, path, sink, rule);
}

// A copy of a "slow" picture that starts once the work is cancelled: the
// thumbnail and the picture are written all the same, and must go again.
std::optional<CopyRefusal> blocking_copy(int source, const char *path, int target) {
    if (is_slow(path)) {
        wait_for_cancel();
    }
    return fake_pipeline().copyFile(source, path, target);
}

TEST(SecondStop, PicturesInFlightLeaveNoFilesAndTheRunEndsAsInterrupted) {
    const std::vector<std::string> names = {"a.jpg",     "b.jpg", "slow1.jpg",
                                            "slow2.jpg", "c.jpg", "d.jpg"};
    struct Case {
        const char *what;
        int jobs;
        bool blockInCopy;
    };
    const Case cases[] = {
        {"decode cancelled, two threads", 2, false},
        {"decode cancelled, the worker's own thread", 1, false},
        {"cancelled after the thumbnail, two threads", 2, true},
        {"cancelled after the thumbnail, the worker's own thread", 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch;
        fs::create_directory(scratch / "src");
        fs::create_directory(scratch / "dst");
        for (const std::string &name : names) {
            write_fake_picture(scratch / ("src/" + name), 40, 30);
        }
        GallerySettings settings;
        settings.tSrcName = scratch / "src";
        settings.tDstName = scratch / "dst";
        FileList list = make_list(settings, names);
        PicturePipeline pipeline = fake_pipeline();
        if (c.blockInCopy) {
            pipeline.copyFile = blocking_copy;
        } else {
            pipeline.loadRows = blocking_load;
        }
        GenerationState state;
        state.jobs = c.jobs;
        state.pages = 1;
        std::atomic<int> signals{0};
        state.onProgress = [&] { ++signals; };
        blockedPictures = 0;
        std::thread worker([&] { Generate(settings, list, state, pipeline); });
        // Both slow pictures are in hand with two threads, one without.
        const int inHand = c.jobs;
        while (blockedPictures < inHand) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        {
            const std::lock_guard<std::mutex> lock(state.lock);
            state.tQuit = 1;
        }
        state.cancelPictures = true;
        worker.join();
        EXPECT_EQ(state.errorString.load(), nullptr);
        EXPECT_EQ(state.fileNr, 2 + inHand);
        EXPECT_EQ(signals, state.fileNr + 1);
        for (const char *done : {"a.jpg", "b.jpg"}) {
            EXPECT_TRUE(fs::exists(scratch / ("dst/prev/" + std::string(done)))) << done;
            EXPECT_TRUE(fs::exists(scratch / ("dst/pic/" + std::string(done)))) << done;
            EXPECT_TRUE(fs::exists(scratch / ("dst/pic/" + std::string(done) + ".html"))) << done;
        }
        for (const char *gone : {"slow1.jpg", "slow2.jpg", "c.jpg", "d.jpg"}) {
            EXPECT_FALSE(fs::exists(scratch / ("dst/prev/" + std::string(gone)))) << gone;
            EXPECT_FALSE(fs::exists(scratch / ("dst/pic/" + std::string(gone)))) << gone;
            EXPECT_FALSE(fs::exists(scratch / ("dst/pic/" + std::string(gone) + ".html"))) << gone;
        }
        const std::string index = read_text(scratch / "dst/index.html");
        EXPECT_TRUE(index.ends_with("</html>\n"));
        EXPECT_NE(index.find("b.jpg"), std::string::npos);
        EXPECT_EQ(index.find("slow"), std::string::npos);
    }
}

}  // namespace
