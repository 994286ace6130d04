#pragma once
// Depends on: none.
//
// The network worker shared by the HTTP client and the downloader: one thread running every
// GET on libcurl, with the limits each transfer carries. Its completions run on the worker
// thread; the callers hand them on to the main thread. In a browser build the page makes the
// transfers instead (engine/net/PageFetch.h) and completions run on the page's one thread.
// The engine object owns the worker; the rest is internal to engine/net.

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

// What a transfer may take before it fails as an error.
struct Limits {
    double connectSeconds = 4.0;            // to open the connection
    double totalSeconds = 20.0;             // the whole transfer, redirects included
    double stallSeconds = 5.0;              // with no byte arriving
    std::size_t maxBytes = 4u * 1024 * 1024;  // of the body
};

struct Result {
    bool answered = false;   // a complete HTTP answer came (whatever its status)
    long status = 0;         // the HTTP status; 0 without an answer
    std::string body;        // memory transfers only
    std::string error;       // why it failed, when it did
};

struct Transfer {
    std::string url;
    Limits limits;
    // Null: the body is kept in Result::body. Otherwise written here (not closed).
    std::FILE* sink = nullptr;
    // Set from any thread: the worker drops the transfer at its next turn.
    std::atomic<bool> cancelled{false};
    // Runs once on the worker thread, cancelled or not.
    std::function<void(Result&&)> done;
};

class Worker {
public:
    // The thread starts with the first transfer.
    Worker();
    // Stops the thread: transfers still running are dropped, each told once (cancelled).
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues a transfer; only "http" and "https" addresses are fetched (redirects too).
    void start(std::shared_ptr<Transfer> transfer);
    // Wakes the thread so a cancelled transfer is dropped now.
    void wake();
    // Transfers queued or running, from any thread.
    int pending() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The same on the running engine's worker (main thread). With no engine running, a transfer
// fails at once ("no engine runs"), on the calling thread.
void start(std::shared_ptr<Transfer> transfer);
void wake();

}  // namespace engine::net
