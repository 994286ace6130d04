// The runner's sample feed server: the files of its folder, at their paths, with the server's
// own address in the lists; nothing outside the folder, and GET only.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/desktop/SampleFeed.h"

namespace {
namespace fs = std::filesystem;

// Parent folders are made first, because an ofstream does not create them. Binary mode keeps the
// bytes exactly as given.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The status line's code of an answer.
int status(const std::string& answer) { return std::stoi(answer.substr(9, 3)); }
// The first empty line ends the headers. The 4 skips its two line ends, so what remains starts at
// the first byte of the body.
std::string body(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

class SampleFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = fs::temp_directory_path() / ("lumi-sample-feed-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The placeholder stands twice, so replacing just the first would show.
        write(root / "feed/lists/list.txt", "pic={server}/pictures/a.png|again={server}");
        // The length of 6 is given because the data holds a zero byte; read as a plain C string it
        // would end after four.
        write(root / "feed/pictures/a.png", std::string("\x89PNG\0\x01", 6));
        write(root / "secret.txt", "not to be served");
        // The link's own path lies inside the served folder and only its target is outside, so a
        // check of the path's text alone would let it through.
        fs::create_symlink(root / "secret.txt", root / "feed/lists/link.txt");
        feed = desktop::SampleFeed::start(root / "feed", &why);
        ASSERT_TRUE(feed) << why;
    }
    void TearDown() override {
        // The server is released before the folder it serves is deleted.
        feed.reset();
        fs::remove_all(root);
    }
    fs::path root;
    std::string why;
    std::unique_ptr<desktop::SampleFeed> feed;
};

TEST_F(SampleFeedTest, ServesTheFolderAndNothingElse) {
    EXPECT_TRUE(feed->base().starts_with("http://127.0.0.1:"));
    const std::string list = feed->answer("GET /lists/list.txt HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(status(list), 200);
    EXPECT_EQ(body(list), "pic=" + feed->base() + "/pictures/a.png|again=" + feed->base());
    // The query is not part of the file's name: "?v=2" must still lead to a.png.
    const std::string picture = feed->answer("GET /pictures/a.png?v=2 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(status(picture), 200);
    EXPECT_EQ(body(picture), std::string("\x89PNG\0\x01", 6));  // a picture is sent as it is
    EXPECT_NE(picture.find("Content-Type: image/png"), std::string::npos);

    // Paths that climb out, plainly or percent-encoded, or do not start with a single slash give
    // 404. Other methods give 405, and a request line without a version, or no request at all,
    // gives 400.
    const struct {
        const char* request;
        int status;
    } refused[] = {
        {"GET /../secret.txt HTTP/1.1\r\n\r\n", 404},
        {"GET /lists/../../secret.txt HTTP/1.1\r\n\r\n", 404},
        {"GET /lists/%2e%2e/%2e%2e/secret.txt HTTP/1.1\r\n\r\n", 404},
        {"GET //lists/list.txt HTTP/1.1\r\n\r\n", 404},
        {"GET lists/list.txt HTTP/1.1\r\n\r\n", 404},
        {"GET http://127.0.0.1/lists/list.txt HTTP/1.1\r\n\r\n", 404},
        {"GET /lists/link.txt HTTP/1.1\r\n\r\n", 404},  // a link out of the folder
        {"GET /lists HTTP/1.1\r\n\r\n", 404},           // a folder
        {"GET / HTTP/1.1\r\n\r\n", 404},
        {"POST /lists/list.txt HTTP/1.1\r\n\r\n", 405},
        {"HEAD /lists/list.txt HTTP/1.1\r\n\r\n", 405},
        {"GET /lists/list.txt\r\n\r\n", 400},
        {"", 400},
    };
    for (const auto& r : refused) {
        const std::string answer = feed->answer(r.request);
        EXPECT_EQ(status(answer), r.status) << r.request;
        EXPECT_EQ(body(answer).find("not to be served"), std::string::npos) << r.request;
    }
}

TEST_F(SampleFeedTest, AnswersOverLoopback) {
    // The last colon is the one before the port; the first belongs to "http:".
    const int port = std::stoi(feed->base().substr(feed->base().rfind(':') + 1));
    auto get = [port](const std::string& request) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::send(s, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
        std::string out;
        char buffer[4096];
        // Reading goes on until recv returns 0, so this ends only when the server closes the
        // connection after its answer.
        for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) out.append(buffer, static_cast<size_t>(n));
        ::close(s);
        return out;
    };
    // The socket must carry the same bytes as the direct call, and the extra Host header must
    // change nothing.
    EXPECT_EQ(get("GET /lists/list.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
              feed->answer("GET /lists/list.txt HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(status(get("GET /../secret.txt HTTP/1.1\r\n\r\n")), 404);
}

TEST(SampleFeed, AnEmptyOrMissingFolderIsRefused) {
    std::string why;
    // A failed start gives a null pointer and puts the reason in why.
    EXPECT_FALSE(desktop::SampleFeed::start("/nonexistent/sample-feed", &why));
    EXPECT_NE(why.find("no files"), std::string::npos) << why;
}

}  // namespace
