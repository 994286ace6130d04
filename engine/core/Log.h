#pragma once
// Depends on: none.
//
// The log and the trace.
//
// Log lines come in two levels. The game's own lines (log, logf: what happened, debug lines)
// go to the trace as "log" events and to the log file; the terminal (stderr) shows them only
// when verbose. Warnings (warn, warnf: missing assets, refused input, failed saves, ...) go to
// all three, with "level": "warn" in their trace event. Lines are formatted whole, however
// long. On the terminal and in the log file a line whose text comes again more than a few
// times a second is folded: after the first few, one "... (repeated N times)" line stands for
// the rest. Lines that differ are never folded together. The trace keeps every line.
//
// The trace is one JSON object a line with the virtual time "t" and the event kind "ev"; a
// text field longer than a few KB is cut there, its full length given beside it.
// Any thread may log.

#include <cstdarg>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace engine {

// --- writing lines
// The game's own line: trace and log file; the terminal too when verbose.
void log(std::string_view text);
// printf-style log line.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line the person at the terminal should see: trace, log file and terminal.
void warn(std::string_view text);
void warnf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A lookup that failed: counted, warned once per name, and traced as a "missing" event.
// what: "child", "picture", "animation", "sound", "file".
void reportMissing(std::string_view what, std::string_view name);
int missingCount();
void resetMissingCount();

// --- where lines go
// Whether the game's own lines reach the terminal too (default false; --verbose).
void setVerbose(bool on);
// Set to false to keep the terminal quiet altogether (tests); the trace and the file still get
// every line.
void setLogToStderr(bool on);
// Writes every line, from now on, to `file` (replaced), each stamped with the virtual time.
// False, with a warning giving the system's reason, when it cannot be created.
bool openLogFile(const std::filesystem::path& file);
// Writes the folded lines still pending and closes the log file.
void closeLogFile();
// Writes the "(repeated N times)" lines still pending, now.
void flushLog();

// How often a line may come before it is folded: kFoldBurst lines in kFoldSeconds.
inline constexpr int kFoldBurst = 5;
inline constexpr double kFoldSeconds = 1.0;

namespace trace {

using Sink = std::function<void(const std::string& line)>;

// The longest text a trace event carries in one field (bytes); a longer one is cut to this and
// the event gets "<field>Bytes": its full length.
inline constexpr std::size_t kLongestText = 8192;

// Where trace lines go (null: nowhere). Lines carry no trailing newline.
void setSink(Sink sink);
bool enabled();
// The virtual clock the trace stamps with "t", in seconds.
void setClock(std::function<double()> clock);
// Emits {"t": ..., "ev": ev, ...fields}.
void emit(std::string_view ev, const nlohmann::json& fields = nlohmann::json::object());

// --- events as data
// A few events also reach observers as data, so a host (the runner's script player, its
// recorder) follows the game without reading trace text back. They are announced on the main
// thread, whether or not a sink is set; the time given is the trace's stamp ("t": virtual
// seconds to the millisecond).

// A screen's phase, traced as "scene": shown when its fade starts, ready when the fade ends (the
// entering transition finished), exit when it leaves.
struct ScenePhase {
    enum class Phase { Show, Ready, Exit };
    std::string name;  // the screen's name as traced (its layer's class name)
    Phase phase = Phase::Show;
};
// The run's end, traced as "quit" (the trace's last line).
struct Quit {};
using Event = std::variant<ScenePhase, Quit>;
// "show", "ready", "exit".
const char* phaseName(ScenePhase::Phase phase);

using Observer = std::function<void(double t, const Event& event)>;
// Adds an observer; the number returned removes it. An observer may log but must not add or
// remove observers.
int addObserver(Observer observer);
void removeObserver(int id);
// Traces the event and tells the observers: a screen's phase right after its line, the end right
// before its "quit" (so what a host writes for the end goes before the trace's last line).
void announce(const Event& event);

}  // namespace trace
}  // namespace engine
