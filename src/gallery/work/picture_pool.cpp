// SPDX-License-Identifier: GPL-3.0-or-later
// The picture threads: in-order starts within a memory budget, a bounded
// window, in-order results, and few wakeups on the way.
#include "gallery/work/picture_pool.h"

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
      batch_(std::max(1, window_ / 2)),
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
    stop_locked();
}

// Stopping is rare: everyone is woken at once, under the lock.
void PicturePool::stop_locked() {
    stopped_ = true;
    idleThreads_.notify_all();
    ready_.notify_all();
}

void PicturePool::Wakeups::deliver(PicturePool &pool) {
    if (caller) {
        pool.ready_.notify_one();
    }
    if (idleThread) {
        pool.idleThreads_.notify_one();
    }
    *this = Wakeups();
}

// Whether a picture of `cost` may join the pictures in flight. Alone it
// always may: the budget decides when a picture runs, never whether.
bool PicturePool::fits_locked(uint64_t cost) const {
    if (budget_.limit == 0 || inFlight_ == 0) {
        return true;
    }
    return inFlightCost_ <= budget_.limit && cost <= budget_.limit - inFlightCost_;
}

// Whether the window has room to ask the cost of one more picture.
bool PicturePool::may_ask_cost_locked() const {
    const int asked = asked_.load();
    return asked < count_ && asked < taken_.load() + window_;
}

// Whether the next picture's cost is known and fits beside the others.
bool PicturePool::next_may_start_locked() const {
    if (started_ >= asked_.load()) {
        return false;
    }
    const Slot &next = slot(started_);
    return next.costKnown && fits_locked(next.cost);
}

// Starting the next picture comes first, so the pictures in flight never
// wait for the asks ahead; a thread that cannot start one asks the cost
// of a later picture instead.
PicturePool::Step PicturePool::next_step_locked() const {
    if (stopped_ || started_ >= count_) {
        return Step::leave;
    }
    if (next_may_start_locked()) {
        return Step::start;
    }
    return may_ask_cost_locked() ? Step::estimate : Step::wait;
}

// After a thread has taken a step: when there is still something to do,
// one waiting thread is woken for it, and it wakes the next in turn.
void PicturePool::note_more_work_locked(Wakeups &wakeups) const {
    wakeups.idleThread = idle_.load() > 0 && (next_may_start_locked() || may_ask_cost_locked());
}

// Waits until there may be something to do, after the wakeups owed.
void PicturePool::wait_locked(std::unique_lock<std::mutex> &lock, Wakeups &wakeups) {
    if (wakeups.caller || wakeups.idleThread) {
        lock.unlock();
        wakeups.deliver(*this);
        lock.lock();
        return;
    }
    // Counted before the window is looked at again: the caller, which
    // makes room without the lock, then either sees this thread waiting
    // or has made room that this thread sees.
    idle_.fetch_add(1);
    if (next_step_locked() == Step::wait) {
        idleThreads_.wait(lock);
    }
    idle_.fetch_sub(1);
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

void PicturePool::run_work(int index) {
    Slot &own = slot(index);
    try {
        own.outcome = work_(index);
    } catch (...) {
        own.failure = std::current_exception();
    }
}

void PicturePool::thread_loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    Wakeups wakeups;
    for (;;) {
        switch (next_step_locked()) {
            case Step::leave:
                lock.unlock();
                wakeups.deliver(*this);
                return;
            case Step::wait:
                wait_locked(lock, wakeups);
                break;
            case Step::estimate: {
                // The estimate reads the file's header: outside the lock,
                // at the same time as the other threads' estimates and work.
                const int index = asked_.load();
                asked_.store(index + 1);
                note_more_work_locked(wakeups);
                lock.unlock();
                wakeups.deliver(*this);
                const uint64_t cost = estimate(index);
                lock.lock();
                slot(index).cost = cost;
                slot(index).costKnown = true;
                break;
            }
            case Step::start: {
                if (!mayStart_()) {
                    stop_locked();
                    break;
                }
                const int index = started_++;
                const uint64_t cost = slot(index).cost;
                ++inFlight_;
                inFlightCost_ += cost;
                note_more_work_locked(wakeups);
                lock.unlock();
                wakeups.deliver(*this);
                run_work(index);
                lock.lock();
                inFlightCost_ -= cost;
                --inFlight_;
                slot(index).done.store(true, std::memory_order_release);
                wakeups.caller = callerWaitsFor_ == index;
                break;
            }
        }
    }
}

// Wakes a thread that waits for room once the caller has made enough of it.
void PicturePool::wake_for_room() {
    if (idle_.load() == 0) {
        return;
    }
    const int asked = asked_.load();
    if (asked >= count_ || taken_.load() + window_ - asked < batch_) {
        return;
    }
    // The waiting thread holds the lock until it sleeps: taking it here
    // makes sure the wakeup finds it asleep.
    { const std::lock_guard<std::mutex> lock(mutex_); }
    idleThreads_.notify_one();
}

std::optional<PictureOutcome> PicturePool::take_from_slot(int index) {
    Slot &own = slot(index);
    PictureOutcome outcome = std::move(own.outcome);
    const std::exception_ptr failure = std::move(own.failure);
    own.outcome = PictureOutcome();
    own.failure = nullptr;
    own.costKnown = false;
    own.done.store(false, std::memory_order_relaxed);
    // Publishes the emptied slot to the thread that takes up its next
    // picture, and pairs with the count of waiting threads.
    taken_.store(index + 1);
    wake_for_room();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return outcome;
}

std::optional<PictureOutcome> PicturePool::take(int index) {
    if (index >= count_) {
        return std::nullopt;
    }
    if (threads_.empty()) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopped_) {
            return std::nullopt;
        }
        if (!mayStart_()) {
            stop_locked();
            return std::nullopt;
        }
        asked_.store(index + 1);
        started_ = index + 1;
        lock.unlock();
        estimate(index);  // asked all the same: callers learn the cost from it
        PictureOutcome outcome = work_(index);
        taken_.store(index + 1);
        return outcome;
    }
    if (!slot(index).done.load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Should the picture wait for a thread that waits for room, that
        // thread is woken; the caller only ever waits for a picture that a
        // thread has in hand.
        if (idle_.load() > 0) {
            idleThreads_.notify_one();
        }
        callerWaitsFor_ = index;
        ready_.wait(lock, [&] {
            return slot(index).done.load(std::memory_order_relaxed) ||
                   (stopped_ && index >= started_);
        });
        callerWaitsFor_ = -1;
        if (!slot(index).done.load(std::memory_order_relaxed)) {
            return std::nullopt;
        }
    }
    return take_from_slot(index);
}
