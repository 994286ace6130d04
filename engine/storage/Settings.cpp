#include "engine/storage/Settings.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <unordered_map>

#include <stdlib.h>
#include <unistd.h>

#include <sqlite3.h>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

enum class Type { Bool, Int, Text };

// Gives the word written to the type column and to trace events. Impl::load compares against the
// same three words, so a word changed here alone would make load skip the rows written with it.
const char* typeName(Type type) {
    switch (type) {
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::Text: return "text";
    }
    return "text";
}

struct Value {
    Type type = Type::Int;
    int number = 0;    // Bool (0 or 1) and Int
    std::string text;  // Text
};

// Lets the cache be searched with a string_view without building a std::string.
struct KeyHash {
    using is_transparent = void;
    // A string and a string_view of the same characters hash alike, so keys stored as strings are
    // found by view. The lookup needs both is_transparent here and std::equal_to<> in ValueMap.
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// The whole text as a 32-bit number, or false.
bool parseInt(std::string_view text, int& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a minus but no plus, so one leading plus is stepped over: "+5" gives 5. A
    // lone "+" and "+-5" are left as they are and fail below.
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-') ++begin;
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // ptr must have reached the end, so "12x" is refused; 2147483648 sets ec because it does not
    // fit. out is written only on success.
    if (ec != std::errc() || ptr != end || begin == end) return false;
    out = value;
    return true;
}

// Limits a stored 64-bit number to the int range, where a plain cast would change it beyond
// recognition: 3000000000 is read as 2147483647.
int clampToInt(sqlite3_int64 value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// sqlite3_bind_text turns a null pointer into SQL NULL; an empty text must stay a text.
const char* textData(std::string_view text) { return text.data() ? text.data() : ""; }

// The value column has no declared type, so SQLite keeps a number as a number and a text as a
// text, even one like "007".
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
// The parameter numbers are the indexes Impl::write binds. Writing a key again updates its row,
// type included, so a setting may change from int to text.
const char* const kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// A check's report on one line, cut short: it can list a hundred damaged pages.
std::string firstLines(const std::string& report) {
    std::string line;
    for (char c : report) {
        if (line.size() >= 160) return line + " ...";
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

// Why a file could not be used as the store.
struct OpenError {
    int code = SQLITE_OK;  // primary SQLite result code of the step that failed
    std::string reason;
};

}  // namespace

struct Settings::Impl {
    ValueMap values;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::filesystem::path file;
    bool writeFailing = false;  // the last write was refused; logged once until one succeeds
    std::function<void()> onFileWritten;

    ~Impl() { closeDb(); }

    // Finalizes the statement first, because sqlite3_close refuses to close a connection that
    // still has one. Both calls accept null, so this may run on a closed or half-opened store. The
    // cache is left to the caller.
    void closeDb() {
        sqlite3_finalize(upsert);
        upsert = nullptr;
        sqlite3_close(db);  // in WAL mode the last connection to close checkpoints the log
        db = nullptr;
        file.clear();
        writeFailing = false;
    }

    // The low byte of a SQLite result is its primary code, which Settings::open compares:
    // SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR.
    OpenError fail(int code, std::string reason) {
        OpenError error{code & 0xff, std::move(reason)};
        closeDb();
        values.clear();
        return error;
    }

    // The message belongs to the connection, so it is copied into the reason before fail closes
    // that connection.
    OpenError failWithDb(int code) { return fail(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)); }

    // Opens `path` as the store and reads every value into the cache; on any failure nothing is
    // left open and the cache is empty.
    OpenError tryOpen(const std::filesystem::path& path) {
        closeDb();
        values.clear();
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return failWithDb(rc);
        // Opening for writing can succeed on a write-protected file, with SQLite falling back to
        // read-only access. Asking here turns that into an error that sends Settings::open on to
        // tryRead.
        if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
        sqlite3_busy_timeout(db, 200);

        // The first statement reads the header: a file that is not a database fails here.
        std::string journal;
        rc = firstRow("PRAGMA journal_mode = WAL", journal);
        if (rc != SQLITE_OK) return failWithDb(rc);
        if (journal != "wal") warnf("settings: journal mode is \"%s\", not wal", journal.c_str());
        rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failWithDb(rc);

        std::string check;
        rc = firstRow("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return failWithDb(rc);
        // The check can run without an error and still find damage, which it reports as rows; a
        // sound file gives the single row "ok".
        if (check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + firstLines(check));

        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failWithDb(rc);
        // Prepared after the schema has run, because the statement does not compile without its
        // table, and kept until closeDb for the writes to reuse.
        rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        if (rc != SQLITE_OK) return failWithDb(rc);
        rc = load();
        if (rc != SQLITE_OK) return failWithDb(rc);
        file = path;
        return {};
    }

    // Reads every value of `name` (a path, or a URI with SQLITE_OPEN_URI) without writing to
    // it, and closes it again. A file without the table reads as an empty store.
    OpenError readFrom(const std::string& name, int flags) {
        closeDb();
        values.clear();
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | flags, nullptr);
        if (rc != SQLITE_OK) return failWithDb(rc);
        std::string check;
        rc = firstRow("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return failWithDb(rc);
        if (check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + firstLines(check));
        std::string tables;
        rc = firstRow("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'", tables);
        if (rc != SQLITE_OK) return failWithDb(rc);
        if (tables != "0") {
            rc = load();
            if (rc != SQLITE_OK) return failWithDb(rc);
        }
        closeDb();
        return {};
    }

    // Reads every value of a store that cannot be written; the values live in memory for the
    // run and the file and its folder are left as they are.
    //
    // A store in WAL mode is read through its "-shm" index file, which a reader creates when it
    // is missing. In a folder that cannot be written (another user's, a backup restored
    // read-only) it cannot be created and a plain read-only open fails. The file is then read
    // as immutable, which needs no index; but that ignores the "-wal" log, and a game that was
    // killed leaves its last writes there (often all of them: the log is folded into the file
    // only now and then). A store with a log is therefore copied with its log into a private
    // temporary folder and read there, where SQLite replays the log.
    OpenError tryRead(const std::filesystem::path& path) {
        OpenError error = readFrom(path.string(), 0);
        if (error.code == SQLITE_OK) return error;
        if (error.code == SQLITE_CORRUPT || error.code == SQLITE_NOTADB) return error;
        std::filesystem::path log = path;
        log += "-wal";
        std::error_code ec;
        const auto logBytes = std::filesystem::file_size(log, ec);
        if (!ec && logBytes > 0) {
            error = readFromCopy(path, log);
            if (error.code == SQLITE_OK) return error;
            warn("settings: cannot read the write-ahead log " + log.string() + " (" + error.reason +
                 "); the values written last before the game stopped are not read");
        }
        return readFrom(immutableUri(path), SQLITE_OPEN_URI);
    }

    // Copies the store and its log into a fresh private folder and reads them there.
    OpenError readFromCopy(const std::filesystem::path& path, const std::filesystem::path& log) {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec) return {SQLITE_CANTOPEN, "no temporary folder: " + ec.message()};
        std::string pattern = (temp / "lumisette-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return {SQLITE_CANTOPEN, "cannot make a folder in " + temp.string()};
        const std::filesystem::path folder = pattern;
        const std::filesystem::path copy = folder / "settings.db";
        std::filesystem::path copyLog = copy;
        copyLog += "-wal";
        OpenError error;
        if (!std::filesystem::copy_file(path, copy, ec) || !std::filesystem::copy_file(log, copyLog, ec))
            error = {SQLITE_CANTOPEN, "cannot copy it to " + folder.string() + ": " + ec.message()};
        else
            error = readFrom(copy.string(), 0);
        std::filesystem::remove_all(folder, ec);
        return error;
    }

    // "file:<path>?immutable=1", every byte of the path outside the plain set percent-encoded
    // so that no '?', '#' or '%' in a folder name is read as part of the URI.
    static std::string immutableUri(const std::filesystem::path& path) {
        static const char hex[] = "0123456789ABCDEF";
        std::string uri = "file:";
        for (const unsigned char c : path.string()) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                c == '.' || c == '_' || c == '~') {
                uri += static_cast<char>(c);
            } else {
                uri += '%';
                uri += hex[c >> 4];
                uri += hex[c & 15];
            }
        }
        return uri + "?immutable=1";
    }

    // Runs `sql` and keeps the first column of its first row as text.
    int firstRow(const char* sql, std::string& out) {
        // Gives SQLITE_OK when the statement ran, with or without a row; without one, out keeps
        // its former content. The text is copied before finalize frees it.
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                out = text ? reinterpret_cast<const char*>(text) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    int load() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr);
        int skipped = 0;
        // rc drives the loop: a row sets it back to SQLITE_OK, the end leaves SQLITE_DONE and an
        // error leaves its own code. After an error the map may be half filled; both callers then
        // clear it through failWithDb.
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            auto column = [&](int i) {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                // The text is fetched before its length, since fetching it may convert the value
                // and change the byte count. The view holds only until the next step.
                return std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
            };
            const std::string_view type = column(1);
            Value value;
            if (type == "bool") {
                value.type = Type::Bool;
                value.number = sqlite3_column_int64(stmt, 2) != 0;
            } else if (type == "int") {
                value.type = Type::Int;
                value.number = clampToInt(sqlite3_column_int64(stmt, 2));
            } else if (type == "text") {
                value.type = Type::Text;
                value.text = column(2);
            } else {
                // An unknown type does not fail the whole store: the row stays in the table and
                // its key reads as absent.
                ++skipped;
                continue;
            }
            values.insert_or_assign(std::string(column(0)), std::move(value));
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(stmt);
        if (skipped > 0) warnf("settings: skipped %d stored values of an unknown type", skipped);
        return rc;
    }

