/*
 * Reads a folder into memory and answers HTTP requests for it from one background thread on the
 * loopback address. Start-up binds the port first, because the lists are rewritten with that
 * address as they are loaded, and starts the thread last, once the file map and base address are
 * final, so both are read without a lock. The thread waits on the listening socket and on a pipe;
 * each accepted connection is read up to the end of its head, answered and closed. The destructor
 * writes to the pipe, joins the thread and then closes the descriptors.
 */
#include "host/desktop/SampleFeed.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace desktop {
namespace fs = std::filesystem;

namespace {

constexpr size_t kLongestHead = 8192;  // bytes of a request's head read at most
constexpr int kReadMs = 2000;          // a connection that sends nothing for this long is closed

std::string contentType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".xml") return "text/xml; charset=utf-8";
    return "application/octet-stream";
}

bool isList(const fs::path& file) { return file.extension() == ".txt" || file.extension() == ".xml"; }

// The search resumes after the inserted text, so a replacement that itself held the word would not
// be expanded again.
std::string replaceAll(std::string text, std::string_view word, std::string_view by) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
    return text;
}

// Each line in `extra` must bring its own "\r\n", since the Connection header follows directly.
// Content-Length counts the bytes of the body as passed in, so any replacement has to be done
// before this call.
std::string response(int status, const char* reason, std::string_view type, std::string_view body,
                     std::string_view extra = {}) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    out += "Content-Type: " + std::string(type) + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += extra;
    out += "Connection: close\r\n\r\n";
    out += body;
    return out;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::unique_ptr<SampleFeed> SampleFeed::start(const fs::path& folder, std::string* why) {
    // An early return destroys the half-built feed; its destructor copes, as descriptors not yet
    // opened are -1 and the thread is not joinable.
    auto fail = [why](std::string text) -> std::unique_ptr<SampleFeed> {
        if (why) *why = std::move(text);
        return nullptr;
    };
    std::unique_ptr<SampleFeed> feed(new SampleFeed());
    feed->listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (feed->listener_ < 0) return fail(std::string("cannot open a socket: ") + std::strerror(errno));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // a free one
    socklen_t len = sizeof addr;
    // Port 0 lets the system choose; getsockname then writes the chosen port back into `addr`,
    // from which the base address is made.
    if (::bind(feed->listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(feed->listener_, 16) != 0 ||
        ::getsockname(feed->listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return fail(std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno));
    feed->base_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

    // The listing, read once: regular files only (a symbolic link is not followed out).
    std::error_code ec;
    // An error ends the walk and keeps what was read so far. A folder that cannot be opened gives
    // no entries and is reported below as having no files.
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream body;
        body << in.rdbuf();
        if (!in) continue;
        // The key is the path below the folder with a leading slash: <folder>/a/b.png is stored as
        // "/a/b.png".
        const std::string path = "/" + it->path().lexically_relative(folder).generic_string();
        std::string text = body.str();
        if (isList(it->path())) text = replaceAll(std::move(text), kServerWord, feed->base_);
        feed->files_[path] = File{contentType(it->path()), std::move(text)};
    }
    if (feed->files_.empty()) return fail("no files to serve in " + folder.string());

    if (::pipe2(feed->wake_, O_CLOEXEC) != 0) return fail(std::string("cannot make a pipe: ") + std::strerror(errno));
    // The thread holds a plain pointer: the object stays at its heap address when the unique_ptr
    // is moved, and the destructor joins before any member goes away.
    feed->thread_ = std::thread([f = feed.get()] { f->serve(); });
    return feed;
}

SampleFeed::~SampleFeed() {
    if (thread_.joinable()) {
        const char stop = 1;
        (void)!::write(wake_[1], &stop, 1);
        // The pipe is looked at between connections, so a request in progress is finished before
        // the join returns.
        thread_.join();
    }
    closeFd(listener_);
    closeFd(wake_[0]);
    closeFd(wake_[1]);
}

std::string SampleFeed::answer(std::string_view head) const {
    const std::string_view line = head.substr(0, head.find_first_of("\r\n"));
    const size_t s1 = line.find(' ');
    // For "GET /a.png HTTP/1.1" the spaces are at 3 and 10, so the method is "GET" and the target
    // the 6 characters from 4, "/a.png".
    const size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
    if (s2 == std::string_view::npos || !line.substr(s2 + 1).starts_with("HTTP/")) {
        engine::warn("sample feed: a request that is not HTTP; answered 400");
        return response(400, "Bad Request", "text/plain", "bad request\n");
    }
    const std::string_view method = line.substr(0, s1);
    std::string_view target = line.substr(s1 + 1, s2 - s1 - 1);
    if (method != "GET") {
        engine::warn("sample feed: " + std::string(method) + " refused (GET only)");
        return response(405, "Method Not Allowed", "text/plain", "GET only\n", "Allow: GET\r\n");
    }
    target = target.substr(0, target.find('?'));
    // An exact lookup among the stored keys; the request never reaches the file system, so ".."
    // has no meaning here.
    const auto file = files_.find(target);
    if (file == files_.end()) {
        // Chooses the wording of the log line; the client gets 404 either way.
        const bool outside = !target.starts_with('/') || target.find("..") != std::string_view::npos;
        engine::warn("sample feed: " + std::string(target) +
                     (outside ? " refused: only the files of the feed's folder are served"
                              : " is not in the feed's folder; answered 404"));
        return response(404, "Not Found", "text/plain", "not found\n");
    }
    return response(200, "OK", file->second.type, file->second.body);
}

void SampleFeed::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before the listener, so a stop wins over connections still waiting.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        handle(connection);
        ::close(connection);
    }
}

void SampleFeed::handle(int connection) const {
    std::string head;
    char buffer[2048];
    // The blank line ends the head. One that reaches the size limit without it is still answered,
    // from its first line.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kLongestHead) {
        pollfd in{connection, POLLIN, 0};
        // The wait starts anew for each piece received.
        if (::poll(&in, 1, kReadMs) <= 0) return;  // silent for too long
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<size_t>(n));
    }
    const std::string out = answer(head);
    for (size_t sent = 0; sent < out.size();) {
        // May take just part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
        // hung up into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace desktop
