/*
 * Carries out transfers by handing them to a page that asks for work and later brings the answers.
 * Worker::start queues a transfer, nextPageRequest moves the oldest to the waiting map under a new
 * id, and answerPageRequest settles the one with that id. Each way out, be it an answer, a
 * refusal, a cancellation or the end of the engine, goes through finish, which calls done. There
 * are no locks, as all of it runs on one thread, so done may run inside start or wake.
 */
#include "engine/net/PageFetch.h"

#include <deque>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/net/Transfer.h"

namespace engine::net {
namespace {

void finish(Transfer& t, Result r) {
    // Cancellation overrides any outcome, even a complete answer, so callers may pass an empty
    // result for a cancelled transfer.
    if (t.cancelled) {
        r = Result{};
        r.error = "cancelled";
    }
    if (!r.answered) r.body.clear();
    if (t.done) t.done(std::move(r));
}

// The transfers of the running engine's worker: queued for the page, or with it.
class PageQueue;
PageQueue* live = nullptr;  // one engine runs at a time, on the one thread

class PageQueue {
public:
    PageQueue() { live = this; }
    ~PageQueue() {
        // A newer queue may have taken the slot already; it must stay.
        if (live == this) live = nullptr;
        // The engine ends: what the page has not answered is dropped, each owner told once.
        auto waiting = std::move(waiting_);
        // Moved into locals so that a done callback calling back into this queue does not change
        // the containers being walked.
        auto queued = std::move(queued_);
        for (auto& t : queued) t->cancelled = true, finish(*t, {});
        for (auto& [id, t] : waiting) t->cancelled = true, finish(*t, {});
    }

    void start(std::shared_ptr<Transfer> t) {
        const std::string& url = t->url;
        if (!(url.starts_with("http://") || url.starts_with("https://"))) {
            Result r;
            r.error = "not an http or https address";
            // done runs before start returns, so the caller must not hold a lock that done takes.
            return finish(*t, std::move(r));
        }
        queued_.push_back(std::move(t));
    }

    // Reaches only transfers still queued. One already with the page stays in waiting_ until its
    // answer comes, and finish then reports it as cancelled.
    void wake() {
        for (auto it = queued_.begin(); it != queued_.end();) {
            if (!(*it)->cancelled) {
                ++it;
                continue;
            }
            // This copy keeps the transfer alive once its queue entry is erased.
            const auto t = *it;
            it = queued_.erase(it);
            finish(*t, {});
        }
    }

    std::optional<PageRequest> next() {
        // Clears out cancelled transfers first, so the page is not asked to fetch them.
        wake();
        if (queued_.empty()) return std::nullopt;
        auto t = std::move(queued_.front());
        queued_.pop_front();
        PageRequest r{nextId_++, t->url, t->limits.maxBytes, t->limits.totalSeconds};
        waiting_.emplace(r.id, std::move(t));
        return r;
    }

    void answer(int id, long status, std::string_view body, std::string_view error) {
        const auto it = waiting_.find(id);
        if (it == waiting_.end()) {
            warnf("network: the page answered request %d, which it was not waiting on; ignored", id);
            return;
        }
        const auto t = std::move(it->second);
        // Removed before done runs, so a second answer to the same id only gets the warning above.
        waiting_.erase(it);
        Result r;
        r.status = status;
        // A status of 0 or less is a failure even without an error text, while 404 counts as
        // answered and is left to the caller to judge.
        if (!error.empty() || status <= 0) {
            r.error = error.empty() ? "no answer" : std::string(error);
        } else if (body.size() > t->limits.maxBytes) {
            // A body of exactly maxBytes passes; one byte more fails before anything is written to
            // the sink.
            r.error = "larger than " + std::to_string(t->limits.maxBytes) + " bytes";
        } else if (t->sink && std::fwrite(body.data(), 1, body.size(), t->sink) != body.size()) {
            r.error = "the file could not be written";
        } else {
            r.answered = true;
            // With a sink the bytes are already in the file, and body stays empty.
            if (!t->sink) r.body.assign(body);
        }
        finish(*t, std::move(r));
    }

    int pending() const { return static_cast<int>(queued_.size() + waiting_.size()); }

private:
    std::deque<std::shared_ptr<Transfer>> queued_;
    std::map<int, std::shared_ptr<Transfer>> waiting_;
    // Counts up and is not reset, so a late answer cannot hit another transfer of this queue.
    int nextId_ = 1;
};

}  // namespace

struct Worker::Impl : PageQueue {};

Worker::Worker() : impl_(std::make_unique<Impl>()) {}
Worker::~Worker() = default;
void Worker::start(std::shared_ptr<Transfer> transfer) { impl_->start(std::move(transfer)); }
void Worker::wake() { impl_->wake(); }
int Worker::pending() const { return impl_->pending(); }

std::optional<PageRequest> nextPageRequest() { return live ? live->next() : std::nullopt; }

void answerPageRequest(int id, long status, std::string_view body, std::string_view error) {
    // With no engine running, a late answer is dropped without a warning.
    if (live) live->answer(id, status, body, error);
}

}  // namespace engine::net
