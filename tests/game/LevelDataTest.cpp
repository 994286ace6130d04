// A level's data file: values by name, and every fault (no file, not JSON, too deep, a key
// missing, a value of the wrong type) logged and traced with the file and the key, the caller's
// fallback taken instead; a game's own file that cannot be used gives the copy built in.
#include <gtest/gtest.h>

#include <fstream>

#include "TestGame.h"
#include "engine/core/Log.h"
#include "levels/BuiltInLevelData.h"
#include "levels/LevelData.h"
#include "levels/LevelRegistry.h"

using namespace engine;

// Puts JSON text into a real file, loads it and compares each lookup with the text or with the
// fallback it was given. Values come back from the lookups themselves, while faults are read from
// the trace that TestGame keeps: missing() gathers their names in order. A test that loads more
// than once clears the trace between rounds, since the events pile up.
class LevelDataTest : public TestGame {
protected:
    // Writes `text` as levels/test.json in a folder of its own, searched before the assets.
    LevelData write(const std::string& text) {
        std::filesystem::create_directories(dataDir() / "extra" / "levels");
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // load() reads it. A second call overwrites the first text.
        std::ofstream(dataDir() / "extra" / "levels" / "test.json") << text;
        director().files().addSearchPath((dataDir() / "extra").string());
        return LevelData::load("levels/test.json");
    }
    std::vector<std::string> missing() const {
        std::vector<std::string> names;
        for (const auto& e : events("missing")) names.push_back(e["name"]);
        return names;
    }
};

