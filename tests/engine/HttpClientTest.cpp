// The HTTP client against a server of our own on loopback, with its faults.

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "LoopbackServer.h"
#include "TestGame.h"
#include "engine/net/HttpClient.h"

using engine::HttpClient;
using engine::HttpResponse;
using Route = LoopbackServer::Route;

namespace {

// Gives each test its own loopback server and the means to wait in real time while frames are
// played, since answers arrive from real sockets but callbacks run within a frame.
class HttpClientTest : public TestGame {
protected:
    void TearDown() override {
        server.stop();
        TestGame::TearDown();
    }

    // Plays frames (so main-thread completions run) until `done` or `seconds` of real time.
    template <class F>
    bool pumpUntil(F done, double seconds = 10.0) {
        // The limit is real time, not game time. `done` is asked before the clock, so an answer
        // delivered by the last frame still counts. With a `done` that stays false this is a plain
        // wait that keeps playing frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Turns the asynchronous get into a blocking call. If nothing comes within pumpUntil's 10
    // seconds the test is marked failed but goes on, and the result is empty, so callers must
    // check it before reading it.
    std::optional<HttpResponse> fetch(const std::string& url) {
        std::optional<HttpResponse> got;
        engine::http().get(url, "Get Response", [&](HttpClient*, const HttpResponse& r) { got = r; });
        EXPECT_TRUE(pumpUntil([&] { return got.has_value(); })) << url;
        return got;
    }

    LoopbackServer server;
};

TEST_F(HttpClientTest, AnswersAndFaultsReachTheCallbackOnTheMainThread) {
    const std::string big(5000, 'x');
    server.route("/ok", Route(200, "hello"));
    server.route("/gone", Route(404, "no"));
    server.route("/error", Route(500, "oops"));
    server.route("/big", Route(200, big));
    server.route("/cut", Route(200, big).cut());
    server.route("/silent", Route().silent());
    // Cut inside the head: in the status line, after it, inside a header, before the blank line.
    for (const int bytes : {5, 16, 25, 54})
        server.route("/head" + std::to_string(bytes), Route(200, "hello").cutHead(bytes));
    // Half a second longer than the 2 s read timeout set below, so the request fails before the
    // answer is sent.
    server.route("/late", Route(200, "late").late(2.5));
    // Redirects are followed to http only: a file or ftp target must fail, even where the ftp
    // address names this very server and a route that exists.
    server.route("/toFile", Route(302).redirect("file:///etc/hostname"));
    server.route("/toFtp", Route(302).redirect("ftp://127.0.0.1:" + std::to_string(server.port()) + "/ok"));
    server.route("/toOk", Route(301).redirect("/ok"));
    // The 5000-byte body of /big is over this limit, and the whole response is then refused: the
    // case expects no data, not the first 4000 bytes.
    engine::http().setMaxResponseSize(4000);
    engine::http().setTimeoutForRead(2);

    struct Case {
        std::string url;
        // Whether the server gave a complete answer, not whether it was a good one: 404 and 500
        // count as answered and keep their body, while a failed request has status 0 and no data.
        bool answered;
        long status;
        std::string body;
        std::string error = {};  // a part of the failure's reason
    };
    const Case cases[] = {
        {server.url("/ok"), true, 200, "hello"},
        {server.url("/toOk"), true, 200, "hello"},
        {server.url("/gone"), true, 404, "no"},
        {server.url("/error"), true, 500, "oops"},
        {server.url("/big"), false, 0, ""},
        {server.url("/cut"), false, 0, ""},
        {server.url("/silent"), false, 0, ""},
        {server.url("/head5"), false, 0, ""},
        {server.url("/head16"), false, 0, "", "cut off inside its headers"},
        {server.url("/head25"), false, 0, "", "cut off inside its headers"},
        {server.url("/head54"), false, 0, ""},
        {server.url("/late"), false, 0, ""},
        {server.url("/toFile"), false, 0, ""},
        {server.url("/toFtp"), false, 0, ""},
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/ok", false, 0, ""},
        {"file:///etc/hostname", false, 0, ""},
    };
    // One request at a time, as fetch() waits for each. The comparison of trace events with cases
    // by index below depends on this order.
    for (const Case& c : cases) {
        auto r = fetch(c.url);
        ASSERT_TRUE(r) << c.url;
        EXPECT_EQ(r->succeeded, c.answered) << c.url << ": " << r->error;
        EXPECT_EQ(r->responseCode, c.status) << c.url;
        EXPECT_EQ(r->data, c.body) << c.url;
        // An empty expected reason is found in any string, so cases that give none pass here.
        EXPECT_NE(r->error.find(c.error), std::string::npos) << c.url << ": " << r->error;
        EXPECT_EQ(r->tag, "Get Response");
    }
    const auto http = events("http");
    // One event a request, also for /toOk, whose redirect adds none and which is traced with its
    // final status, 200.
    ASSERT_EQ(http.size(), std::size(cases));
    EXPECT_EQ(http[0]["url"], server.url("/ok"));
    for (size_t i = 0; i < http.size(); ++i) EXPECT_EQ(http[i]["status"], cases[i].status) << cases[i].url;
}

TEST_F(HttpClientTest, RequestsRunSideBySide) {
    server.route("/silent", Route().silent());
    server.route("/ok", Route(200, "hello"));
    // Longer than the 4 s allowed for /ok below. If requests queued up, /ok would wait the full 8
    // s behind the silent one and the test would fail.
    engine::http().setTimeoutForRead(8);
    bool silentAnswered = false;
    std::optional<HttpResponse> ok;
    engine::http().get(server.url("/silent"), "a", [&](HttpClient*, const HttpResponse&) { silentAnswered = true; });
    engine::http().get(server.url("/ok"), "b", [&](HttpClient*, const HttpResponse& r) { ok = r; });
    ASSERT_TRUE(pumpUntil([&] { return ok.has_value(); }, 4.0));
    EXPECT_EQ(ok->data, "hello");
    EXPECT_FALSE(silentAnswered);
}

TEST_F(HttpClientTest, DestroyingOrCancellingTheClientDropsPendingCallbacks) {
    server.route("/late", Route(200, "late").late(0.3));
    int calls = 0;
    auto own = std::make_unique<HttpClient>();
    own->get(server.url("/late"), "Get Response", [&](HttpClient*, const HttpResponse&) { ++calls; });
    // Any value other than the default 10, so that the check after cancelAll() shows that it
    // resets the settings as well as dropping requests.
    engine::http().setTimeoutForRead(1);
    engine::http().get(server.url("/late"), "Get Response", [&](HttpClient*, const HttpResponse&) { ++calls; });
    frame();
    own.reset();
    engine::http().cancelAll();
    EXPECT_EQ(engine::http().getTimeoutForRead(), 10);  // as new
    // Long past the answers: nothing is delivered.
    pumpUntil([] { return false; }, 0.8);
    // Neither way of dropping a request calls back, and neither leaves an "http" event in the
    // trace.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(events("http").empty());
}

TEST_F(HttpClientTest, ACallbackMayDestroyTheClient) {
    server.route("/ok", Route(200, "hello"));
    int calls = 0;
    auto client = std::make_unique<HttpClient>();
    HttpClient* asked = client.get();
    // Two requests on one client: whichever answer is delivered first destroys the client from
    // inside its own callback, and the other must then never be delivered.
    for (int i = 0; i < 2; ++i)
        client->get(server.url("/ok"), "Get Response", [&](HttpClient* c, const HttpResponse&) {
            ++calls;
            EXPECT_EQ(c, asked);
            // Comes last in the callback, because `c` points to the client destroyed here.
            client.reset();
        });
    pumpUntil([&] { return calls > 0; });
    // Half a second more of frames gives the second answer time to arrive, so a count of 1 means
    // that it was dropped.
    pumpUntil([] { return false; }, 0.5);
    EXPECT_EQ(calls, 1);
}

}  // namespace
