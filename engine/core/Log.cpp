#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// The recent lines of one text: how many came in the current window, and how many of them were
// held back.
struct Fold {
    Clock::time_point windowStart;
    int count = 0;
    int held = 0;
    bool warning = false;
};

struct LogState {
    std::recursive_mutex mutex;  // worker threads (picture decoding, downloads) may log
    bool toStderr = true;
    bool verbose = false;
    std::FILE* file = nullptr;
    int missing = 0;
    std::set<std::string> reported;
    std::unordered_map<std::string, Fold> folds;  // by the whole text of the line
    Clock::time_point lastSweep;
    trace::Sink sink;
    std::function<double()> clock;
    std::vector<std::pair<int, trace::Observer>> observers;
    int lastObserver = 0;
};

LogState& state() {
    static LogState s;
    return s;
}

constexpr auto kWindow = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFoldSeconds));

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

// Terminal and file, as the levels say; the caller holds the mutex.
void output(std::string_view text, bool warning) {
    LogState& s = state();
    if (s.toStderr && (warning || s.verbose))
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    if (s.file) {
        if (s.clock) std::fprintf(s.file, "%9.3f  ", s.clock());
        std::fprintf(s.file, "%s%.*s\n", warning ? "warning: " : "", static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
}

void writeHeld(const std::string& text, Fold& f) {
    if (f.held == 0) return;
    output(text + " (repeated " + std::to_string(f.held) + " times)", f.warning);
    f.held = 0;
}

// Writes what is held of the texts whose window has passed and forgets those texts; at most
// once a window, so a storm of different lines costs no more than one pass a second.
void sweep(Clock::time_point now, bool all) {
    LogState& s = state();
    if (!all && now - s.lastSweep < kWindow) return;
    s.lastSweep = now;
    for (auto it = s.folds.begin(); it != s.folds.end();) {
        if (all || now - it->second.windowStart >= kWindow) {
            writeHeld(it->first, it->second);
            it = s.folds.erase(it);
        } else {
            ++it;
        }
    }
}

// Only a text that repeats is folded: lines of one format that differ (a count, a reason)
// each tell something and are all written.
void writeLine(std::string_view text, bool warning) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (warning) trace::emit("log", {{"text", std::string(text)}, {"level", "warn"}});
    else trace::emit("log", {{"text", std::string(text)}});
    if (!s.file && !(s.toStderr && (warning || s.verbose))) return;

    const auto now = Clock::now();
    sweep(now, false);
    const auto [it, fresh] = s.folds.try_emplace(std::string(text));
    Fold& f = it->second;
    if (fresh || now - f.windowStart >= kWindow) {
        writeHeld(it->first, f);
        f.windowStart = now;
        f.count = 0;
    }
    f.warning = f.warning || warning;
    if (++f.count <= kFoldBurst) {
        output(text, warning);
    } else {
        ++f.held;
    }
}

void vwrite(const char* fmt, va_list args, bool warning) {
    writeLine(formatted(fmt, args), warning);
}

}  // namespace

void log(std::string_view text) { writeLine(text, false); }

void logf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vwrite(fmt, args, false);
    va_end(args);
}

void warn(std::string_view text) { writeLine(text, true); }

void warnf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vwrite(fmt, args, true);
    va_end(args);
}

void setVerbose(bool on) {
    std::lock_guard lock(state().mutex);
    state().verbose = on;
}

void setLogToStderr(bool on) {
    std::lock_guard lock(state().mutex);
    state().toStderr = on;
}

bool openLogFile(const std::filesystem::path& file) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    closeLogFile();
    s.file = std::fopen(file.c_str(), "w");
    if (!s.file) {
        warn("log: cannot write the log file " + file.string() + " (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
}

void closeLogFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    sweep(Clock::now(), true);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void flushLog() {
    std::lock_guard lock(state().mutex);
    sweep(Clock::now(), true);
}

void reportMissing(std::string_view what, std::string_view name) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    ++s.missing;
    std::string key = std::string(what) + ":" + std::string(name);
    if (s.reported.insert(key).second) output("missing " + std::string(what) + ": " + std::string(name), true);
    trace::emit("missing", {{"what", std::string(what)}, {"name", std::string(name)}});
}

int missingCount() { return state().missing; }

void resetMissingCount() {
    std::lock_guard lock(state().mutex);
    state().missing = 0;
    state().reported.clear();
}

namespace trace {

void setSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}
bool enabled() { return static_cast<bool>(state().sink); }
void setClock(std::function<double()> clock) {
    std::lock_guard lock(state().mutex);
    state().clock = std::move(clock);
}

void emit(std::string_view ev, const nlohmann::json& fields) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.sink) return;
    const double t = s.clock ? s.clock() : 0.0;
    nlohmann::ordered_json line;
    line["t"] = std::round(t * 1000.0) / 1000.0;
    line["ev"] = std::string(ev);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Texts from outside (host messages, addresses, lists) can be megabytes: the event
        // keeps their start and says how long they were.
        if (it->is_string() && it->get_ref<const std::string&>().size() > kLongestText) {
            const std::string& text = it->get_ref<const std::string&>();
            line[it.key()] = text.substr(0, kLongestText);
            line[it.key() + "Bytes"] = text.size();
        } else {
            line[it.key()] = it.value();
        }
    }
    // ensure_ascii keeps the trace readable by any tool; invalid UTF-8 (a cut included) is
    // replaced, never thrown.
    s.sink(line.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
}

const char* phaseName(ScenePhase::Phase phase) {
    switch (phase) {
    case ScenePhase::Phase::Show: return "show";
    case ScenePhase::Phase::Ready: return "ready";
    case ScenePhase::Phase::Exit: return "exit";
    }
    return "show";
}

int addObserver(Observer observer) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.observers.emplace_back(++s.lastObserver, std::move(observer));
    return s.lastObserver;
}

void removeObserver(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.observers, [id](const auto& o) { return o.first == id; });
}

void announce(const Event& event) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const double t = std::round((s.clock ? s.clock() : 0.0) * 1000.0) / 1000.0;
    const auto tell = [&] {
        for (const auto& [id, observer] : s.observers) observer(t, event);
    };
    if (const auto* scene = std::get_if<ScenePhase>(&event)) {
        emit("scene", {{"name", scene->name}, {"phase", phaseName(scene->phase)}});
        tell();
    } else {
        tell();
        emit("quit");
    }
}

}  // namespace trace
}  // namespace engine
