#include "engine/net/HttpClient.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/net/Transfer.h"

namespace engine {
namespace {
// "http://host:port/path" -> "http://host:port".
std::string serverOf(const std::string& url) {
    const size_t scheme = url.find("://");
    // Starts past "://" so that its slashes are not taken for the path. Without a path the search
    // gives npos and substr keeps the whole string.
    const size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return url.substr(0, path);
}

// A server that gives no answer is warned about once a run; later failures there (each screen
// that asks again) go to the log only. Main thread only.
void reportNoAnswer(std::set<std::string>& warned, const HttpResponse& response) {
    const std::string line = "http: " + response.url + ": " + response.error;
    if (warned.insert(serverOf(response.url)).second)
        warn(line + " (further failures of this server go to the log file only)");
    else
        log(line);
}
}  // namespace

// What the client's requests share with their completions: whether the client still lives
// (read and written on the main thread only) and the transfers to cancel with it.
struct HttpClient::Pending {
    bool alive = true;
    // Guards `transfers` only, which the worker's completions prune.
    std::mutex mutex;
    std::vector<std::weak_ptr<net::Transfer>> transfers;
};

HttpClient& http() { return Context::get<HttpClient>(); }

HttpClient::HttpClient() : pending_(std::make_shared<Pending>()) {}

HttpClient::~HttpClient() { cancelAll(); }

void HttpClient::cancelAll() {
    pending_->alive = false;
    bool any = false;
    {
        std::lock_guard lock(pending_->mutex);
        for (auto& weak : pending_->transfers)
            if (auto t = weak.lock()) {
                t->cancelled = true;
                any = true;
            }
        pending_->transfers.clear();
    }
    if (any) net::wake();
    pending_ = std::make_shared<Pending>();
    connectSeconds_ = 4;
    totalSeconds_ = 10;
    maxBytes_ = 1024 * 1024;
}

// Raised to at least 1, since 0 would select libcurl's default connect timeout.
void HttpClient::setTimeoutForConnect(int seconds) { connectSeconds_ = std::max(1, seconds); }

void HttpClient::setTimeoutForRead(int seconds) { totalSeconds_ = std::max(1, seconds); }

void HttpClient::get(const std::string& url, const std::string& tag, Callback callback) {
    auto transfer = std::make_shared<net::Transfer>();
    transfer->url = url;
    transfer->limits.connectSeconds = connectSeconds_;
    transfer->limits.totalSeconds = totalSeconds_;
    transfer->limits.stallSeconds = std::min(5, totalSeconds_);
    transfer->limits.maxBytes = maxBytes_;
    std::weak_ptr<net::Transfer> weak = transfer;
    Director& director = engine::director();
    transfer->done = [this, &director, pending = pending_, url, tag, weak, callback = std::move(callback)](net::Result&& r) mutable {
        HttpResponse response;
        response.url = url;
        response.tag = tag;
        response.succeeded = r.answered;
        response.responseCode = r.answered ? r.status : 0;
        response.data = std::move(r.body);
        response.error = std::move(r.error);
        {
            std::lock_guard lock(pending->mutex);
            std::erase_if(pending->transfers, [&](const auto& w) { return w.expired() || w.lock() == weak.lock(); });
        }
        director.runOnMainThread(
            [this, pending, response = std::move(response), callback = std::move(callback)] {
                if (!pending->alive) return;
                trace::emit("http", {{"url", response.url}, {"status", response.responseCode}});
                if (!response.succeeded) reportNoAnswer(warned_, response);
                // `alive` is true only while this client exists.
                if (callback) callback(this, response);
            });
    };
    {
        std::lock_guard lock(pending_->mutex);
        pending_->transfers.push_back(transfer);
    }
    net::start(std::move(transfer));
}

}  // namespace engine
