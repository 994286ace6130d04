// The log's levels and outputs: the trace keeps every line, the terminal shows warnings (and
// the game's own lines only when verbose), the log file has both; lines are never cut, repeats
// fold on the terminal and in the file, and outside text in the trace is capped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

// Collects the trace as parsed JSON and gives the log a temporary file. The log's sink, clock,
// verbosity and file are process-wide, so each test sets them up afresh and puts them back.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parsing throws on a malformed line, so every test here also checks that each trace line
        // is a complete JSON value.
        engine::trace::setSink([this](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
        engine::setLogToStderr(true);
        engine::setVerbose(false);
        // The process id keeps test processes running at the same time apart. Tests within one
        // process share the name, which is why TearDown removes the file.
        file = std::filesystem::temp_directory_path() / ("lumi-log-" + std::to_string(::getpid()) + ".log");
    }
    void TearDown() override {
        engine::closeLogFile();
        // The sink captures this fixture, so it must be gone before the fixture is.
        engine::trace::setSink(nullptr);
        engine::trace::setClock(nullptr);
        engine::setVerbose(false);
        std::filesystem::remove(file);
    }
    std::string fileText() const {
        std::ifstream in(file);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The newline that ends the text adds no empty entry: "a\nb\n" gives two lines.
    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    std::vector<nlohmann::json> trace;
    std::filesystem::path file;
};

TEST_F(LogTest, TheTerminalShowsWarningsAndTheGamesOwnLinesOnlyWhenVerbose) {
    engine::trace::setClock([] { return 12.5; });
    ASSERT_TRUE(engine::openLogFile(file));
    testing::internal::CaptureStderr();
    // Not verbose yet: this line must stay off the terminal but still reach the file and the
    // trace, while the warning after it reaches all three.
    engine::log("load next scene crash");
    engine::warn("missing something");
    engine::setVerbose(true);
    engine::logf("eye position  = %f,%f", 1.0, 2.0);
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesOf(terminal), (std::vector<std::string>{"missing something", "eye position  = 1.000000,2.000000"}));

    engine::closeLogFile();
    const auto lines = linesOf(fileText());
    ASSERT_EQ(lines.size(), 3u);
    // The file puts the clock's time in front, with three decimals and padded to nine characters,
    // and marks warnings with a word. The terminal shows the bare text.
    EXPECT_EQ(lines[0], "   12.500  load next scene crash");
    EXPECT_EQ(lines[1], "   12.500  warning: missing something");

    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0]["text"], "load next scene crash");
    // Only warnings carry a level in the trace; a plain line has no such key at all.
    EXPECT_FALSE(trace[0].contains("level"));
    EXPECT_EQ(trace[1]["level"], "warn");
}

TEST_F(LogTest, ALongLineIsWrittenWhole) {
    const std::string reason(5000, 'r');
    ASSERT_TRUE(engine::openLogFile(file));
    testing::internal::CaptureStderr();
    engine::warnf("download: %s: %s", std::string(3000, 'u').c_str(), (reason + " the end").c_str());
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(terminal.ends_with(" the end\n"));
    // "download: " is 10 characters, then 3000, ": " is 2, then 5000, " the end" is 8, and the
    // newline 1: 8021 in all, so nothing was lost in the middle either.
    EXPECT_EQ(terminal.size(), 10u + 3000 + 2 + 5000 + 8 + 1);
    EXPECT_NE(fileText().find(reason + " the end\n"), std::string::npos);
}

TEST_F(LogTest, ALineThatKeepsComingIsFoldedOnTheTerminalAndInTheFileButNotInTheTrace) {
    ASSERT_TRUE(engine::openLogFile(file));
    testing::internal::CaptureStderr();
    // The first 5 of the 40 are shown as they come and the other 35 are only counted. The terminal
    // thus has 5 lines, the other warning and the summary: 7.
    for (int i = 0; i < 40; ++i) engine::warnf("bridge: dropped a message (%s)", "full");
    engine::warn("another line");
    // The summary is expected after "another line": a different line in between does not make the
    // held count come out ahead of it.
    engine::flushLog();
    const auto terminal = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(terminal.size(), 7u) << testing::PrintToString(terminal);
    EXPECT_EQ(terminal[0], "bridge: dropped a message (full)");
    EXPECT_EQ(terminal[4], "bridge: dropped a message (full)");
    EXPECT_EQ(terminal[5], "another line");
    EXPECT_EQ(terminal[6], "bridge: dropped a message (full) (repeated 35 times)");
    EXPECT_NE(fileText().find("(repeated 35 times)"), std::string::npos);
    // The trace folds nothing: 40 repeats and the one other line.
    EXPECT_EQ(trace.size(), 41u);
}

