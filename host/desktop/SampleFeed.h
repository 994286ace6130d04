#pragma once
// A sample promotion feed on this machine (--sample-feed): a small static file server on
// 127.0.0.1, on a free port, serving the files of one folder of the built assets
// ("sample-feed": the two lists and their pictures) so every promotion screen can be seen and
// scripted with no server of the maker's.
//
// Only the files listed in the folder when the server starts are served, from memory, each at
// its path below the folder ("/quorvane_extra/universal/back_exit.xml"); a request for anything
// else (a path with "..", an absolute address, a symbolic link, a folder, a name not in the
// listing) is answered 404, and any method but GET 405. In the lists (".txt", ".xml") the
// word {server} stands for the server's own address ("http://127.0.0.1:PORT"), so they can name
// their pictures. One thread accepts and answers, one connection at a time; the destructor
// stops it.
//
// Depends on: engine/core (the log). Used by: host/desktop/Runner.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace desktop {

class SampleFeed {
public:
    // The folder of the built assets that holds the feed.
    static constexpr std::string_view kFolder = "sample-feed";
    // The word in a list that stands for the server's address.
    static constexpr std::string_view kServerWord = "{server}";

    // Reads the folder and starts serving it; null (with the reason in `why`) when the folder
    // holds no file or no port can be opened.
    static std::unique_ptr<SampleFeed> start(const std::filesystem::path& folder, std::string* why = nullptr);
    ~SampleFeed();
    SampleFeed(const SampleFeed&) = delete;
    SampleFeed& operator=(const SampleFeed&) = delete;

    // "http://127.0.0.1:PORT", the base address to hand the game.
    const std::string& base() const { return base_; }

    // The whole answer (status line, headers, body) to a request's head, as the server sends it.
    std::string answer(std::string_view requestHead) const;

private:
    struct File {
        std::string type;  // Content-Type
        std::string body;
    };
    SampleFeed() = default;
    void serve();
    void handle(int connection) const;

    std::map<std::string, File, std::less<>> files_;  // by URL path
    std::string base_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};  // a pipe whose write end stops the thread
    std::thread thread_;
};

}  // namespace desktop
