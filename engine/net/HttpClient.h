#pragma once
// Depends on: core, director.
//
// The HTTP client: GET requests with a tag and a response callback, run on the network worker
// and answered on the main thread; the engine object owns one (engine::http()). Only http and
// https addresses are fetched, redirects included. Each request is capped: the connect timeout,
// a total time, a stall time and a body size; a request that breaks a cap, or whose answer is
// cut off (inside its headers or its body), is answered as failed (no status). Destroying the
// client (or cancelAll) drops every pending callback: none runs afterwards, though the worker
// may still finish a transfer it has begun.

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace engine {

struct HttpResponse {
    std::string url;
    std::string tag;
    bool succeeded = false;  // an HTTP answer came, whatever its status
    long responseCode = 0;   // the HTTP status; 0 when no answer came
    std::string data;        // the body
    std::string error;       // why no answer came
};

class HttpClient {
public:
    using Callback = std::function<void(HttpClient* client, const HttpResponse& response)>;


    // GET `url`; `callback` runs on the main thread with the answer, or with succeeded false
    // when none came. Each answer is traced as an "http" event (status 0 without an answer).
    void get(const std::string& url, const std::string& tag, Callback callback);

    // Seconds to open a connection (default 4), taken by the requests sent afterwards.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return connectSeconds_; }
    // Seconds a whole request may take (default 10).
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return totalSeconds_; }
    // Bytes a body may have (default 1 MB).
    void setMaxResponseSize(std::size_t bytes) { maxBytes_ = bytes; }

    // Drops every callback still pending (none runs afterwards) and puts the timeouts and the
    // size cap back to their defaults: the client is as new.
    void cancelAll();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Pending;
    std::shared_ptr<Pending> pending_;  // shared with the worker's completions
    int connectSeconds_ = 4;
    int totalSeconds_ = 10;
    std::size_t maxBytes_ = 1024 * 1024;
    std::set<std::string> warned_;  // servers that gave no answer, warned about once a run
};

// The running engine's HTTP client; only while an engine runs.
HttpClient& http();

}  // namespace engine
