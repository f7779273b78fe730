// A pool of threads that makes the pictures of a run in list order, ahead
// of the worker that writes their pages, and hands the results back in order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "gallery/picture_work.h"

// How the pool keeps the memory of the pictures in flight within a limit.
struct PoolBudget {
    // The most memory the pictures in flight may hold together, in bytes;
    // 0 sets no limit.
    uint64_t limit = 0;
    // The memory picture `index` will hold while it is made; asked once for
    // every picture, in index order, just before it starts (also with 0
    // threads). Empty: every picture costs 0.
    std::function<uint64_t(int index)> cost;
};

// The number of picture threads for a request of `requested`: itself when
// 1 or more, otherwise one per core (at least 1).
int resolve_jobs(int requested);

// Runs `work(index)` for index 0, 1, ... count - 1. Pictures start in index
// order, each one only while `mayStart()` says yes (it is asked just before
// every start; once it says no, nothing more starts). At most `window`
// pictures are started and not yet taken, so finished results never pile
// up and each thread holds one picture at a time. A picture also waits
// until its cost fits into `budget` beside the pictures in flight; one that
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
    // stopped or `mayStart` said no). A failure thrown by its work is
    // thrown again here.
    std::optional<PictureOutcome> take(int index);

    // Starts nothing more; pictures already started still finish.
    void stop();

    int threads() const { return static_cast<int>(threads_.size()); }

  private:
    struct Slot {
        bool done = false;
        PictureOutcome outcome;
        std::exception_ptr failure;
    };

    void thread_loop();
    bool may_claim_locked();
    bool fits_locked(uint64_t cost) const;
    bool next_may_start_locked() const;
    uint64_t estimate(int index);
    Slot &slot(int index) { return slots_[static_cast<size_t>(index % window_)]; }

    const int count_;
    const int window_;
    std::function<bool()> mayStart_;
    Work work_;
    PoolBudget budget_;
    std::mutex mutex_;
    // The picture threads wait on `workers_` for something to start, the
    // caller on `ready_` for its result. Only one picture can be estimated
    // or started at a time, so one thread is woken for it; waking them all
    // at every step had fifteen threads fight over the lock for each small
    // picture.
    std::condition_variable workers_;
    std::condition_variable ready_;
    std::vector<Slot> slots_;
    int nextStart_ = 0;  // pictures below it have been started
    int taken_ = 0;      // pictures below it have been taken
    bool stopped_ = false;
    // The cost of picture nextStart_ once a thread has asked for it; while
    // `estimating_`, one thread asks it outside the lock.
    std::optional<uint64_t> nextCost_;
    bool estimating_ = false;
    uint64_t inFlightCost_ = 0;  // the costs of the pictures in work
    int inFlight_ = 0;
    std::vector<std::thread> threads_;
};
