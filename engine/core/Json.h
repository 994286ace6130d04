#pragma once
// Depends on: none.
//
// The bounded JSON reader: every JSON text that comes from outside the program (the host's
// bridge messages) or from a file (scene files, level data) is read through it. It refuses a
// text longer than a byte limit before parsing, and a text nested deeper than a depth limit
// while parsing: the parser is iterative and stops at the first bracket past the limit, so no
// recursive step (building, copying, printing or freeing the value) ever sees a deep tree.
// Safe on any thread.
//
//   engine::JsonRead r = engine::readJsonFile(path, {.maxBytes = 1 << 20, .maxDepth = 32});
//   if (!r) { engine::warn("levels: " + path.string() + ": " + r.error); return; }
//   use(r.value);

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = 1u << 20;  // of the whole text
    int maxDepth = 64;                // arrays and objects inside one another; the top level is 1
};

struct JsonRead {
    nlohmann::json value;  // null when the text was refused
    std::string error;     // empty when read; otherwise one line saying why, for the log
    explicit operator bool() const { return error.empty(); }
};

// Parses `text` as one JSON document (nothing but white space after it). Errors read like
// "longer than 65536 bytes", "nested deeper than 64 levels" or "not JSON (parse error at line
// 1, column 17: syntax error while parsing value - unexpected end of input; ...)".
JsonRead readJson(std::string_view text, const JsonLimits& limits = {});
// Reads the file, then parses it as readJson does; a file that cannot be read gives the
// system's reason ("cannot be read (No such file or directory)"). A file larger than the byte
// limit is refused before it is read.
JsonRead readJsonFile(const std::filesystem::path& file, const JsonLimits& limits = {});

}  // namespace engine
