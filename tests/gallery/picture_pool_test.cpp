// SPDX-License-Identifier: GPL-3.0-or-later
// The picture threads on their own: every picture once and in order for
// any mix of threads, window and count, costs asked ahead and at the same
// time by several threads, and a stop that starts none of the pictures
// whose cost was asked ahead of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

#include "gallery/work/picture_pool.h"

namespace {

using std::chrono::seconds;

// Many tiny pictures through windows narrower and wider than the threads:
// a wakeup lost between the caller and the threads hangs the run, one
// given out twice shows as a picture worked twice or out of its window.
TEST(PicturePool, EveryPictureOnceInOrderWithinTheWindow) {
    struct Case {
        int threads;
        int window;
        int count;
    };
    const Case cases[] = {
        {1, 1, 500},    {2, 1, 500}, {4, 2, 3000}, {8, 3, 3000},
        {15, 30, 5000}, {6, 12, 3},  {3, 6, 0},    {5, 1000, 700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, window " << c.window << ", "
                                        << c.count << " pictures");
        std::vector<std::atomic<int>> worked(static_cast<size_t>(c.count));
        std::vector<std::atomic<int>> asked(static_cast<size_t>(c.count));
        std::atomic<int> taken{0};
        std::atomic<bool> outsideWindow{false};
        std::atomic<bool> workBeforeCost{false};
        PoolBudget budget;
        budget.cost = [&](int index) {
            ++asked[static_cast<size_t>(index)];
            return uint64_t{1};
        };
        PicturePool pool(
            c.threads, c.count, c.window, [] { return true; },
            [&](int index) {
                // `taken` follows the pool's own count a moment late: one
                // picture past the window is the most that may show.
                if (index > taken.load() + c.window) {
                    outsideWindow = true;
                }
                if (asked[static_cast<size_t>(index)].load() != 1) {
                    workBeforeCost = true;
                }
                ++worked[static_cast<size_t>(index)];
                return PictureOutcome{index % 2 == 0, {}, index};
            },
            budget);
        for (int i = 0; i < c.count; ++i) {
            const auto outcome = pool.take(i);
            ASSERT_TRUE(outcome) << i;
            ASSERT_EQ(outcome->unwritten, i);
            taken = i + 1;
        }
        EXPECT_FALSE(pool.take(c.count));
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(worked[static_cast<size_t>(i)].load(), 1) << i;
            EXPECT_EQ(asked[static_cast<size_t>(i)].load(), 1) << i;
        }
        EXPECT_FALSE(outsideWindow);
        EXPECT_FALSE(workBeforeCost);
    }
}

// Asking a cost reads a file's header; the threads ask for their pictures
// at the same time. Three asks wait for each other here, which a pool that
// asked one at a time would never let happen.
TEST(PicturePool, CostsAreAskedAtTheSameTimeByTheThreads) {
    std::mutex mutex;
    std::condition_variable changed;
    int asking = 0;
    int peak = 0;
    bool timedOut = false;
    PoolBudget budget;
    budget.limit = 1000;
    budget.cost = [&](int index) {
        std::unique_lock<std::mutex> lock(mutex);
        peak = std::max(peak, ++asking);
        changed.notify_all();
        if (index < 3 && !changed.wait_for(lock, seconds(30), [&] { return peak >= 3; })) {
            timedOut = true;
        }
        --asking;
        return uint64_t{10};
    };
    PicturePool pool(
        4, 12, 8, [] { return true; },
        [](int index) {
            return PictureOutcome{true, {}, index};
        },
        budget);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(pool.take(i));
    }
    EXPECT_FALSE(timedOut);
    EXPECT_GE(peak, 3);
}

// The abort comes while later pictures have had their costs asked ahead:
// none of them starts, and the pictures that did start are the first ones
// of the list, each handed back before the pool says there is no more.
// (Pictures 3 and 4 are asked ahead by two threads besides the one that
// waits in picture 2's ask, so the pool needs three.)
TEST(PicturePool, AStopStartsNoneOfThePicturesAskedAhead) {
    for (const int threads : {3, 4, 8}) {
        SCOPED_TRACE(threads);
        std::mutex mutex;
        std::condition_variable changed;
        std::set<int> asked;
        std::set<int> worked;
        std::atomic<bool> allowed{true};
        bool askedAhead = false;
        PoolBudget budget;
        budget.cost = [&](int index) {
            std::unique_lock<std::mutex> lock(mutex);
            asked.insert(index);
            changed.notify_all();
            if (index == 2) {
                // The abort waits for the two pictures after it to be asked.
                askedAhead = changed.wait_for(
                    lock, seconds(30), [&] { return asked.count(3) != 0 && asked.count(4) != 0; });
                allowed = false;
            }
            return uint64_t{0};
        };
        PicturePool pool(
            threads, 40, 2 * threads, [&] { return allowed.load(); },
            [&](int index) {
                const std::lock_guard<std::mutex> lock(mutex);
                worked.insert(index);
                return PictureOutcome{true, {}, index};
            },
            budget);
        int handedBack = 0;
        while (pool.take(handedBack)) {
            ++handedBack;
        }
        EXPECT_TRUE(askedAhead);
        EXPECT_LE(handedBack, 2);
        std::set<int> firstOnes;
        for (int i = 0; i < handedBack; ++i) {
            firstOnes.insert(i);
        }
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(worked, firstOnes);
    }
}

}  // namespace
