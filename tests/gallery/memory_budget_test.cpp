// SPDX-License-Identifier: GPL-3.0-or-later
// The memory budget of the picture threads: the pool keeps the estimated
// memory in flight within it (a picture over it runs alone), the default
// budget follows the machine and its cgroup, and pictures the estimate
// refuses are skipped with a message naming them, in list order, the same
// gallery on every thread count and budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "codecs/common/decoder.h"
#include "gallery/work/memory_budget.h"
#include "gallery/work/picture_pool.h"
#include "gallery/work/picture_refusal.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;
using namespace gallery_test;

namespace {

// What the work of a pool saw: the costs and counts of the pictures in
// flight at their highest, and whether an over-budget picture had company.
struct InFlightRecord {
    // Guards the fields below: the pool's threads call both the cost function and the work.
    std::mutex mutex;
    // The sum and number of pictures between the two locked blocks of the work; both are back at 0
    // once all work has returned.
    uint64_t cost = 0;
    int count = 0;
    // Raised only while at least two pictures are in flight, so a lone picture over the budget
    // does not count against the limit.
    uint64_t peakCost = 0;
    int peakCount = 0;
    // Set when a picture over the budget starts beside another. The opposite order, a small
    // picture joining a big one, shows in peakCost instead.
    bool overBudgetInCompany = false;
    std::vector<int> costAsked;
};

// Each case runs a pool whose work only books its cost in and out and sleeps in between. The books
// then show whether the pool let too much in at once.
TEST(PoolBudget, ThePicturesInFlightStayWithinTheBudget) {
    struct Case {
        const char *what;
        std::vector<uint64_t> costs;
        uint64_t limit;
        int threads;
    };
    // In the mixed case 5 + 20 + 1 + 1 = 27 fit under 30, but 25 more would make 52; the 30 equals
    // the limit and so is not over it. Near the top of the range a plain sum wraps: ~0 + 1 is 0,
    // which would look like an empty pool.
    const Case cases[] = {
        {"equal pictures, three fit", std::vector<uint64_t>(12, 10), 30, 6},
        {"mixed sizes", {5, 20, 1, 1, 25, 3, 30, 2, 2, 9, 17, 4}, 30, 8},
        {"pictures over the budget run alone", {10, 100, 10, 10, 100, 100, 10, 10}, 30, 4},
        {"every picture over the budget", std::vector<uint64_t>(6, 50), 30, 4},
        {"costs near the top of the range", {~0ULL, 1, ~0ULL - 1, 1, 1}, ~0ULL - 2, 4},
        {"unknown costs (0) never wait", std::vector<uint64_t>(10, 0), 1, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int count = static_cast<int>(c.costs.size());
        InFlightRecord seen;
        PoolBudget budget;
        budget.limit = c.limit;
        // Returns the cost from the table and notes who was asked about, which the check at the
        // end of the case needs.
        budget.cost = [&](int index) {
            const std::lock_guard<std::mutex> lock(seen.mutex);
            seen.costAsked.push_back(index);
            return c.costs[static_cast<size_t>(index)];
        };
        // Declared after the record and the budget, so it is destroyed before them; its functions
        // hold references to the record and the case.
        PicturePool pool(
            c.threads, count, 2 * c.threads, [] { return true; },
            [&](int index) {
                const uint64_t cost = c.costs[static_cast<size_t>(index)];
                {
                    // Held for the booking alone. If the lock lasted through the sleep, the
                    // pictures would wait for each other here and never overlap.
                    const std::lock_guard<std::mutex> lock(seen.mutex);
                    seen.cost += cost;
                    ++seen.count;
                    seen.peakCount = std::max(seen.peakCount, seen.count);
                    if (seen.count > 1) {
                        seen.peakCost = std::max(seen.peakCost, seen.cost);
                    }
                    seen.overBudgetInCompany |= seen.count > 1 && cost > c.limit;
                }
                // Long enough for the others to join if the pool let them.
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                const std::lock_guard<std::mutex> lock(seen.mutex);
                seen.cost -= cost;
                --seen.count;
                // The index travels back in the outcome, so that the loop below can tell that
                // take(i) hands over picture i and not whichever finished first.
                return PictureOutcome{true, {}, index};
            },
            budget);
        for (int i = 0; i < count; ++i) {
            const auto outcome = pool.take(i);
            // Must stop the test on failure, since the next line reads through the outcome.
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->unwritten, i);
        }
        // When every picture is over the budget, none should ever have company, and the peak stays
        // at its initial 0.
        EXPECT_LE(seen.peakCost, c.limit);
        EXPECT_FALSE(seen.overBudgetInCompany);
        // The threads ask ahead, each for its own picture, in any order.
        std::sort(seen.costAsked.begin(), seen.costAsked.end());
        // The indices 0 to count - 1. Compared with the sorted list, a picture asked about twice
        // or left out makes the two differ.
        std::vector<int> everyIndex(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            everyIndex[static_cast<size_t>(i)] = i;
        }
        EXPECT_EQ(seen.costAsked, everyIndex) << "each cost once";
    }
}

// The budget limits, but does not serialise: pictures that fit together
// are in flight together. The first three wait for each other, so a pool
// that ran fewer at once would never finish them.
TEST(PoolBudget, PicturesThatFitRunTogether) {
    std::mutex mutex;
    std::condition_variable changed;
    int inFlight = 0;
    int peak = 0;
    bool timedOut = false;
    PoolBudget budget;
    // 30 / 10 lets three pictures in. The pool has six threads for nine pictures, so the budget is
    // what holds the number down.
    budget.limit = 30;
    budget.cost = [](int) { return uint64_t{10}; };
    PicturePool pool(
        6, 9, 12, [] { return true; },
        [&](int index) {
            std::unique_lock<std::mutex> lock(mutex);
            peak = std::max(peak, ++inFlight);
            changed.notify_all();
            // Waiting releases the mutex, which lets the next picture in to raise the peak. The
            // condition looks at peak, which never falls, and not at inFlight: a picture that
            // wakes late still sees 3 after the others have left. The time limit turns a pool that
            // serialises into a failed test instead of a hang.
            if (index < 3 &&
                !changed.wait_for(lock, std::chrono::seconds(30), [&] { return peak >= 3; })) {
                timedOut = true;
            }
            --inFlight;
            return PictureOutcome{true, {}, index};
        },
        budget);
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(pool.take(i));
    }
    EXPECT_FALSE(timedOut);
    // Two would mean that the budget serialised too much, four that it let 40 in under a limit of
    // 30.
    EXPECT_EQ(peak, 3);
}

