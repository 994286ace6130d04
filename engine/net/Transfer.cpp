/*
 * Runs HTTP transfers on one background thread through a libcurl multi handle. Worker::start
 * queues a transfer under the mutex and wakes the loop, which takes the queue, gives each transfer
 * an easy handle and drives them together. libcurl hands header lines and body chunks to two
 * callbacks that record progress in the transfer's Active. finish turns that record and libcurl's
 * code into a Result for the transfer's done. The mutex guards the queue, the stop flag and the
 * multi handle's lifetime; the active map belongs to the loop alone.
 */
#include "engine/net/Transfer.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>


namespace engine::net {
namespace {

// libcurl holds raw pointers to this object and its errorBuffer while the transfer runs, so it
// must not move; the loop keeps it behind a unique_ptr for that reason.
struct Active {
    std::shared_ptr<Transfer> transfer;
    Result result;
    std::size_t received = 0;
    bool tooBig = false;
    bool sinkFailed = false;
    bool headEnded = false;  // the blank line that ends the last head has come
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    const size_t n = size * count;
    // Reaching the limit exactly is allowed: with maxBytes 4194304 and 4194000 received, a chunk
    // of 304 passes and one of 305 aborts.
    if (a->received + n > a->transfer->limits.maxBytes) {
        a->tooBig = true;
        return 0;  // aborts the transfer
    }
    a->received += n;
    if (a->transfer->sink) {
        if (std::fwrite(data, 1, n, a->transfer->sink) != n) {
            a->sinkFailed = true;
            return 0;
        }
    } else {
        a->result.body.append(data, n);
    }
    return n;
}

// Each whole header line of each head (redirects have their own). A connection closed inside
// a head is no error to libcurl once a status line has come: the end of the head must be seen.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    const std::string_view line(data, size * count);
    // A new status line resets the flag, so the finished head of a redirect does not vouch for the
    // head that follows it.
    if (line.starts_with("HTTP/")) a->headEnded = false;
    else if (line == "\r\n" || line == "\n") a->headEnded = true;
    return size * count;
}

// Truncates to whole milliseconds: 2.5 gives 2500. Zero or negative gives 0, which libcurl reads
// as no limit for the total time and as its own default for the connect.
long millis(double seconds) { return seconds > 0.0 ? static_cast<long>(seconds * 1000.0) : 0L; }

}  // namespace

struct Worker::Impl {
    std::atomic<int> pending{0};

