// SPDX-License-Identifier: GPL-3.0-or-later
// A pool of threads that makes the pictures of a run in list order, ahead
// of the worker that writes their pages, and hands the results back in order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "gallery/work/picture_work.h"

// How the pool keeps the memory of the pictures in flight within a limit.
struct PoolBudget {
    // The most memory the pictures in flight may hold together, in bytes;
    // 0 sets no limit.
    uint64_t limit = 0;
    // The memory picture `index` will hold while it is made; asked once for
    // every picture before it starts. The threads ask ahead and at the
    // same time, so the asks come in any order, and a picture asked for
    // may never start when the pool stops. With 0 threads or 1 every picture is asked just before
    // its work, in index order. Empty: every picture costs 0.
    std::function<uint64_t(int index)> cost;
};

// The number of picture threads for a request of `requested`: itself when
// 1 or more, otherwise one per core (at least 1).
int resolve_jobs(int requested);

// Runs `work(index)` for index 0, 1, ... count - 1. Pictures start in index
// order, each one only while `mayStart()` says yes (it is asked just before
// every start; once it says no, nothing more starts), so the pictures
// started are always the first ones of the list. The threads ask the costs
// of the next pictures ahead, so that the next start seldom waits for one.
// At most `window` pictures have their cost asked and are not yet taken
// back, so finished results never pile up; each thread works on one
// picture at a time. A picture also waits until
// its cost fits into `budget` beside the pictures in flight; one that
// alone exceeds the budget waits until nothing else is in flight and then
// runs alone, so the budget only orders the work and never drops a picture.
// With 0 threads the work runs inside take(), on the caller's thread.
class PicturePool {
  public:
    using Work = std::function<PictureOutcome(int index)>;

    // Starts up to `threads` threads (fewer when the system refuses more;
    // then the caller's thread does the work as with 0).
    PicturePool(int threads, int count, int window, std::function<bool()> mayStart, Work work,
                PoolBudget budget = {});
    // Starts nothing more, lets the pictures in hand finish, joins.
    ~PicturePool();
    PicturePool(const PicturePool &) = delete;
    PicturePool &operator=(const PicturePool &) = delete;

    // Waits for picture `index`, which must be the next one not yet taken.
    // Returns its outcome, or none when it was never started (the pool was
    // stopped or `mayStart` said no) or is past the last picture. A
    // failure thrown by its work is thrown again here.
    std::optional<PictureOutcome> take(int index);

    // Starts nothing more; pictures already started still finish.
    void stop();

    int threads() const { return static_cast<int>(threads_.size()); }

  private:
    // The picture of one place in the window, from the ask of its cost to
    // its taking back by the caller.
    struct Slot {
        // Set once `outcome` or `failure` holds the result; the caller
        // reads a finished result without the lock.
        std::atomic<bool> done{false};
        PictureOutcome outcome;
        std::exception_ptr failure;
        bool costKnown = false;  // under the lock, as `cost`
        uint64_t cost = 0;
    };

    // What a thread does next: start a picture, ask a picture's cost, or
    // wait for one of the two.
    enum class Step { start, estimate, wait, leave };

    // The threads to wake once a step has let the lock go: waking a thread
    // while holding the lock it needs would only put it to sleep again.
    struct Wakeups {
        bool caller = false;
        bool idleThread = false;
        void deliver(PicturePool &pool);
    };

    void thread_loop();
    Step next_step_locked() const;
    bool may_ask_cost_locked() const;
    bool next_may_start_locked() const;
    void wait_locked(std::unique_lock<std::mutex> &lock, Wakeups &wakeups);
    void note_more_work_locked(Wakeups &wakeups) const;
    void run_work(int index);
    void stop_locked();
    bool fits_locked(uint64_t cost) const;
    void wake_for_room();
    uint64_t estimate(int index);
    std::optional<PictureOutcome> take_from_slot(int index);
    Slot &slot(int index) { return slots_[static_cast<size_t>(index % window_)]; }
    const Slot &slot(int index) const { return slots_[static_cast<size_t>(index % window_)]; }

    const int count_;
    const int window_;
    // How much room the caller lets open in the window before it wakes a
    // thread that waits for it; that thread wakes the next one, so the
    // caller, which commits every picture in order, pays for one wakeup in
    // `batch_` pictures rather than one in each.
    const int batch_;
    std::function<bool()> mayStart_;
    Work work_;
    PoolBudget budget_;
    std::mutex mutex_;
    // Threads with nothing to do wait on `idleThreads_`, the caller on `ready_`
    // for its result.
    std::condition_variable idleThreads_;
    std::condition_variable ready_;
    std::vector<Slot> slots_;
    // The counters the caller reads without the lock; written under it,
    // except `taken_`, which only the caller writes.
    std::atomic<int> asked_{0};  // pictures below it have their cost asked
    std::atomic<int> taken_{0};  // pictures below it have been taken back
    std::atomic<int> idle_{0};   // threads waiting on `idleThreads_`
    int started_ = 0;            // pictures below it have been started
    int callerWaitsFor_ = -1;    // the picture the caller waits for
    bool stopped_ = false;
    uint64_t inFlightCost_ = 0;  // the costs of the pictures in work
    int inFlight_ = 0;
    std::vector<std::thread> threads_;
};