    // The first "<file>.broken-<n>" that does not exist yet.
    static std::filesystem::path asideName(const std::filesystem::path& path) {
        // symlink_status looks at the name itself, so a link whose target is gone also counts as
        // taken. With .broken-1 and .broken-2 present, the result ends in .broken-3.
        for (int n = 1;; ++n) {
            std::filesystem::path candidate = path;
            candidate += ".broken-" + std::to_string(n);
            std::error_code ec;
            if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
        }
    }

    // Moves the file and its write-ahead log aside; a log left next to a fresh store would be
    // replayed into it.
    static bool moveAside(const std::filesystem::path& path, const std::filesystem::path& aside) {
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        if (ec) return false;
        // SQLite finds a log by the database's name plus a suffix, so the log of "x" moved to
        // "x.broken-1" must become "x.broken-1-wal" to stay paired with it.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path from = path, to = aside;
            from += suffix;
            to += suffix;
            if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
            std::filesystem::rename(from, to, ec);
            if (ec) std::filesystem::remove(from, ec);
        }
        return true;
    }

    void write(std::string_view key, Value value) {
        if (upsert) {
            sqlite3_bind_text(upsert, 1, textData(key), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, typeName(value.type), -1, SQLITE_STATIC);
            if (value.type == Type::Text)
                sqlite3_bind_text(upsert, 3, textData(value.text), static_cast<int>(value.text.size()),
                                  SQLITE_STATIC);
            else
                sqlite3_bind_int(upsert, 3, value.number);
            const int rc = sqlite3_step(upsert);
            sqlite3_reset(upsert);
            if (rc != SQLITE_DONE) {
                if (!writeFailing)
                    warn("settings: cannot store \"" + std::string(key) + "\" in " + file.string() + ": " +
                        sqlite3_errmsg(db));
                writeFailing = true;
            } else {
                writeFailing = false;
                if (onFileWritten) onFileWritten();
            }
        }
        if (trace::enabled()) {
            nlohmann::json shown;
            if (value.type == Type::Bool) shown = value.number != 0;
            else if (value.type == Type::Int) shown = value.number;
            else shown = value.text;
            trace::emit("set", {{"key", std::string(key)}, {"type", typeName(value.type)}, {"value", shown}});
        }
        auto it = values.find(key);
        if (it != values.end()) it->second = std::move(value);
        else values.emplace(std::string(key), std::move(value));
    }

    const Value* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
};

