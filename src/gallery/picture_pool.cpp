// The picture threads: in-order starts within a memory budget, a bounded
// window, in-order results, and few wakeups on the way.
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
    room_.notify_all();
    ready_.notify_all();
    for (Slot &waiting : slots_) {
        if (waiting.waitsForTurn) {
            waiting.turn.notify_one();
        }
    }
}

void PicturePool::Wakeups::deliver(PicturePool &pool) {
    if (caller) {
        pool.ready_.notify_one();
    }
    if (idleThread) {
        pool.room_.notify_one();
    }
    if (turn != nullptr) {
        turn->notify_one();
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

bool PicturePool::window_full() const {
    return claimed_.load() >= taken_.load() + window_;
}

// The turn to wake for picture `index` when its thread waits for it.
std::condition_variable *PicturePool::waiting_turn_locked(int index) {
    if (index >= claimed_.load() || !slot(index).waitsForTurn) {
        return nullptr;
    }
    return &slot(index).turn;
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

// Takes up the next picture once the window has room for it; none when
// the pool is stopped or every picture is taken up.
std::optional<int> PicturePool::claim_locked(std::unique_lock<std::mutex> &lock, Wakeups &wakeups) {
    for (;;) {
        if (stopped_ || claimed_.load() >= count_) {
            return std::nullopt;
        }
        if (!window_full()) {
            const int index = claimed_.load();
            claimed_.store(index + 1);
            // Wake the next thread that waits for room, if there is room
            // for it, and so on along the waiting threads.
            wakeups.idleThread = idle_.load() > 0 && index + 1 < count_ && !window_full();
            return index;
        }
        if (wakeups.caller || wakeups.idleThread || wakeups.turn != nullptr) {
            lock.unlock();
            wakeups.deliver(*this);
            lock.lock();
            continue;
        }
        // Counted before the window is looked at again: the caller, which
        // makes room without the lock, then either sees this thread waiting
        // or has made room that this thread sees.
        idle_.fetch_add(1);
        if (!stopped_ && window_full()) {
            room_.wait(lock);
        }
        idle_.fetch_sub(1);
    }
}

// Starts picture `index`, whose cost is known, once the pictures before it
// have started and it fits into the budget, and while `mayStart` says yes.
// False when it will never start.
bool PicturePool::start_locked(std::unique_lock<std::mutex> &lock, int index, uint64_t cost,
                               Wakeups &wakeups) {
    Slot &own = slot(index);
    while (!stopped_ && (started_ != index || !fits_locked(cost))) {
        if (wakeups.caller || wakeups.idleThread || wakeups.turn != nullptr) {
            lock.unlock();
            wakeups.deliver(*this);
            lock.lock();
            continue;
        }
        own.waitsForTurn = true;
        own.turn.wait(lock);
        own.waitsForTurn = false;
    }
    if (stopped_) {
        return false;
    }
    if (!mayStart_()) {
        stop_locked();
        return false;
    }
    ++started_;
    ++inFlight_;
    inFlightCost_ += cost;
    wakeups.turn = waiting_turn_locked(started_);
    return true;
}

void PicturePool::run_work(int index) {
    Slot &own = slot(index);
    try {
        own.outcome = work_(index);
    } catch (...) {
        own.failure = std::current_exception();
    }
}

// Hands the result of picture `index` over to the caller and gives its
// memory back to the budget.
void PicturePool::finish_locked(int index, uint64_t cost, Wakeups &wakeups) {
    inFlightCost_ -= cost;
    --inFlight_;
    slot(index).done.store(true, std::memory_order_release);
    wakeups.caller = callerWaitsFor_ == index;
    if (budget_.limit != 0) {
        wakeups.turn = waiting_turn_locked(started_);
    }
}

void PicturePool::thread_loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    Wakeups wakeups;
    for (;;) {
        const std::optional<int> index = claim_locked(lock, wakeups);
        lock.unlock();
        wakeups.deliver(*this);
        if (!index) {
            return;
        }
        // The estimate reads the file's header: outside the lock, at the
        // same time as the other threads' estimates and work.
        const uint64_t cost = estimate(*index);
        lock.lock();
        const bool started = start_locked(lock, *index, cost, wakeups);
        lock.unlock();
        wakeups.deliver(*this);
        if (!started) {
            return;
        }
        run_work(*index);
        lock.lock();
        finish_locked(*index, cost, wakeups);
    }
}

// Wakes a thread that waits for room once the caller has made enough of it.
void PicturePool::wake_for_room() {
    if (idle_.load() == 0) {
        return;
    }
    const int claimed = claimed_.load();
    if (claimed >= count_ || taken_.load() + window_ - claimed < batch_) {
        return;
    }
    // The waiting thread holds the lock until it sleeps: taking it here
    // makes sure the wakeup finds it asleep.
    { const std::lock_guard<std::mutex> lock(mutex_); }
    room_.notify_one();
}

std::optional<PictureOutcome> PicturePool::take_from_slot(int index) {
    Slot &own = slot(index);
    PictureOutcome outcome = std::move(own.outcome);
    const std::exception_ptr failure = std::move(own.failure);
    own.outcome = PictureOutcome();
    own.failure = nullptr;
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
        claimed_.store(index + 1);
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
        if (idle_.load() > 0 && !window_full()) {
            room_.notify_one();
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
