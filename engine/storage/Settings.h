#pragma once
// Depends on: core.
//
// The stored settings: a small persistent key-value store of bools, 32-bit ints and texts that
// survives a crash. One store per process. Used from the main thread only.
//
// Every write reaches the file before the call returns, so a kill at any moment leaves each key
// with its old or its new value. Reads come from memory and cost a hash lookup. The store never
// throws and never stops the game: a file that cannot be used is moved aside and replaced by a
// fresh one, and when no file can be used at all the settings live in memory for the run.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    // A store in memory until opened; closed when destroyed.
    Settings();
    ~Settings();

    // --- The store's file ---

    // Opens the store at `file`, or creates it (with its folder). The values already held in
    // memory are dropped and the file's are read. A file that is not a usable store (not a
    // database, damaged, unreadable) is moved aside to "<file>.broken-<n>" (n the first free
    // number, from 1), with a log line naming both, and a fresh store is started at `file`.
    // A store that can be read but not written (the file or its folder read-only, another
    // user's) is read, with what its write-ahead log holds, and its values stay in memory for
    // the run: writes change them there, one log line says why nothing is written, and the
    // files are left as they are. When no store can be created there, a log line says so and
    // the settings stay in memory.
    void open(const std::filesystem::path& file);
    // Flushes and closes the file. Later reads and writes use a fresh, empty in-memory store.
    void close();
    // A file store is open.
    bool isOpen() const;
    // The open store's file; empty when the settings are in memory.
    std::filesystem::path path() const;

    // --- Reading ---
    // A key that is absent reads as `fallback`. A key written with another type is converted:
    // int -> bool is != 0, bool -> int is 0 or 1, text -> bool is true for "true" and false for
    // "false" and otherwise follows its number (!= 0), text -> int is the number the whole text
    // spells; bool and int -> text are "true"/"false" and the decimal number. A text that cannot
    // be converted reads as `fallback`.

    bool has(std::string_view key) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    int getInt(std::string_view key, int fallback = 0) const;
    std::string getText(std::string_view key, std::string_view fallback = "") const;

    // --- Writing ---
    // Each write replaces the key's value and type, is on file when the call returns (if a file
    // store is open) and emits a "set" trace event {"key", "type": "bool"|"int"|"text", "value"}.
    // A write the file refuses (disk full, ...) is logged; the value still holds for this run.

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setText(std::string_view key, std::string_view value);

    // Forgets every key, in memory and on file.
    void clearForTests();

    // Called after each write that reached the file (a host that keeps a copy of the file
    // elsewhere, as the browser page does, copies it then); null: none.
    void setOnFileWritten(std::function<void()> hook);

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The running engine's settings store; only while an engine runs.
Settings& settings();

}  // namespace engine
