#pragma once
// A tiny HTTP server on 127.0.0.1 with an ephemeral port, for the network tests: each path is
// answered by a route that can also misbehave (answer late, never answer, cut the body short,
// redirect). One thread accepts; each connection gets its own thread; stop() (or the
// destructor) ends them all.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    // How a path is answered: `Route(404, "no")`, `Route(302).redirect("/there")`,
    // `Route(200, body).late(2.0)`, `Route().silent()`, `Route(200, body).cut()`,
    // `Route(200, body).cutHead(20)`.
    struct Route {
        int status = 200;
        std::string body;
        std::string location;       // a Location header (redirects)
        double delaySeconds = 0.0;  // before the answer starts
        bool neverAnswer = false;   // read the request, then hold the connection silent
        bool cutShort = false;      // promise the whole body, send half of it, close
        std::size_t headBytes = std::string::npos;  // send only this much of the head, close

        explicit Route(int s = 200, std::string b = {}) : status(s), body(std::move(b)) {}
        Route& redirect(std::string to) { location = std::move(to); return *this; }
        Route& late(double seconds) { delaySeconds = seconds; return *this; }
        Route& silent() { neverAnswer = true; return *this; }
        Route& cut() { cutShort = true; return *this; }
        Route& cutHead(std::size_t bytes) { headBytes = bytes; return *this; }
    };

    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() { stop(); }

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }

    void route(const std::string& path, Route r) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(r);
    }
    // Requests seen for `path` so far.
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }

    void stop() {
        if (stopping_.exchange(true)) return;
        wake_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(connections_);
        }
        for (auto& t : threads) t.join();
    }

    // A loopback port with nothing listening on it: connections are refused.
    static int refusedPort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return ntohs(addr.sin_port);
    }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, c] { serve(c); });
        }
    }

    // Waits up to `seconds`, or less when the server stops; false when it stops.
    bool pause(double seconds) {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
    }

    static void sendAll(int c, const std::string& text) {
        size_t at = 0;
        while (at < text.size()) {
            const ssize_t n = ::send(c, text.data() + at, text.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
    }

    void serve(int c) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (stopping_) break;
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        const std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        Route r;
        bool found = false;
        {
            std::lock_guard lock(mutex_);
            ++hits_[path];
            if (auto it = routes_.find(path); it != routes_.end()) {
                r = it->second;
                found = true;
            }
        }
        if (!found) r = Route(404, "not found");
        if (r.neverAnswer) {
            pause(1e6);
        } else if (pause(r.delaySeconds)) {
            std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Length: " +
                               std::to_string(r.body.size()) + "\r\nConnection: close\r\n";
            if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
            head += "\r\n";
            if (r.headBytes < head.size()) sendAll(c, head.substr(0, r.headBytes));
            else sendAll(c, head + (r.cutShort ? r.body.substr(0, r.body.size() / 2) : r.body));
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};