// Every picture costs 1000 against a limit of 1, so each is over the budget and must still run.
// The shared event list shows the order of the two calls.
TEST(PoolBudget, OneThreadOrNoneAsksEveryCostBeforeItsWork) {
    for (const int threads : {0, 1}) {
        SCOPED_TRACE(threads);
        std::vector<std::string> events;
        std::mutex mutex;
        PoolBudget budget;
        budget.limit = 1;
        budget.cost = [&](int index) {
            const std::lock_guard<std::mutex> lock(mutex);
            events.push_back("cost " + std::to_string(index));
            return uint64_t{1000};
        };
        PicturePool pool(
            threads, 3, 2, [] { return true; },
            [&](int index) {
                const std::lock_guard<std::mutex> lock(mutex);
                events.push_back("work " + std::to_string(index));
                return PictureOutcome{true, {}, index};
            },
            budget);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(pool.take(i));
        }
        // Strictly alternating: the cost of picture 1 is asked after the work of picture 0, not
        // ahead of it.
        EXPECT_EQ(events, (std::vector<std::string>{"cost 0", "work 0", "cost 1", "work 1",
                                                    "cost 2", "work 2"}));
    }
}

TEST(DefaultMemoryBudget, AQuarterOfTheSmallerLimitAtMostTwoGigabytes) {
    constexpr uint64_t kGiB = 1ULL << 30;
    // The smaller of the two limits, divided by 4, then held between 1 and 2 GiB. 64 GiB gives 16
    // and is cut to 2; a cgroup of 2 GiB on the same machine gives a half. A missing cgroup limit
    // leaves the physical memory to decide, while a limit of 0 counts and ends at the lower bound
    // of 1.
    const struct {
        uint64_t physical;
        std::optional<uint64_t> cgroup;
        uint64_t budget;
    } cases[] = {
        {4 * kGiB, std::nullopt, kGiB},
        {64 * kGiB, std::nullopt, 2 * kGiB},
        {64 * kGiB, 2 * kGiB, kGiB / 2},
        {2 * kGiB, 64 * kGiB, kGiB / 2},
        {64 * kGiB, 0, 1},
        {0, std::nullopt, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(memory_budget_from(c.physical, c.cgroup), c.budget)
            << c.physical << " " << c.cgroup.value_or(0);
    }
    // The result depends on the machine running the test, so only its bounds can be checked.
    const uint64_t own = default_memory_budget();
    EXPECT_GE(own, 1u);
    EXPECT_LE(own, kMaxDefaultMemoryBudget);
}

// A made-up cgroup tree stands under a scratch folder, which is passed in as the root. The limit
// is the smallest number found from the process's own group upwards.
TEST(DefaultMemoryBudget, TheTightestCgroupLimitOnTheWayToTheRoot) {
    ScratchDir root;
    const auto limit_file = [&](const std::string &dir, const std::string &text) {
        fs::create_directories(root / dir);
        write_text(root / (dir + "/memory.max"), text);
    };
    // "max" sets no limit and "junk" is passed over, so both leave the search to the folders
    // above.
    limit_file("a", "max\n");
    limit_file("a/b", "8000000000\n");
    limit_file("a/b/c", "max\n");
    limit_file("a/b/c/d", "9000000000\n");
    limit_file("x", "1000\n");
    limit_file("x/y", "junk\n");
    fs::create_directories(root / "x/y/z");  // no memory.max of its own
    limit_file("m", "max\n");
    // For /a/b/c/d the way up reads 9000000000, max, 8000000000 and max, and the smallest number
    // wins. /x/y/z finds no file, then junk, then 1000. Only the line starting with "0::" is
    // followed. A path with ".." gives no limit, even though this one would lead to x and its
    // 1000.
    const struct {
        const char *procSelfCgroup;
        std::optional<uint64_t> limit;
    } cases[] = {
        {"0::/a/b/c/d\n", 8000000000},
        {"0::/a/b/c\n", 8000000000},
        {"0::/a\n", std::nullopt},
        {"0::/x/y/z\n", 1000},
        {"0::/m\n", std::nullopt},
        {"12:memory:/a/b\n0::/a/b/c/d\n", 8000000000},  // cgroup v1 lines beside
        {"4:memory:/a/b\n", std::nullopt},              // cgroup v1 only
        {"0::/a/b/../../x\n", std::nullopt},
        {"0::/missing\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cgroup_memory_limit(c.procSelfCgroup, root.str()), c.limit) << c.procSelfCgroup;
    }
}

TEST(PictureRefusal, TheMessageSaysSizeAndCap) {
    // A refused cost of the given size; a width of 0 stands for a picture whose size is not known.
    const auto cost = [](uint64_t width, uint64_t height) {
        PictureCost c;
        c.known = width > 0;
        c.refused = true;
        c.width = width;
        c.height = height;
        return c;
    };
    // The cap is named only when the size is over it: 4000 x 3000 is 12 megapixels, under the cap
    // of 250, so that refusal had another reason. 2^40 x 2^40 is 2^80, which wraps to 0 in 64
    // bits, and must still read as over the cap. With a cap of 0 just the size is given, and with
    // an unknown size neither.
    const struct {
        PictureCost cost;
        uint64_t cap;
        const char *text;
    } cases[] = {
        {cost(37837, 37837), 250'000'000, "too large (37837 x 37837 pixels, cap 250 megapixels)"},
        {cost(20000, 20000), 1'500'000, "too large (20000 x 20000 pixels, cap 1.5 megapixels)"},
        {cost(4000, 3000), 250'000'000, "too large to decode (4000 x 3000 pixels)"},
        {cost(1ULL << 40, 1ULL << 40), 250'000'000,
         "too large (1099511627776 x 1099511627776 pixels, cap 250 megapixels)"},
        {cost(20000, 20000), 0, "too large to decode (20000 x 20000 pixels)"},
        {cost(0, 0), 250'000'000, "too large to decode"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(refusal_text(c.cost, c.cap), c.text);
    }
}

// ---- Refused pictures in a run ----

// The fake pictures the estimate below refuses: over 250 megapixels.
constexpr uint64_t kFakeCap = 250'000'000;

// At namespace scope because noting_load has no parameter to carry them; the mutex is for the
// threads that load pictures at the same time.
std::mutex loadedMutex;
std::set<std::string> loadedPaths;

// The stand-in header reader: "PIC w h" costs w x h x 3 bytes and is
// refused over kFakeCap pixels.
PictureCost fake_estimate(const char *path, const OutputBytes &) {
    PictureCost cost;
    unsigned long long width = 0;
    unsigned long long height = 0;
    // Without both numbers the cost goes back as constructed, with no size and no refusal filled
    // in.
    if (std::sscanf(read_text(path).c_str(), "PIC %llu %llu", &width, &height) != 2) {
        return cost;
    }
    cost.known = true;
    cost.width = width;
    cost.height = height;
    cost.bytes = width * height * 3;
    // Exactly the cap still passes. bomb3.webp, 250001 x 1000, is over it by 1000 pixels.
    cost.refused = width * height > kFakeCap;
    return cost;
}

// The stand-in loader, noting every file it is asked to decode; it never
// decodes a picture the estimate refuses (it would take gigabytes).
int noting_load(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
    {
        // Noted before the refusal check, so that a refused picture that reaches the loader leaves
        // its name for the test to find.
        const std::lock_guard<std::mutex> lock(loadedMutex);
        loadedPaths.insert(fs::path(path).filename().string());
    }
    if (fake_estimate(path, {}).refused) {
        sink.abort();
        return -1;
    }
    return gallery_test::fake_load_rows(source, path, sink, rule);
}

// The same ten pictures go through six runs, two thread counts by three budgets. Each run must
// skip the same three, and all must leave the same gallery as the first.
TEST(RefusedPictures, AreSkippedAndNamedInListOrderTheSameOnEveryThreadCount) {
    ScratchDir scratch;
    fs::create_directory(scratch / "src");
    const struct {
        const char *name;
        int width, height;
    } pictures[] = {{"a.jpg", 400, 300},  {"bomb1.jpg", 40000, 40000}, {"b.jpg", 2000, 1500},
                    {"c.jpg", 64, 64},    {"bomb2.gif", 16000, 16000}, {"d.jpg", 3000, 3000},
                    {"e.jpg", 100, 20},   {"f.jpg", 2500, 2000},       {"bomb3.webp", 250001, 1000},
                    {"g.jpg", 1800, 1200}};
    std::vector<std::string> names;
    for (const auto &picture : pictures) {
        write_fake_picture(scratch / ("src/" + std::string(picture.name)), picture.width,
                           picture.height);
        names.push_back(picture.name);
    }
    PicturePipeline pipeline = fake_pipeline();
    pipeline.loadRows = noting_load;
    pipeline.estimateCost = fake_estimate;
    const std::string source = scratch / "src";
    // In the order of the list, not the order in which threads come to the pictures.
    const std::vector<std::string> expectedMessages = {
        source + "/bomb1.jpg: too large (40000 x 40000 pixels, cap 250 megapixels)",
        source + "/bomb2.gif: too large (16000 x 16000 pixels, cap 250 megapixels)",
        source + "/bomb3.webp: too large (250001 x 1000 pixels, cap 250 megapixels)",
    };
    // The messages name the cap of the process; the test's own is set.
    const uint64_t capBefore = decode_pixel_limit();
    set_decode_pixel_limit(kFakeCap);
    std::optional<std::map<std::string, std::string>> first;
    // Budgets: the default, one that lets a single picture run at a time,
    // and one that makes every larger picture run alone.
    for (const int jobs : {1, 4}) {
        // Under 20,000,000, d.jpg is over the budget by itself with 3000 x 3000 x 3 = 27,000,000
        // bytes. b.jpg and f.jpg, at 9,000,000 and 15,000,000, each fit but not together.
        for (const uint64_t budget : {uint64_t{0}, uint64_t{1}, uint64_t{20'000'000}}) {
            SCOPED_TRACE("jobs " + std::to_string(jobs) + " budget " + std::to_string(budget));
            loadedPaths.clear();
            GallerySettings settings;
            settings.tSrcName = source;
            settings.tDstName = scratch / "dst";
            // Each run starts from an empty destination; files left by the run before would
            // otherwise hide missing ones in the comparison.
            fs::remove_all(settings.tDstName);
            fs::create_directory(settings.tDstName);
            settings.picsColumns = 3;
            settings.tColumnsOnPage = 2;
            FileList list = make_list(settings, names);
            GenerationState state;
            state.jobs = jobs;
            state.memoryBudget = budget;
            state.pages =
                compute_pages(list.filesInDir, settings.picsColumns, settings.tColumnsOnPage);
            std::vector<std::string> shown;
            state.showMessage = [&](const WorkerMessage &message) {
                shown.push_back(message_line(message));
            };
            Generate(settings, list, state, pipeline);
            EXPECT_EQ(state.errorString, nullptr);
            // Refused pictures count as handled: seven written and three skipped.
            EXPECT_EQ(state.fileNr, 10);
            EXPECT_EQ(shown, expectedMessages);
            for (const char *bomb : {"bomb1.jpg", "bomb2.gif", "bomb3.webp"}) {
                EXPECT_EQ(loadedPaths.count(bomb), 0u) << bomb << " was decoded";
                EXPECT_FALSE(fs::exists(scratch / ("dst/prev/" + std::string(bomb))));
                EXPECT_FALSE(fs::exists(scratch / ("dst/pic/" + std::string(bomb) + ".html")));
            }
            EXPECT_TRUE(fs::exists(scratch / "dst/prev/g.jpg"));
            EXPECT_EQ(read_text(scratch / "dst/index.html").find("bomb"), std::string::npos);
            const auto tree = tree_of(scratch / "dst");
            if (!first) {
                first = tree;
            } else {
                // A plain truth check, since EXPECT_EQ would print both galleries in full when
                // they differ.
                EXPECT_TRUE(tree == *first) << "the gallery differs";
            }
        }
    }
    // The cap belongs to the whole process, so later tests would otherwise run with this one.
    set_decode_pixel_limit(capBefore);
}

}  // namespace
