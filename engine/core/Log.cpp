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

}  // namespace

void log(std::string_view text) {
    std::lock_guard lock(state().mutex);
    if (state().toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    trace::emit("log", {{"text", std::string(text)}});
}

void logf(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    log(buffer);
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
