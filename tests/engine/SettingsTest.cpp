/*
 * Exercises the persistent key-value store on real files in a temporary folder made for each test:
 * typed values, reopening, damaged and unwritable files, and a writer killed in the middle of its
 * work. The tests share one store object for the whole process, so the fixture closes it before
 * and after each of them, which leaves a fresh in-memory store. What the store reports is
 * collected from trace lines parsed as JSON. Two tests fork; the child works on its own copy of
 * the store object and answers through its exit code or a pipe.
 */
#include "engine/storage/Settings.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

// The store under test: one of its own, not an engine's.
Settings& settings() {
    // Built on first use and kept until the process ends, so whatever a test leaves in it,
    // callbacks included, outlives that test.
    static Settings store;
    return store;
}

// A file that is absent or cannot be opened reads as an empty string. Comparing the result with
// non-empty bytes therefore also proves that the file exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The folder must exist already, because a stream creates none.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place with a unique ending, so it needs a writable string
        // and the result is read back from the same one.
        std::string pattern = (fs::temp_directory_path() / "lumi-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::setLogToStderr(false);
        // The sink holds a pointer to this fixture and has to be removed before the fixture is
        // destroyed.
        engine::trace::setSink([this](const std::string& line) { lines_.push_back(nlohmann::json::parse(line)); });
        // Drops values that an earlier test may have left in the shared store.
        settings().close();
    }

    void TearDown() override {
        // Closed first, while the sink can still take lines and before the folder holding the file
        // is removed.
        settings().close();
        engine::trace::setSink(nullptr);
        engine::setLogToStderr(true);
        // With an error code remove_all reports a failure instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // SetUp does not create the "store" folder, so tests that open this path also rely on open()
    // to create missing folders.
    fs::path storeFile() const { return dir_ / "store" / "settings.db"; }

    // Returns the trace lines of one kind in the order they arrived, which lets a test address
    // them by index.
    std::vector<nlohmann::json> events(std::string_view ev) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : lines_)
            if (line["ev"] == ev) found.push_back(line);
        return found;
    }

    // A "log" event whose text mentions every one of `parts`.
    bool logged(std::initializer_list<std::string> parts) const {
        // The parts must all stand in the same line; two lines that hold one part each do not
        // count.
        for (const auto& line : events("log")) {
            const std::string text = line["text"];
            bool all = true;
            for (const auto& part : parts) all = all && text.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    fs::path dir_;
    // Every trace line since the test began, or since a test last cleared it, parsed as JSON.
    std::vector<nlohmann::json> lines_;
};

// Without a given fallback an absent key reads as false, 0 or an empty text; a given fallback is
// returned as it is.
TEST_F(SettingsTest, AbsentKeysReadAsTheirFallback) {
    settings().open(storeFile());
    ASSERT_TRUE(settings().isOpen());
    EXPECT_FALSE(settings().has("soundState"));
    EXPECT_FALSE(settings().getBool("soundState"));
    EXPECT_TRUE(settings().getBool("touchState", true));
    EXPECT_EQ(settings().getInt("hand"), 0);
    EXPECT_EQ(settings().getInt("useCase", 2), 2);
    EXPECT_EQ(settings().getText("adImagePath"), "");
    EXPECT_EQ(settings().getText("adImagePath", "NULL"), "NULL");
}

TEST_F(SettingsTest, ValuesSurviveCloseAndOpen) {
    // The length is passed because construction from a plain C string would stop at the zero byte
    // and keep only "a".
    const std::string withNul("a\0b", 3);
    settings().open(storeFile());
    ASSERT_TRUE(settings().isOpen());
    EXPECT_EQ(settings().path(), storeFile());
    settings().setBool("on", true);
    settings().setBool("off", false);
    settings().setInt("max", INT_MAX);
    settings().setInt("min", INT_MIN);
    settings().setText("empty", "");
    settings().setText("nul", withNul);
    // Accented UTF-8 letters, quotes and a piece of SQL must come back byte for byte, as data and
    // not as part of a statement.
    settings().setText("words", "bonjour \xC3\xA9t\xC3\xA9 'quoted'; DROP TABLE settings;--");
    // A later write decides the type as well as the value: this key begins as an int and must come
    // back as a text.
    settings().setInt("retyped", 5);
    settings().setText("retyped", "now a text");
    settings().setInt("changed", 1);
    settings().setInt("changed", 2);
    settings().close();
    EXPECT_FALSE(settings().isOpen());
    EXPECT_FALSE(settings().has("on")) << "after close the settings are a fresh in-memory store";

    settings().open(storeFile());
    ASSERT_TRUE(settings().isOpen());
    EXPECT_TRUE(settings().getBool("on"));
    EXPECT_TRUE(settings().has("off"));
    // The fallback is the opposite of the stored value, so false can only come from the file. The
    // empty text below is checked against "fallback" for the same reason.
    EXPECT_FALSE(settings().getBool("off", true));
    EXPECT_EQ(settings().getInt("max"), INT_MAX);
    EXPECT_EQ(settings().getInt("min"), INT_MIN);
    EXPECT_TRUE(settings().has("empty"));
    EXPECT_EQ(settings().getText("empty", "fallback"), "");
    EXPECT_EQ(settings().getText("nul"), withNul);
    EXPECT_EQ(settings().getText("words"), "bonjour \xC3\xA9t\xC3\xA9 'quoted'; DROP TABLE settings;--");
    EXPECT_EQ(settings().getText("retyped"), "now a text");
    EXPECT_EQ(settings().getInt("changed"), 2);

    // Cleared while the file is open, then reopened, to tell a real deletion from one that only
    // emptied memory.
    settings().clearForTests();
    EXPECT_FALSE(settings().has("on"));
    settings().close();
    settings().open(storeFile());
    EXPECT_FALSE(settings().has("on")) << "clearing forgets the keys on file too";
}

TEST_F(SettingsTest, WorksInMemoryWithoutAFile) {
    // The fixture's close() has left a store without a file; reads, writes and clearing must work
    // on it all the same.
    EXPECT_FALSE(settings().isOpen());
    EXPECT_EQ(settings().path(), fs::path());
    settings().setInt("hand", 1);
    settings().setText("rulesMetaResponce", "NULL");
    EXPECT_EQ(settings().getInt("hand"), 1);
    EXPECT_EQ(settings().getText("rulesMetaResponce"), "NULL");
    settings().clearForTests();
    EXPECT_FALSE(settings().has("hand"));
}

// A host that keeps a copy of the file (the browser page) is told of each write that reached
// the file, and of nothing that stayed in memory.
TEST_F(SettingsTest, AWriteThatReachesTheFileIsTold) {
    int told = 0;
    settings().setOnFileWritten([&told] { ++told; });
    settings().setInt("hand", 1);
    EXPECT_EQ(told, 0) << "no file is open";
    settings().open(storeFile());
    ASSERT_TRUE(settings().isOpen());
    // Set again with the file open, so the count below does not depend on whether open() keeps a
    // callback set earlier.
    settings().setOnFileWritten([&told] { ++told; });
    settings().setInt("hand", 2);
    settings().setBool("soundState", true);
    // Exactly the two writes made with the file open: neither the write in memory nor the opening
    // itself was told.
    EXPECT_EQ(told, 2);
    // The callback refers to a local variable while the store outlives the test, so it must be
    // taken out before the test returns.
    settings().setOnFileWritten(nullptr);
    settings().setInt("hand", 3);
    EXPECT_EQ(told, 2);
}

TEST_F(SettingsTest, ReadsConvertBetweenTypes) {
    struct Case {
        const char* name;
        // Writes the value under the key "k", which all rows share.
        std::function<void()> write;
        std::optional<bool> asBool;  // nullopt: reads as the fallback
        // Also nullopt when the value reads as the fallback. The two conversions differ: the text
        // "true" is a bool but not an int.
        std::optional<int> asInt;
        std::string asText;
    };
    // A text counts as a number only if all of it is one: "+7" gives 7, but "12abc" and " 5" give
    // the fallback. 99999999999 is above the largest int, 2147483647, and is refused too. Any
    // number other than 0 is true, so -3 and -42 are.
    const std::vector<Case> cases = {
        {"bool true", [] { settings().setBool("k", true); }, true, 1, "true"},
        {"bool false", [] { settings().setBool("k", false); }, false, 0, "false"},
        {"int 0", [] { settings().setInt("k", 0); }, false, 0, "0"},
        {"int -3", [] { settings().setInt("k", -3); }, true, -3, "-3"},
        {"text true", [] { settings().setText("k", "true"); }, true, std::nullopt, "true"},
        {"text false", [] { settings().setText("k", "false"); }, false, std::nullopt, "false"},
        {"text 1", [] { settings().setText("k", "1"); }, true, 1, "1"},
        {"text 0", [] { settings().setText("k", "0"); }, false, 0, "0"},
        {"text -42", [] { settings().setText("k", "-42"); }, true, -42, "-42"},
        {"text +7", [] { settings().setText("k", "+7"); }, true, 7, "+7"},
        {"text word", [] { settings().setText("k", "NULL"); }, std::nullopt, std::nullopt, "NULL"},
        {"text number prefix", [] { settings().setText("k", "12abc"); }, std::nullopt, std::nullopt, "12abc"},
        {"text padded", [] { settings().setText("k", " 5"); }, std::nullopt, std::nullopt, " 5"},
        {"text empty", [] { settings().setText("k", ""); }, std::nullopt, std::nullopt, ""},
        {"text too big", [] { settings().setText("k", "99999999999"); }, std::nullopt, std::nullopt, "99999999999"},
    };
    settings().open(storeFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        // Read with both fallbacks: a value that converts gives the same answer twice, while one
        // that does not gives false here and true on the next line.
        EXPECT_EQ(settings().getBool("k", false), c.asBool.value_or(false));
        EXPECT_EQ(settings().getBool("k", true), c.asBool.value_or(true));
        // No row holds -1000, so seeing it means that the fallback was used.
        EXPECT_EQ(settings().getInt("k", -1000), c.asInt.value_or(-1000));
        EXPECT_EQ(settings().getText("k", "fallback"), c.asText);
    }
}

// No file is open here, so values kept only in memory are traced as well.
TEST_F(SettingsTest, WritesEmitSetEventsWithTypedValues) {
    settings().setBool("soundState", false);
    settings().setInt("adData", 50);
    settings().setText("adImagePath", "NULL");
    const auto sets = events("set");
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0]["key"], "soundState");
    EXPECT_EQ(sets[0]["type"], "bool");
    EXPECT_TRUE(sets[0]["value"].is_boolean());
    EXPECT_EQ(sets[0]["value"], false);
    EXPECT_EQ(sets[1]["key"], "adData");
    EXPECT_EQ(sets[1]["type"], "int");
    // Needed beside the comparison with 50, since the JSON library also holds 50.0 equal to 50.
    EXPECT_TRUE(sets[1]["value"].is_number_integer());
    EXPECT_EQ(sets[1]["value"], 50);
    EXPECT_EQ(sets[2]["key"], "adImagePath");
    EXPECT_EQ(sets[2]["type"], "text");
    EXPECT_TRUE(sets[2]["value"].is_string());
    EXPECT_EQ(sets[2]["value"], "NULL");
}