    void start(std::shared_ptr<Transfer> t) {
        // Counted before it is queued, so the worker's decrement in finish cannot come first.
        ++pending;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) {
                curl_global_init(CURL_GLOBAL_DEFAULT);
                // Made before the thread starts, so the loop finds it ready.
                multi_ = curl_multi_init();
                thread_ = std::thread([this] { loop(); });
            }
            incoming_.push_back(std::move(t));
        }
        // wake locks the same non-recursive mutex, so it is called after the block above has
        // released it.
        wake();
    }

    void wake() {
        std::lock_guard lock(mutex_);
        if (multi_) curl_multi_wakeup(multi_);
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            if (multi_) curl_multi_wakeup(multi_);
        }
        // Joined without the lock, because the loop needs it to see stopping_ and to clean up.
        if (thread_.joinable()) thread_.join();
    }

    CURL* open(Active& a) {
        CURL* easy = curl_easy_init();
        if (!easy) return nullptr;
        const Limits& l = a.transfer->limits;
        curl_easy_setopt(easy, CURLOPT_URL, a.transfer->url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Keeps libcurl from using signals for its timeouts, which would not suit a process with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(l.connectSeconds));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(l.totalSeconds));
        // A stall: less than one byte a second for the whole stall time.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // libcurl takes whole seconds and 0 would switch the check off, hence the floor: 0.3
        // becomes 1, and 2.9 becomes 2.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(l.stallSeconds > 1.0 ? l.stallSeconds : 1.0));
        // Refuses a body whose announced length is too large; onBody does the counting when no
        // length is announced.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &a);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &a);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &a);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Lumisette");
        return easy;
    }

    // The order of the tests matters: an abort from onBody reaches here as a generic write error,
    // so the flags are looked at before the code. A 404 with a complete head still counts as
    // answered.
    void finish(Active& a, CURLcode code, CURL* easy) {
        Result& r = a.result;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (a.transfer->cancelled) {
            r.error = "cancelled";
        } else if (a.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "larger than " + std::to_string(a.transfer->limits.maxBytes) + " bytes";
        } else if (a.sinkFailed) {
            r.error = "the file could not be written";
        } else if (code != CURLE_OK) {
            r.error = a.errorBuffer[0] ? a.errorBuffer : curl_easy_strerror(code);
        } else if (!a.headEnded) {
            r.error = "the answer was cut off inside its headers";
        }
        r.answered = r.error.empty() && r.status > 0;
        if (!r.answered) {
            r.body.clear();
            if (r.error.empty()) r.error = "no answer";
        }
        // Called without the mutex held, so a completion may start another transfer. The transfer
        // still counts as pending until it returns.
        if (a.transfer->done) a.transfer->done(std::move(r));
        --pending;
    }

    void loop() {
        std::map<CURL*, std::unique_ptr<Active>> active;
        for (;;) {
            std::vector<std::shared_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                fresh.swap(incoming_);
            }
            for (auto& t : fresh) {
                auto a = std::make_unique<Active>();
                a->transfer = std::move(t);
                CURL* easy = open(*a);
                if (!easy) {
                    finish(*a, CURLE_FAILED_INIT, nullptr);
                    continue;
                }
                curl_multi_add_handle(multi_, easy);
                active.emplace(easy, std::move(a));
            }
            // Done before curl_multi_perform, so a transfer cancelled while it was queued is
            // dropped without sending a request.
            for (auto it = active.begin(); it != active.end();) {
                if (!it->second->transfer->cancelled) {
                    ++it;
                    continue;
                }
                curl_multi_remove_handle(multi_, it->first);
                finish(*it->second, CURLE_ABORTED_BY_CALLBACK, it->first);
                curl_easy_cleanup(it->first);
                it = active.erase(it);
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // The message does not survive curl_multi_remove_handle, so its handle and code
                // are copied out first.
                CURL* easy = msg->easy_handle;
                const CURLcode code = msg->data.result;
                auto it = active.find(easy);
                curl_multi_remove_handle(multi_, easy);
                if (it != active.end()) {
                    finish(*it->second, code, easy);
                    active.erase(it);
                }
                curl_easy_cleanup(easy);
            }
            // Sleeps until there is socket activity, a wakeup or 200 ms have passed.
            curl_multi_poll(multi_, nullptr, 0, 200, nullptr);
        }
        // Stopping: what is still running is dropped, each owner told once.
        for (auto& [easy, a] : active) {
            curl_multi_remove_handle(multi_, easy);
            // Makes finish report "cancelled" instead of libcurl's text for the abort code.
            a->transfer->cancelled = true;
            finish(*a, CURLE_ABORTED_BY_CALLBACK, easy);
            curl_easy_cleanup(easy);
        }
        // Locked only after the completions have run; wake then sees either a live handle or null.
        std::lock_guard lock(mutex_);
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<Transfer>> incoming_;
    bool stopping_ = false;
    CURLM* multi_ = nullptr;
    std::thread thread_;
};

Worker::Worker() : impl_(std::make_unique<Impl>()) {}
Worker::~Worker() = default;
void Worker::start(std::shared_ptr<Transfer> transfer) { impl_->start(std::move(transfer)); }
void Worker::wake() { impl_->wake(); }
int Worker::pending() const { return impl_->pending.load(); }

}  // namespace engine::net