TEST_F(LevelDataTest, ValuesAreReadByTheirPath) {
    const LevelData d = write(R"({"tv": {"popupAfter": 4, "stays": 5.17, "voice": "a.mp3", "hand": [277, 316],
        "live": true, "none": null, "waits": [1, 2.5], "names": ["x", "y"], "path": [[1, 2], [3, 4]]}})");
    EXPECT_FLOAT_EQ(d.number("tv.popupAfter", 0), 4.f);
    EXPECT_FLOAT_EQ(d.number("tv.stays", 0), 5.17f);
    EXPECT_EQ(d.integer("tv.popupAfter", 0), 4);
    EXPECT_EQ(d.text("tv.voice"), "a.mp3");
    EXPECT_EQ(d.point("tv.hand"), (Vec2{277, 316}));
    EXPECT_TRUE(d.flag("tv.live", false));
    // A null is a value here, not a fault: the result is none rather than the fallback 1, and the
    // last check finds nothing reported.
    EXPECT_EQ(d.numberOrNone("tv.none", 1.f), std::nullopt);
    EXPECT_EQ(d.numberOrNone("tv.stays", std::nullopt), 5.17f);
    EXPECT_EQ(d.textOrNone("tv.none", "x"), "");
    EXPECT_EQ(d.numbers("tv.waits"), (std::vector<float>{1.f, 2.5f}));
    EXPECT_EQ(d.texts("tv.names"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(d.points("tv.path"), (std::vector<Vec2>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(missing().empty());
}

TEST_F(LevelDataTest, AMissingKeyOrAWrongTypeIsReportedWithTheFileAndTheKeyAndGivesTheFallback) {
    const LevelData d = write(R"({"tv": {"stays": "long", "hand": [1], "live": 1, "waits": [1, "x"], "n": 2.5}})");
    EXPECT_FLOAT_EQ(d.number("tv.popupAfter", 7.f), 7.f);
    EXPECT_FLOAT_EQ(d.number("tv.stays", 5.f), 5.f);
    EXPECT_EQ(d.point("tv.hand", {9, 9}), (Vec2{9, 9}));
    EXPECT_FALSE(d.flag("tv.live", false));
    // One bad element refuses the whole list; the good 1 before it is not kept.
    EXPECT_EQ(d.numbers("tv.waits", {3.f}), std::vector<float>{3.f});
    // 2.5 cut down to an integer would also be 2, so the entry for tv.n in the list below is what
    // proves the refusal.
    EXPECT_EQ(d.integer("tv.n", 2), 2);
    EXPECT_EQ(d.text("phone.voice", "b.mp3"), "b.mp3");
    // Same order as the lookups above, one entry for each, with the full dotted key even where the
    // parent "phone" is absent.
    EXPECT_EQ(missing(), (std::vector<std::string>{
                             "levels/test.json: tv.popupAfter", "levels/test.json: tv.stays", "levels/test.json: tv.hand",
                             "levels/test.json: tv.live", "levels/test.json: tv.waits", "levels/test.json: tv.n",
                             "levels/test.json: phone.voice"}));
    for (const auto& e : events("missing")) EXPECT_EQ(e["what"], "file");
    std::string logs;
    for (const auto& e : events("log")) logs += std::string(e["text"]) + "\n";
    EXPECT_NE(logs.find("level data levels/test.json: \"tv.stays\" should be a number"), std::string::npos) << logs;
    EXPECT_NE(logs.find("level data levels/test.json: \"tv.popupAfter\" is missing"), std::string::npos) << logs;
    EXPECT_FALSE(d.has("tv.popupAfter"));
    EXPECT_TRUE(d.has("tv.n"));
}

TEST_F(LevelDataTest, AFileThatCannotBeUsedIsReportedOnceAndEveryLookupGivesItsFallback) {
    // Broken JSON, valid JSON whose root is a list, and lists nested 40 deep.
    for (const std::string& text : {std::string("{"), std::string("[1, 2]"), std::string(40, '[') + std::string(40, ']')}) {
        clearTrace();
        resetMissingCount();
        const LevelData d = write(text);
        EXPECT_FALSE(d.isRead()) << text;
        EXPECT_FLOAT_EQ(d.number("frame.popupDelay", 5.f), 5.f);
        // The file's name alone, with no key: the lookup just made on unread data adds no entry of
        // its own.
        EXPECT_EQ(missing(), std::vector<std::string>{"levels/test.json"}) << text;
    }
    clearTrace();
    const LevelData gone = LevelData::load("levels/none.json");
    EXPECT_EQ(gone.text("frame.introVoice", "v.mp3"), "v.mp3");
    EXPECT_EQ(missing(), std::vector<std::string>{"levels/none.json"});
}

TEST_F(LevelDataTest, TheBuiltInCopiesAreTheGamesDataFiles) {
    for (unsigned n = 1; n <= kLevelCount; ++n) {
        const std::string file(levelEntry(n)->dataFile);
        SCOPED_TRACE(file);
        std::ifstream shipped(assetsDir() / file);
        ASSERT_TRUE(shipped);
        EXPECT_EQ(nlohmann::json::parse(builtInLevelData(file)), nlohmann::json::parse(shipped));
    }
    EXPECT_TRUE(builtInLevelData("levels/test.json").empty());
}

// The level keeps what it was built with (its intro voice, its timings), not empty names and
// zeros; the file is reported once, as it was before.
TEST_F(LevelDataTest, AGameFileThatCannotBeUsedGivesTheBuiltInCopy) {
    const std::filesystem::path root = dataDir() / "root";
    std::filesystem::create_directories(root / "levels");
    director().files().setDefaultRoot(root);
    const std::string file = "levels/GamePlaySceneNews.json";
    const nlohmann::json shipped = nlohmann::json::parse(std::ifstream(assetsDir() / file));
    for (const char* text : {"", "{\"frame\": {", "[1]"}) {
        SCOPED_TRACE(text);
        if (*text) std::ofstream(root / file) << text;
        clearTrace();
        const LevelData d = LevelData::load(file);
        EXPECT_TRUE(d.isBuiltIn());
        EXPECT_EQ(d.text("frame.introVoice"), shipped["frame"]["introVoice"]);
        EXPECT_FLOAT_EQ(d.number("tv.popupAfter", 0.f), shipped["tv"]["popupAfter"].get<float>());
        EXPECT_EQ(missing(), std::vector<std::string>{file});
        ASSERT_FALSE(events("log").empty());
        EXPECT_NE(std::string(events("log").back()["text"]).find("level data " + file + ": "), std::string::npos);
    }
}
