// The picture threads: in-order starts within a memory budget, a bounded
// window, in-order results.
#include "gallery/picture_pool.h"

#include <algorithm>
#include <system_error>
#include <utility>

int resolve_jobs(int requested) {
    if (requested >= 1) {
        return requested;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

PicturePool::PicturePool(int threads, int count, int window, std::function<bool()> mayStart,
                         Work work, PoolBudget budget)
    : count_(std::max(0, count)),
      window_(std::max(1, window)),
      mayStart_(std::move(mayStart)),
      work_(std::move(work)),
      budget_(std::move(budget)),
      slots_(static_cast<size_t>(window_)) {
    threads_.reserve(static_cast<size_t>(std::max(0, threads)));
    for (int i = 0; i < threads; ++i) {
        try {
            threads_.emplace_back([this] { thread_loop(); });
        } catch (const std::system_error &) {
            break;  // the threads there are do the work
        }
    }
}

PicturePool::~PicturePool() {
    stop();
    for (std::thread &thread : threads_) {
        thread.join();
    }
}

void PicturePool::stop() {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    workers_.notify_all();
    ready_.notify_all();
}

// Whether the next picture may start; a refusal stops the pool for good.
bool PicturePool::may_claim_locked() {
    if (stopped_ || nextStart_ >= count_) {
        return false;
    }
    if (!mayStart_()) {
        stopped_ = true;
        workers_.notify_all();
        ready_.notify_all();
        return false;
    }
    return true;
}

// Whether a picture of `cost` may join the pictures in flight. Alone it
// always may: the budget decides when a picture runs, never whether.
bool PicturePool::fits_locked(uint64_t cost) const {
    if (budget_.limit == 0 || inFlight_ == 0) {
        return true;
    }
    return inFlightCost_ <= budget_.limit && cost <= budget_.limit - inFlightCost_;
}

// Whether a thread has something to do for picture nextStart_: ask its
// cost, or start it.
bool PicturePool::next_may_start_locked() const {
    if (nextStart_ >= taken_ + window_ || estimating_) {
        return false;
    }
    return !nextCost_ || fits_locked(*nextCost_);
}

// The cost of picture `index`; one that cannot be told costs nothing (its
// work fails as it would anyway).
uint64_t PicturePool::estimate(int index) {
    if (!budget_.cost) {
        return 0;
    }
    try {
        return budget_.cost(index);
    } catch (...) {
        return 0;
    }
}

void PicturePool::thread_loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        workers_.wait(
            lock, [this] { return stopped_ || nextStart_ >= count_ || next_may_start_locked(); });
        if (!may_claim_locked()) {
            return;
        }
        if (!nextCost_) {
            // The estimate reads the file's header: outside the lock, by one
            // thread, while the others wait for its answer.
            const int next = nextStart_;
            estimating_ = true;
            lock.unlock();
            const uint64_t cost = estimate(next);
            lock.lock();
            estimating_ = false;
            nextCost_ = cost;
            continue;  // this thread starts it, when it fits
        }
        if (!fits_locked(*nextCost_)) {
            continue;
        }
        const int index = nextStart_++;
        const uint64_t cost = *nextCost_;
        nextCost_.reset();
        inFlightCost_ += cost;
        ++inFlight_;
        // The next picture is free to be estimated: by one other thread, or
        // by all of them leaving when there is none.
        if (nextStart_ >= count_) {
            workers_.notify_all();
        } else {
            workers_.notify_one();
        }
        lock.unlock();
        Slot result;
        try {
            result.outcome = work_(index);
        } catch (...) {
            result.failure = std::current_exception();
        }
        result.done = true;
        lock.lock();
        inFlightCost_ -= cost;
        --inFlight_;
        slot(index) = std::move(result);
        // This thread itself goes on with whatever the freed memory lets
        // start; only the caller waits for the result.
        ready_.notify_all();
    }
}

std::optional<PictureOutcome> PicturePool::take(int index) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (threads_.empty()) {
        if (!may_claim_locked()) {
            return std::nullopt;
        }
        ++nextStart_;
        lock.unlock();
        estimate(index);  // asked all the same: callers learn the cost from it
        PictureOutcome outcome = work_(index);
        lock.lock();
        taken_ = index + 1;
        return outcome;
    }
    // Nothing is in flight when `index` has not started, so the threads are
    // free: one starts it, or finds that it may not and stops the pool.
    ready_.wait(lock, [&] { return slot(index).done || (index >= nextStart_ && stopped_); });
    if (!slot(index).done) {
        return std::nullopt;
    }
    Slot result = std::move(slot(index));
    slot(index) = Slot();
    taken_ = index + 1;
    workers_.notify_one();  // the window has room for one more
    lock.unlock();
    if (result.failure) {
        std::rethrow_exception(result.failure);
    }
    return result.outcome;
}
