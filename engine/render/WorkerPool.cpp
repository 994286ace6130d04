/*
 * Splits a job by handing out part indexes under one mutex. run() publishes the job, wakes the
 * workers, takes parts itself and then waits until the finished count reaches the total. A worker
 * compares the generation number with the one it last saw, so it notices a job even if it was not
 * yet waiting when the job was published.
 */
#include "engine/render/WorkerPool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/core/Threads.h"

namespace engine {

unsigned WorkerPool::usableProcessors() {
    if (!kHasThreads) return 1;
#if defined(__linux__)
    // A container or `taskset` may give the process fewer processors than the machine has.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned WorkerPool::threadsFor(unsigned most) {
    if (!kHasThreads) return 1;
    return std::clamp(usableProcessors(), 1u, std::max(most, 1u));
}

WorkerPool::WorkerPool(unsigned threads) {
    if (threads == 0) threads = threadsFor();
    // The caller is one of the threads, so 4 threads start 3 workers.
    workers_.reserve(threads - 1);
    for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void WorkerPool::run(std::size_t parts, const std::function<void(std::size_t)>& part) {
    if (parts == 0) return;
    if (workers_.empty() || parts == 1) {
        for (std::size_t i = 0; i < parts; ++i) part(i);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        part_ = &part;
        parts_ = parts;
        next_ = 0;
        finished_ = 0;
        ++generation_;
    }
    wake_.notify_all();
    takeParts();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ == parts_; });
    // A worker that wakes late finds no job here and sleeps again; `part` belongs to the caller
    // and may be gone once this returns.
    part_ = nullptr;
}

// Takes parts until none is left; called with the mutex unlocked.
void WorkerPool::takeParts() {
    std::unique_lock lock(mutex_);
    while (part_ && next_ < parts_) {
        const std::size_t i = next_++;
        // Copied under the lock, because the part itself runs unlocked so that other threads can
        // take theirs meanwhile.
        const auto* part = part_;
        lock.unlock();
        (*part)(i);
        lock.lock();
        if (++finished_ == parts_) done_.notify_all();
    }
}

void WorkerPool::work() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        takeParts();
    }
}

}  // namespace engine