Settings& settings() { return Context::get<Settings>(); }

Settings::Settings() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Settings::~Settings() = default;

void Settings::open(const std::filesystem::path& file) {
    Impl& s = *impl_;
    s.closeDb();
    s.values.clear();
    const std::string name = file.string();
    auto inMemory = [&](const std::string& why) {
        warn("settings: cannot keep a store at " + name + " (" + why + "); settings stay in memory for this run");
    };

    std::error_code ec;
    if (file.empty()) return inMemory("no file name");
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return inMemory("cannot create its folder: " + ec.message());
    }
    const auto status = std::filesystem::status(file, ec);
    const bool existed = std::filesystem::exists(status);
    if (existed && !std::filesystem::is_regular_file(status)) return inMemory("it is not a file");

    OpenError error = s.tryOpen(file);
    if (error.code == SQLITE_OK) return;
    if (!existed) return inMemory(error.reason);
    if (error.code == SQLITE_BUSY || error.code == SQLITE_LOCKED)
        return inMemory("in use by another process: " + error.reason);
    // A store that can be read but not written keeps the player's values: read, held in
    // memory for the run, and the file left alone.
    if (error.code == SQLITE_READONLY || error.code == SQLITE_CANTOPEN || error.code == SQLITE_PERM ||
        error.code == SQLITE_IOERR) {
        if (s.tryRead(file).code == SQLITE_OK) {
            // SQLite's own reason for a folder it cannot create the index in says only that
            // it is "unable to open database file".
            const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
            const std::string why = ::access(folder.c_str(), W_OK) != 0 ? "its folder " + folder.string() +
                                                                               " cannot be written"
                                    : ::access(file.c_str(), W_OK) != 0 ? "the file is read-only"
                                                                        : error.reason;
            warn("settings: " + name + " cannot be written (" + why +
                 "); its values are read and kept in memory for this run, the file is left as it is");
            return;
        }
        s.values.clear();
    }

    const std::filesystem::path aside = Impl::asideName(file);
    if (!Impl::moveAside(file, aside))
        return inMemory(error.reason + "; it could not be moved aside to " + aside.string());
    warn("settings: " + name + " is not a usable store (" + error.reason + "); moved it aside to " + aside.string() +
        " and started a fresh store");
    error = s.tryOpen(file);
    if (error.code != SQLITE_OK) return inMemory(error.reason);
}