// A store whose pages span well past the first few, to be cut or scribbled over.
std::string bigStore(const fs::path& file) {
    settings().open(file);
    // 200 texts of 1000 bytes make at least 200000 bytes, far more than what the truncated case
    // keeps.
    for (int i = 0; i < 200; ++i) settings().setText("key" + std::to_string(i), std::string(1000, 'a' + i % 26));
    // Closed before reading, because recent writes may still be in the log beside the file and not
    // in the file itself.
    settings().close();
    return readFile(file);
}

TEST_F(SettingsTest, UnusableFileIsMovedAsideAndAFreshStoreStarted) {
    struct Case {
        const char* name;
        // Leaves an unusable file at the given path; its folder exists by then.
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [](const fs::path& file) {
             // The fixed seed gives the same bytes on each run.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             writeFile(file, bytes);
         }},
        {"text file", [](const fs::path& file) { writeFile(file, "soundState=true\n"); }},
        {"truncated database",
         [](const fs::path& file) {
             const std::string bytes = bigStore(file);
             ASSERT_GT(bytes.size(), 40000u);
             // Keeps the first 12288 bytes of more than 40000, so the beginning is intact and the
             // rest is gone.
             writeFile(file, bytes.substr(0, 3 * 4096));
         }},
        {"damaged pages",
         [](const fs::path& file) {
             std::string bytes = bigStore(file);
             // The first 4096 bytes stay whole, so the file still begins like a real store. After
             // them every third byte is replaced by the low byte of its offset times 31: offset
             // 4099 gives 127069, which leaves 93.
             for (size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(i * 31);
             writeFile(file, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so the numbering of the files moved aside starts at 1 each time.
        const fs::path file = dir_ / c.name / "settings.db";
        fs::create_directories(file.parent_path());
        c.make(file);
        const std::string broken = readFile(file);
        // Making the bad file may itself have traced lines; only those of the open below should
        // count.
        lines_.clear();

        settings().open(file);
        ASSERT_TRUE(settings().isOpen());
        fs::path aside = file;
        aside += ".broken-1";
        // The bad file is kept unchanged under its new name, so nothing of the player's data is
        // destroyed.
        EXPECT_EQ(readFile(aside), broken);
        EXPECT_TRUE(logged({file.string(), aside.string()}));
        // Two of the cases were made from a store that held key0; its absence shows that the new
        // store starts empty.
        EXPECT_FALSE(settings().has("key0"));
        settings().setInt("hand", 1);
        settings().close();
        settings().open(file);
        EXPECT_EQ(settings().getInt("hand"), 1) << "the fresh store keeps its values";
        settings().close();

        // A second bad file takes the next free name.
        writeFile(file, "not a store either");
        settings().open(file);
        ASSERT_TRUE(settings().isOpen());
        fs::path second = file;
        second += ".broken-2";
        EXPECT_EQ(readFile(second), "not a store either");
        // The second rescue must not overwrite what the first one saved.
        EXPECT_EQ(readFile(aside), broken);
        settings().close();
    }
}

TEST_F(SettingsTest, UnwritableLocationKeepsSettingsInMemory) {
    // A plain file in the place of a folder makes the path impossible to create for any user, root
    // included, which permissions alone would not do.
    writeFile(dir_ / "plain-file", "x");
    const fs::path underFile = dir_ / "plain-file" / "store" / "settings.db";
    settings().open(underFile);
    EXPECT_FALSE(settings().isOpen());
    EXPECT_TRUE(logged({underFile.string()}));
    settings().setBool("touchState", false);
    EXPECT_TRUE(settings().has("touchState"));
    EXPECT_FALSE(settings().getBool("touchState", true));

    // A folder where the file should be is left alone.
    const fs::path folder = dir_ / "folder.db";
    // The inner folder shows that the contents were left alone too, not just the outer name.
    fs::create_directories(folder / "inside");
    settings().open(folder);
    EXPECT_FALSE(settings().isOpen());
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    settings().setInt("hand", 1);
    EXPECT_EQ(settings().getInt("hand"), 1);
}

// A store the player cannot write: its values, with those its write-ahead log holds, are read
// and hold for the run, one line says why nothing is written, and no file is changed or moved
// aside. What fails in a folder that cannot be written is the index ("-shm") that a reader of a
// WAL store creates beside it. Root may write anything, so the store is read by a child that has
// become an ordinary user (nobody) and faces files and a folder that are not its own and not
// writable by others: as for another user's store, or a backup restored read-only.
TEST_F(SettingsTest, AStoreThatCannotBeWrittenKeepsItsValuesForTheRun) {
    struct Case {
        const char* name;
        // Whether files can be created beside the store, which decides if the index file of a WAL
        // reader can be made.
        bool folderReadOnly;
        bool killed;  // the game was killed: its last writes are only in the log beside the file
    };
    const Case cases[] = {
        {"the file read-only", false, false},
        {"the folder read-only", true, false},
        {"the folder read-only, a log left by a kill", true, true},
    };
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The execute bits let other users enter the folder and reach the files in it.
    const auto readOnlyFolder = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // mkdtemp gives access to the owner alone; without this the child could not reach the stores
    // at all after changing user.
    fs::permissions(dir_, readOnlyFolder | fs::perms::owner_write);
    engine::trace::setSink(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The names hold spaces and a comma: the file is opened by a URI, where they are escaped.
        const fs::path live = dir_ / c.name / "live" / "settings.db";
        // The child opens a copy in this folder, while the store that is being written lives in
        // the one beside it.
        const fs::path folder = dir_ / c.name / "store";
        const fs::path file = folder / "settings.db";
        fs::path log = file;
        log += "-wal";
        fs::create_directories(folder);
        settings().open(live);
        ASSERT_TRUE(settings().isOpen());
        settings().setInt("hand", 1);
        settings().setText("rulesMetaResponce", "cached");
        settings().setBool("soundState", false);
        settings().close();
        // Opened a second time so that the first values are already in the file when the last two
        // writes are made. With "hand" written as 1 and then 2, a reader that ignores the log
        // would see 1.
        settings().open(live);
        settings().setInt("hand", 2);
        settings().setBool("isOnMain", true);
        // Copying the file and its log while the store is still open gives the state a kill leaves
        // behind; closing first would empty the log into the file.
        if (c.killed) {
            fs::copy_file(live, file);
            fs::copy_file(fs::path(live.string() + "-wal"), log);
            ASSERT_GT(fs::file_size(log), 0u);
            settings().close();
        } else {
            // After a regular close the file alone holds everything, so no log is copied.
            settings().close();
            fs::copy_file(live, file);
        }
        const std::string before = readFile(file);
        const std::string logBefore = c.killed ? readFile(log) : "";
        fs::permissions(file, readOnly);
        if (c.killed) fs::permissions(log, readOnly);
        fs::permissions(dir_ / c.name, readOnlyFolder | fs::perms::owner_write);
        // In the first case the folder is open to all, so only the file's own permissions stand in
        // the way of writing.
        fs::permissions(folder, c.folderReadOnly ? readOnlyFolder : fs::perms::all);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is changed first, since after giving up root the process may no longer
            // change it. The child leaves by _exit throughout, so it never runs the fixture's
            // teardown, which would delete the parent's folder. Code 77 becomes a skip in the
            // parent.
            if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
            int lines = 0;
            engine::trace::setSink(
                [&](const std::string& line) { lines += line.find("cannot be written") != std::string::npos; });
            settings().open(file);
            // The fallbacks differ from the stored values, so a store that read nothing fails
            // here.
            if (settings().getInt("hand") != 2 || settings().getText("rulesMetaResponce") != "cached" ||
                settings().getBool("soundState", true) || !settings().getBool("isOnMain"))
                _exit(1);
            settings().setInt("hand", 3);
            settings().setText("rulesMetaResponce", "fresh");
            if (settings().getInt("hand") != 3 || settings().getText("rulesMetaResponce") != "fresh") _exit(2);
            // Two writes follow the open, yet the reason is to be given once for the run and not
            // again with each write.
            if (lines != 1) _exit(3);
            settings().close();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        fs::permissions(folder, fs::perms::all);  // so that the folder can be removed again
        ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot run as an ordinary user here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the values were not read; 2: a write did not hold; 3: not one line";
        // Compared inside EXPECT_TRUE so that a failure does not print the binary content of both
        // files.
        EXPECT_TRUE(readFile(file) == before) << "the file changed";
        if (c.killed) {
            EXPECT_TRUE(readFile(log) == logBefore) << "the log changed";
        }
        EXPECT_FALSE(fs::exists(file.string() + ".broken-1")) << "the player's store was moved aside";
    }
}

// The crash test: a child writes as fast as it can and is killed at some moment; every key must
// then hold a value the child wrote, and the store as a whole a prefix of its writes.
constexpr int kKeys = 50;

// (Appending rather than "k" + std::to_string(k) keeps GCC 12's false -Wrestrict quiet.)
std::string crashKey(int k) { return std::string("k").append(std::to_string(k)); }

// Odd keys hold texts whose length changes with the round, so rows move between pages.
std::string crashText(int k, int round) {
    // The length follows from key and round alone, so a reader can rebuild the exact text. For key
    // 1, round 2 gives 74 + 11 = 85 letters and round 20 gives 751 % 700 = 51.
    return std::string("r")
        .append(std::to_string(round))
        .append(":")
        .append(static_cast<size_t>((round * 37 + k * 11) % 700), 'x');
}

// Runs until it is killed; only a store that does not open ends it early, with code 2. Since a
// report is dropped when the pipe is full, the store may be ahead of the last reported round but
// not behind it.
[[noreturn]] void crashChild(const fs::path& file, int reportFd) {
    fcntl(reportFd, F_SETFL, O_NONBLOCK);  // a full pipe must not stop the writes
    settings().open(file);
    if (!settings().isOpen()) _exit(2);
    for (int32_t round = 0;; ++round) {
        for (int k = 0; k < kKeys; ++k) {
            if (k % 2 == 0) settings().setInt(crashKey(k), round);
            else settings().setText(crashKey(k), crashText(k, round));
        }
        // Every key now holds this round's value.
        ssize_t written = write(reportFd, &round, sizeof round);
        (void)written;
    }
}

// The round of the value of key k, or -1 when it is not one the child wrote.
int roundOf(int k) {
    const std::string key = crashKey(k);
    if (k % 2 == 0) {
        // The text form must agree with the number, so a value of another kind is not taken for a
        // round.
        const int round = settings().getInt(key, -1);
        return settings().getText(key) == std::to_string(round) ? round : -1;
    }
    const std::string text = settings().getText(key);
    const size_t colon = text.find(':');
    if (text.empty() || text[0] != 'r' || colon == std::string::npos) return -1;
    // Stays -1 if no digits follow the "r", which the check below then rejects.
    int round = -1;
    std::from_chars(text.data() + 1, text.data() + colon, round);
    // The text is rebuilt from its round and compared in full, so a cut or mixed value yields -1.
    // For key 1, "r2:" followed by exactly 85 letters yields 2.
    return round >= 0 && text == crashText(k, round) ? round : -1;
}

TEST_F(SettingsTest, KillDuringWritesLeavesOldOrNewValues) {
    engine::trace::setSink(nullptr);  // the child must not collect trace lines
    // The delay runs from the first finished round; the different lengths spread the kills over
    // different points of the writing.
    for (int delayMs : {0, 3, 10, 25, 60, 150}) {
        SCOPED_TRACE("kill after " + std::to_string(delayMs) + " ms");
        const fs::path file = dir_ / ("crash-" + std::to_string(delayMs)) / "settings.db";
        // No open store may be carried into the child by fork, so the child opens its own file and
        // the parent holds none.
        settings().close();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            crashChild(file, fds[1]);
        }
        // The parent's copy of the writing end must go, or the draining loop below would wait for
        // ever instead of seeing the end of the pipe once the child is dead.
        close(fds[1]);

        int32_t reported = -1;
        // Waits until every key has been written once, so all keys can be demanded later. If the
        // child exits early, read returns 0 and the test stops here.
        ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported))
            << "the child stopped before finishing a round";
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        // SIGKILL cannot be caught, so the child gets no chance to close its store.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        // Drains the reports still in the pipe; the last one read is the newest round known to be
        // complete.
        int32_t round = 0;
        while (read(fds[0], &round, sizeof round) == static_cast<ssize_t>(sizeof round)) reported = round;
        close(fds[0]);

        settings().open(file);
        ASSERT_TRUE(settings().isOpen());
        fs::path aside = file;
        aside += ".broken-1";
        EXPECT_FALSE(fs::exists(aside)) << "the store was found damaged";
        std::vector<int> rounds;
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_TRUE(settings().has(crashKey(k))) << crashKey(k) << " was reported written";
            rounds.push_back(roundOf(k));
            // A value the child never wrote gives -1 and fails here too, as the reported round is
            // at least 0.
            EXPECT_GE(rounds.back(), reported) << crashKey(k) << " lost a reported write";
        }
        // The writes went k0..k49 round after round: the store must hold a prefix of them.
        for (int k = 1; k < kKeys; ++k) {
            // Killed while writing k20 in round 7, the store holds 7 in k0 to k19 and 6 in k20 to
            // k49. So no key may be more than one round behind k0.
            EXPECT_TRUE(rounds[k] == rounds[0] || rounds[k] == rounds[0] - 1)
                << crashKey(k) << " holds round " << rounds[k] << ", k0 round " << rounds[0];
            // The round may drop along the keys but not rise again: a rise would mean that a later
            // write was kept and an earlier one lost.
            EXPECT_LE(rounds[k], rounds[k - 1]) << crashKey(k);
        }
        settings().close();
    }
}

}  // namespace
