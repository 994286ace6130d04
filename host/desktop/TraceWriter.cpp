#include "host/desktop/TraceWriter.h"

namespace desktop {

TraceWriter::~TraceWriter() { close(); }

bool TraceWriter::open(const std::string& target) {
    close();
    ended_ = false;
    if (target == "-") {
        out_ = stdout;
        ownsFile_ = false;
        return true;
    }
    out_ = std::fopen(target.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    return out_ != nullptr;
}

void TraceWriter::write(const std::string& line) {
    if (!out_ || ended_) return;
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
    // Event kinds are written unescaped right after the time; a quoted "quit" inside a text
    // field would carry backslashes.
    ended_ = line.find(R"("ev":"quit")") != std::string::npos;
}

void TraceWriter::close() {
    if (out_ && ownsFile_) std::fclose(out_);
    else if (out_) std::fflush(out_);
    out_ = nullptr;
    ownsFile_ = false;
}

}  // namespace desktop