void Settings::close() {
    impl_->closeDb();
    impl_->values.clear();
}

bool Settings::isOpen() const { return impl_->db != nullptr; }

std::filesystem::path Settings::path() const { return impl_->file; }

bool Settings::has(std::string_view key) const { return impl_->find(key) != nullptr; }

// Text is tried as a word first and as a number second: "true" and "7" give true, "0" gives false,
// and "yes" gives the fallback.
bool Settings::getBool(std::string_view key, bool fallback) const {
    const Value* value = impl_->find(key);
    if (!value) return fallback;
    if (value->type != Type::Text) return value->number != 0;
    if (value->text == "true") return true;
    if (value->text == "false") return false;
    int number = 0;
    return parseInt(value->text, number) ? number != 0 : fallback;
}

int Settings::getInt(std::string_view key, int fallback) const {
    const Value* value = impl_->find(key);
    if (!value) return fallback;
    if (value->type != Type::Text) return value->number;
    int number = 0;
    return parseInt(value->text, number) ? number : fallback;
}

std::string Settings::getText(std::string_view key, std::string_view fallback) const {
    const Value* value = impl_->find(key);
    if (!value) return std::string(fallback);
    switch (value->type) {
    case Type::Bool: return value->number ? "true" : "false";
    case Type::Int: return std::to_string(value->number);
    case Type::Text: return value->text;
    }
    return std::string(fallback);
}

void Settings::setOnFileWritten(std::function<void()> hook) { impl_->onFileWritten = std::move(hook); }

void Settings::setBool(std::string_view key, bool value) { impl_->write(key, {Type::Bool, value ? 1 : 0, {}}); }

void Settings::setInt(std::string_view key, int value) { impl_->write(key, {Type::Int, value, {}}); }

void Settings::setText(std::string_view key, std::string_view value) {
    impl_->write(key, {Type::Text, 0, std::string(value)});
}

// Empties the map even when no file is open or the delete fails. The connection and the table
// stay, so writing can go on at once.
void Settings::clearForTests() {
    Impl& s = *impl_;
    s.values.clear();
    if (!s.db) return;
    if (sqlite3_exec(s.db, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
        warn("settings: cannot clear " + s.file.string() + ": " + sqlite3_errmsg(s.db));
}

}  // namespace engine
