#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

namespace engine {
namespace {

struct LogState {
    std::recursive_mutex mutex;  // worker threads (picture decoding, downloads) may log
    bool toStderr = true;
    int missing = 0;
    std::set<std::string> reported;
    trace::Sink sink;
    std::function<double()> clock;
};

LogState& state() {
    static LogState s;
    return s;
}

// The whole formatted text, however long.
std::string formatted(const char* fmt, va_list args) {
    va_list again;
    va_copy(again, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, fmt, args);
    std::string out;
    if (n < 0) {
        out = fmt;  // a format the C library refuses is shown as it is
    } else if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

void writeLine(std::string_view text, bool warning) {
    std::lock_guard lock(state().mutex);
    if (state().toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    if (warning) trace::emit("log", {{"text", std::string(text)}, {"level", "warn"}});
    else trace::emit("log", {{"text", std::string(text)}});
}

}  // namespace

void log(std::string_view text) { writeLine(text, false); }

void logf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = formatted(fmt, args);
    va_end(args);
    writeLine(text, false);
}

void warn(std::string_view text) { writeLine(text, true); }

void warnf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = formatted(fmt, args);
    va_end(args);
    writeLine(text, true);
}

void setLogToStderr(bool on) { state().toStderr = on; }

void reportMissing(std::string_view what, std::string_view name) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    ++s.missing;
    std::string key = std::string(what) + ":" + std::string(name);
    if (s.reported.insert(key).second) {
        if (s.toStderr)
            std::fprintf(stderr, "missing %.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
                         static_cast<int>(name.size()), name.data());
    }
    trace::emit("missing", {{"what", std::string(what)}, {"name", std::string(name)}});
}

int missingCount() { return state().missing; }

void resetMissingCount() {
    state().missing = 0;
    state().reported.clear();
}

namespace trace {

void setSink(Sink sink) { state().sink = std::move(sink); }
bool enabled() { return static_cast<bool>(state().sink); }
void setClock(std::function<double()> clock) { state().clock = std::move(clock); }

void emit(std::string_view ev, const nlohmann::json& fields) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.sink) return;
    const double t = s.clock ? s.clock() : 0.0;
    nlohmann::ordered_json line;
    line["t"] = std::round(t * 1000.0) / 1000.0;
    line["ev"] = std::string(ev);
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // ensure_ascii keeps the trace readable by any tool; invalid UTF-8 is replaced, never thrown.
    s.sink(line.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
}

}  // namespace trace
}  // namespace engine
