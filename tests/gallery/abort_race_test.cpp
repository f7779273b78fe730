// SPDX-License-Identifier: GPL-3.0-or-later
// The worker stopped at random points from another thread, as the window's
// "Abort" does: a thousand runs, each of which must end with its index page
// closed, every picture it counted finished, and no thread left behind.
// Built with ThreadSanitizer (make tsan) this also shows data races.
#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "gallery_test_support.h"

namespace fs = std::filesystem;
using namespace gallery_test;

namespace {

int thread_count() {
    int count = 0;
    if (DIR *tasks = ::opendir("/proc/self/task")) {
        while (const dirent *entry = ::readdir(tasks)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        ::closedir(tasks);
    }
    return count;
}

// The thread count once the threads just joined have left the process:
// join returns when a thread has finished its work, and the kernel may
// still list it under /proc/self/task for a moment after that. A thread
// that was really left behind stays in the count.
int settled_thread_count(int expected) {
    int count = thread_count();
    for (int tries = 0; count != expected && tries < 200; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        count = thread_count();
    }
    return count;
}

// jobs: the picture threads of the run (1, or a pool as the window uses).
class AbortRace : public testing::TestWithParam<int> {};

TEST_P(AbortRace, AThousandAbortsAtRandomPointsEachEndCleanly) {
    constexpr int kPictures = 12;
    constexpr int kRuns = 1000;
    ScratchDir scratch;
    fs::create_directory(scratch / "src");
    std::vector<std::string> names;
    for (int i = 0; i < kPictures; ++i) {
        std::string name(1, 'p');
        name += std::to_string(i) + ".jpg";
        names.push_back(name);
        write_fake_picture(scratch / ("src/" + names.back()), 40, 30);
    }
    GallerySettings settings;
    settings.tSrcName = scratch / "src";
    settings.tDstName = scratch / "dst";
    settings.picsColumns = 2;
    settings.tColumnsOnPage = 2;
    const PicturePipeline pipeline = fake_pipeline();
    std::mt19937 random(20261220);
    // A first thread lets the runtime start its own helpers (ThreadSanitizer
    // has one) before the count is taken.
    std::thread([] {}).join();
    const int threadsBefore = thread_count();
    int stoppedEarly = 0;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove_all(settings.tDstName);
        fs::create_directory(settings.tDstName);
        FileList list = make_list(settings, names);
        GenerationState state;
        state.jobs = GetParam();
        state.pages = compute_pages(kPictures, settings.picsColumns, settings.tColumnsOnPage);
        std::atomic<int> signals{0};
        state.onProgress = [&] { ++signals; };
        std::thread worker([&] { Generate(settings, list, state, pipeline); });
        // Stop after a random wait, polling the progress as the window does.
        const auto wait = std::chrono::microseconds(random() % 3000);
        const auto until = std::chrono::steady_clock::now() + wait;
        int progress = 0;
        while (std::chrono::steady_clock::now() < until) {
            const std::lock_guard<std::mutex> lock(state.lock);
            progress = std::max(progress, state.fileNr.load());
        }
        {
            const std::lock_guard<std::mutex> lock(state.lock);
            state.tQuit = 1;
        }
        worker.join();
        ASSERT_EQ(state.tIsWorking, 0) << "run " << run;
        ASSERT_EQ(state.errorString.load(), nullptr) << "run " << run;
        const int done = state.fileNr;
        ASSERT_GE(done, progress);
        ASSERT_LE(done, kPictures);
        stoppedEarly += done < kPictures ? 1 : 0;
        // Every picture counted was finished: its three files are there.
        for (int i = 0; i < done; ++i) {
            ASSERT_TRUE(fs::exists(scratch / ("dst/prev/" + names[i]))) << run << " " << i;
            ASSERT_TRUE(fs::exists(scratch / ("dst/pic/" + names[i] + ".html"))) << run << " " << i;
        }
        ASSERT_FALSE(done < kPictures && fs::exists(scratch / ("dst/prev/" + names[done])))
            << "run " << run << ": a picture after the abort was started";
        // The open index page was closed with its end.
        // A full page opens the next one only while pictures remain.
        const int lastPage = done < kPictures ? done / 4 : (done - 1) / 4;
        const std::string page =
            lastPage == 0 ? "index.html" : std::to_string(lastPage - 1) + "index.html";
        ASSERT_TRUE(read_text(scratch / ("dst/" + page)).ends_with("</html>\n"))
            << "run " << run << " page " << page;
        ASSERT_EQ(signals, done + 1) << "run " << run;
    }
    EXPECT_EQ(settled_thread_count(threadsBefore), threadsBefore);
    // The waits must land inside the runs, or the test tries nothing.
    EXPECT_GT(stoppedEarly, kRuns / 10);
}

INSTANTIATE_TEST_SUITE_P(Jobs, AbortRace, testing::Values(1, 4));

}  // namespace