TEST_F(LogTest, LinesOfOneFormatThatDifferAreNotFoldedTogether) {
    const char* reasons[] = {"not JSON", "not ASCII", "longer than 64 KB", "no callback", "target gone", "nested"};
    ASSERT_TRUE(engine::openLogFile(file));
    testing::internal::CaptureStderr();
    std::vector<std::string> expected;
    // 23 is well past the 5 lines shown before folding starts, and the reasons come round every 6
    // (messages 0 and 6 are both "not JSON"). Only the number makes each text unique, so folding
    // must compare the finished text, not the format.
    for (int i = 0; i < 23; ++i) {
        engine::warnf("bridge: dropped message %d (%s)", i, reasons[i % 6]);
        expected.push_back("bridge: dropped message " + std::to_string(i) + " (" + reasons[i % 6] + ")");
    }
    engine::flushLog();
    EXPECT_EQ(linesOf(testing::internal::GetCapturedStderr()), expected);
    EXPECT_EQ(fileText().find("repeated"), std::string::npos);
}

TEST_F(LogTest, ATraceEventCarriesAtMostAFewKilobytesOfAText) {
    engine::trace::emit("bridge", {{"dir", "in"}, {"json", std::string(10 << 20, 'x')}});
    engine::trace::emit("bridge", {{"dir", "in"}, {"json", std::string(engine::trace::kLongestText, 'y')}});
    ASSERT_EQ(trace.size(), 2u);
    // A text over the limit is cut to exactly the limit, and its full size goes into an extra key
    // made of the field's name and "Bytes".
    EXPECT_EQ(trace[0]["json"].get<std::string>().size(), engine::trace::kLongestText);
    EXPECT_EQ(trace[0]["jsonBytes"], 10 << 20);
    EXPECT_EQ(trace[1]["json"].get<std::string>().size(), engine::trace::kLongestText);
    // The limit is inclusive: a text of exactly kLongestText is kept whole and gets no size key.
    EXPECT_FALSE(trace[1].contains("jsonBytes"));
}

}  // namespace

// The runner follows screens and the end through observers, in the trace's order: a phase is
// told right after its line (so what the runner writes for it comes next), the end right before
// the "quit"; both with the stamp of their line, with a sink or without.
TEST(TraceObservers, AreToldOfPhasesAfterTheirLineAndOfTheEndBeforeIt) {
    using engine::trace::ScenePhase;
    // The sink and the observer write to the same list, so its order shows which of them was
    // called first.
    std::vector<std::string> seen;
    engine::trace::setSink([&](const std::string& line) { seen.push_back(line); });
    // Trace times are rounded to milliseconds. The observer prints six decimals and still expects
    // 2.067000, so it gets the rounded stamp, not the raw clock.
    engine::trace::setClock([] { return 2.0666666; });
    const int id = engine::trace::addObserver([&](double t, const engine::trace::Event& e) {
        char text[64];
        if (const auto* p = std::get_if<ScenePhase>(&e))
            std::snprintf(text, sizeof text, "told %s %s %.6f", p->name.c_str(), engine::trace::phaseName(p->phase), t);
        else
            std::snprintf(text, sizeof text, "told end %.6f", t);
        seen.push_back(text);
    });
    engine::trace::announce(ScenePhase{"MainMenu", ScenePhase::Phase::Ready});
    engine::trace::announce(engine::trace::Quit{});
    // From here no JSON line is written, yet the observer must still be told, with the same stamp.
    engine::trace::setSink(nullptr);
    engine::trace::announce(ScenePhase{"MainMenu", ScenePhase::Phase::Exit});
    engine::trace::removeObserver(id);
    // The observer is removed by now and there is no sink, so "Splash" must leave nothing in the
    // list.
    engine::trace::announce(ScenePhase{"Splash", ScenePhase::Phase::Show});
    engine::trace::setClock(nullptr);

    const std::vector<std::string> want = {
        R"({"t":2.067,"ev":"scene","name":"MainMenu","phase":"ready"})",
        "told MainMenu ready 2.067000",
        "told end 2.067000",
        R"({"t":2.067,"ev":"quit"})",
        "told MainMenu exit 2.067000",
    };
    EXPECT_EQ(seen, want);
}
