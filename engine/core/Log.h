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

}  // namespace trace
}  // namespace engine
