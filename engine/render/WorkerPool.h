#pragma once
// Depends on: core.
//
// A small pool of worker threads for splitting one job into parts (the compositor's bands of
// rows, decoding a screen's pictures). The calling thread works on the parts too, and run()
// returns when every part is done. One run at a time per pool.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    // `threads` counts the caller: 1 is no extra thread. 0 picks threadsFor(hardware).
    explicit WorkerPool(unsigned threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The processors this process may run on (its affinity mask on Linux, else the hardware
    // threads), at least 1.
    static unsigned usableProcessors();
    // How many threads (with the caller) a pool in this process uses: the usable processors,
    // at least 1, at most `most`.
    static unsigned threadsFor(unsigned most = 8);
    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // Calls part(i) once for every i in [0, parts), on the workers and the calling thread, and
    // returns when all calls have returned. Parts are picked up in order as threads get free.
    void run(std::size_t parts, const std::function<void(std::size_t)>& part);

private:
    void work();
    void takeParts();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* part_ = nullptr;
    std::size_t parts_ = 0;
    std::size_t next_ = 0;      // the next part to take
    std::size_t finished_ = 0;  // parts done
    unsigned generation_ = 0;   // bumped by every run
    bool stopping_ = false;
};

}  // namespace engine
