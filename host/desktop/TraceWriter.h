#pragma once
// Writes trace lines to a file or to standard output, one line each, flushed at once so a run
// that is killed still leaves every line it traced. The trace ends with its "quit" event: what
// the rest of that frame traces (messages queued with the quit) is not written.

#include <cstdio>
#include <string>

namespace desktop {

class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Opens `target` ("-" for standard output), replacing an existing file; false when the
    // file cannot be created.
    bool open(const std::string& target);
    bool isOpen() const { return out_ != nullptr; }
    // Writes one line (given without its newline); nothing after the "quit" event.
    void write(const std::string& line);
    void close();

private:
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    bool ended_ = false;
};

}  // namespace desktop
