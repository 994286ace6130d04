#pragma once
// The log and the trace. Log lines go to stderr and, as "log" events, to the trace; the trace is
// one JSON object a line with the virtual time "t" and the event kind "ev".

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The game's own line: a "log" trace event, and a line on stderr.
void log(std::string_view text);
// printf-style log line, formatted whole however long it is.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line the person at the terminal should see (missing assets, refused input, failed saves):
// as log(), with "level": "warn" in its trace event.
void warn(std::string_view text);
void warnf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Set to false to keep stderr quiet (tests); the trace still gets every line.
void setLogToStderr(bool on);

// A lookup that failed: counted, logged once per name, and traced as a "missing" event.
// what: "child", "picture", "animation", "sound", "file".
void reportMissing(std::string_view what, std::string_view name);
int missingCount();
void resetMissingCount();

namespace trace {

using Sink = std::function<void(const std::string& line)>;

// Where trace lines go (null: nowhere). Lines carry no trailing newline.
void setSink(Sink sink);
bool enabled();
// The virtual clock the trace stamps with "t", in seconds.
void setClock(std::function<double()> clock);
// Emits {"t": ..., "ev": ev, ...fields}.
void emit(std::string_view ev, const nlohmann::json& fields = nlohmann::json::object());

}  // namespace trace
}  // namespace engine
