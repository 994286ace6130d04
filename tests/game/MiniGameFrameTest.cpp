// The shared mini-game frame: the touch gate, leaving by home and next, the camera, the item
// grid's paging and the touch end, played on the make-up level; and the levels' way out when
// their scene file cannot be read.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "MakeUpFixture.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/timeline/SceneReader.h"
#include "levels/LevelRegistry.h"
#include "menus/LevelUp.h"

using namespace engine;

namespace {

// Checks the frame that the mini-games share, with the make-up level as its host. Most tests touch
// a button or the scene, let frames pass and then read the trace, the nodes and the touch gate.
// Leaving shuts that gate and the next screen opens it again, so the tests follow a departure
// through to the screen it reaches. The sparkle trail serves as the sign that a touch was claimed.
// Photos finish outside the frame loop and need a wait of their own.
int countScene(const std::vector<nlohmann::json>& scenes, const std::string& name, const std::string& phase) {
    int n = 0;
    for (const auto& e : scenes) n += e["name"] == name && e["phase"] == phase;
    return n;
}

}  // namespace

class MiniGameFrameTest : public MakeUpFixture {
protected:
    // Captures are written on a worker thread: frames are played until they have reported.
    void waitForCaptures(size_t count) {
        // The limit is real time, not game time, because the worker's progress does not depend on
        // the frames played. If a capture never reports, the wait ends after 10 s and the caller's
        // own checks fail.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (events("capture").size() < count && std::chrono::steady_clock::now() < until) frame();
    }
};

TEST_F(MiniGameFrameTest, TheRegistryHasOneEntryPerLevelAndEachDataFileItsFrameRow) {
    EXPECT_EQ(levelEntry(0), nullptr);
    EXPECT_EQ(levelEntry(11), nullptr);
    for (unsigned n = 1; n <= 10; ++n) {
        const LevelEntry* e = levelEntry(n);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->number, n);
        EXPECT_EQ(levelEntryNamed(e->className), e);
        EXPECT_EQ(e->dataFile, "levels/" + std::string(e->className) + ".json");
        const LevelFrameValues v = readFrameValues(*e, LevelData::load(e->dataFile));
        EXPECT_EQ(v.number, n);
        EXPECT_EQ(v.className, e->className);
        EXPECT_EQ(v.nextLevel, n < 10 ? n + 1 : 0u) << n;
    }
    EXPECT_EQ(engine::missingCount(), 0);
}

TEST_F(MiniGameFrameTest, ATouchWithTheGateClosedIsNotClaimedAndNothingMoves) {
    waitForCategories();
    // Closed only after the wait, so the category buttons are already live and the gate alone
    // keeps the touch out.
    keys::touchState.set(false);
    const Vec2 rest = mg().lens()->position();
    touchDown(centreOf(mg().sceneNode->getChildByName("dummy")));
    touchMove({900, 600});
    EXPECT_EQ(mg().lens()->position(), rest);
    EXPECT_FALSE(grid().panel()->isVisible());
    EXPECT_FALSE(mg().sparkleTrail->isActive());
    touchUp({900, 600});
    tapNode(mg().homeBtn);
    EXPECT_EQ(countScene(events("scene"), "GamePlaySceneMakeUp", "exit"), 0);
}

TEST_F(MiniGameFrameTest, HomeDuringTheIntroWaitLeavesAndTheIntroVoiceNeverPlays) {
    // Halfway to the intro voice, which is due at 3 s, so its wait is still pending when home is
    // tapped.
    advanceTo(1.5);
    clearTrace();
    tapNode(mg().homeBtn);
    // The gate is shut, then the map being built opens it again.
    std::vector<bool> gate;
    for (const auto& e : events("set"))
        if (e["key"] == "touchState") gate.push_back(e["value"].get<bool>());
    // front() and back() need a non-empty list, and both the shutting and the reopening must have
    // been recorded.
    ASSERT_GE(gate.size(), 2u);
    EXPECT_FALSE(gate.front());
    EXPECT_TRUE(gate.back());
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);
    // Plays well past the 3 s mark, so a voice still scheduled after the departure would be heard.
    advance(6.0);
    EXPECT_EQ(effectCount("sounds/makeup/speaking/start.mp3"), 0);
    EXPECT_EQ(countScene(events("scene"), "GamePlaySceneMakeUp", "exit"), 1);
    EXPECT_NE(std::string(director().runningScene()->displayName()), "GamePlaySceneMakeUp");
}

TEST_F(MiniGameFrameTest, AHiddenHomeStillLeavesForTheLevelSelection) {
    // Home and next answer by their place even when hidden, unlike the arrows of the item grid,
    // which must be visible to page.
    mg().homeBtn->setVisible(false);
    tapNode(mg().homeBtn);
    advance(1.0);
    EXPECT_EQ(countScene(events("scene"), "GamePlaySceneMakeUp", "exit"), 1);
}

TEST_F(MiniGameFrameTest, AHiddenNextStillLeavesForTheNextLevel) {
    mg().nextBtn->setVisible(false);
    tapNode(mg().nextBtn);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);
    advance(1.0);
    EXPECT_EQ(std::string(director().runningScene()->displayName()), "GamePlaySceneDesignerShop");
}

TEST_F(MiniGameFrameTest, TheScreenReachedByHomeOrNextAnswersTouches) {
    // Leaving shuts the touch gate; the screen it leads to must open it again when it is built.
    tapNode(mg().homeBtn);
    advance(1.0);
    EXPECT_EQ(std::string(director().runningScene()->displayName()), "GamePlaySceneSelection");
    EXPECT_TRUE(keys::touchState.get());

    // Home has left the level, so it is started again before next is tried; the button is then
    // fetched anew through mg().
    start();
    tapNode(mg().nextBtn);
    advance(1.0);
    EXPECT_EQ(std::string(director().runningScene()->displayName()), "GamePlaySceneDesignerShop");
    EXPECT_TRUE(keys::touchState.get());
}

TEST_F(MiniGameFrameTest, PagingWrapsBothWaysAndIsNotClaimed) {
    waitForCategories();
    struct Case { int from; bool up; int to; };
    // The grid has three pages: up from 2 wraps to 0 and down from 0 wraps to 2, while the other
    // two cases are plain steps.
    for (const Case c : {Case{2, true, 0}, Case{0, false, 2}, Case{0, true, 1}, Case{1, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "page " << c.from << (c.up ? " up" : " down"));
        openAt(GamePlaySceneMakeUp::Blush, 0);
        // Set directly, so that each case starts from its own page whatever the one before left
        // behind.
        grid().page = c.from;
        const Vec2 at = centreOf(c.up ? grid().up() : grid().down());
        touchDown(at);
        // Checked before the release, since the page turns on the touch down.
        EXPECT_EQ(grid().page, c.to);
        EXPECT_FALSE(mg().sparkleTrail->isActive());  // not claimed
        touchUp(at);
        // Whole-number division gives the page: items 1 to 4 are on 0, 5 to 8 on 1 and 9 to 12 on
        // 2.
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(grid().item(GamePlaySceneMakeUp::Blush, n)->isVisible(), (n - 1) / 4 == c.to) << n;
    }
}

TEST_F(MiniGameFrameTest, AHiddenArrowDoesNotPage) {
    waitForCategories();
    // No category has been opened yet, so the arrows are hidden, and taps at their places must
    // neither page nor click.
    ASSERT_FALSE(grid().up()->isVisible());
    tapNode(grid().up());
    tapNode(grid().down());
    EXPECT_EQ(grid().page, 0);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);
}

TEST_F(MiniGameFrameTest, TheCameraTakesOnePhotoPerAppliedResultAndKeepsPulsing) {
    waitForCategories();
    // The button already answers its place on screen, but without an applied result the tap must
    // not start a capture.
    tapNode(mg().cameraBtn);
    advance(0.5);
    EXPECT_TRUE(events("capture").empty());  // nothing applied yet

    openAt(GamePlaySceneMakeUp::EyeShadow, 0);
    choose(GamePlaySceneMakeUp::EyeShadow, 2);
    EXPECT_TRUE(mg().cameraLive);
    tapNode(mg().cameraBtn);
    waitForCaptures(1);
    // The first photo has used up the applied result, so this tap must add no second capture,
    // camera sound or save message.
    tapNode(mg().cameraBtn);
    advance(0.5);
    EXPECT_EQ(events("capture").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "GalleryImageName.png"));
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 1);
    int saves = 0;
    for (const auto& e : events("bridge"))
        saves += e["dir"] == "out" && nlohmann::json::parse(e["json"].get<std::string>())["calling_method_name"] == "savePhoto";
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(mg().cameraLive);
    // The pulse goes on although the camera is no longer live, so a running action does not mean
    // that a photo can be taken.
    EXPECT_GT(mg().cameraBtn->numberOfRunningActions(), 0);
}

TEST_F(MiniGameFrameTest, AFailedCaptureSendsNothing) {
    clearTrace();  // the level's own messages (the interstitial) are not the point here
    // The failed and the successful capture are tried together: exactly one message shows that the
    // first sent nothing and that the second does send.
    MiniGameFrame::savePhotoWhen(false);
    MiniGameFrame::savePhotoWhen(true);
    ASSERT_EQ(events("bridge").size(), 1u);
    EXPECT_EQ(events("bridge")[0]["json"], R"({"calling_method_name":"savePhoto"})");
}

TEST_F(MiniGameFrameTest, ACancelledTouchEndsLikeAnEndedOne) {
    waitForCategories();
    const Vec2 rest = mg().lens()->position();
    touchDown({300, 200});
    touchMove({100, 600});
    EXPECT_NE(mg().lens()->position(), rest);
    EXPECT_TRUE(mg().sparkleTrail->isActive());
    // The cancel is queued by hand and takes effect only when the next frame is played.
    director().queueInput(TouchInput{TouchInput::Phase::Cancelled, 0, {100, 600}});
    frame();
    EXPECT_EQ(mg().lens()->position(), rest);
    EXPECT_FALSE(mg().sparkleTrail->isActive());
}

// The ending of the popup levels, played on this level's frame (its row has no delay): once the
// popup is shown, home and next have empty boxes and a tap where they stood does nothing (the
// popup's own click on every touch is its business).
TEST_F(MiniGameFrameTest, AfterTheCompletionPopupHomeAndNextNoLongerAnswer) {
    waitForCategories();
    // Taken before the level is completed, because afterwards both buttons are scaled to 0 and
    // their boxes are empty.
    const Vec2 home = centreOf(mg().homeBtn), next = centreOf(mg().nextBtn);
    mg().completeLevel();
    auto* popup = dynamic_cast<LevelUp*>(level->getChildByName("LevelUp"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->localZOrder(), 20);
    EXPECT_EQ(popup->levelNumber(), 6u);
    advance(0.1);
    EXPECT_EQ(mg().homeBtn->scaleX(), 0.f);
    EXPECT_EQ(mg().nextBtn->scaleY(), 0.f);
    clearTrace();
    tap(home);
    tap(next);
    // In the tests above one second was enough for home or next to reach another screen, so a
    // departure would be seen here.
    advance(1.0);
    EXPECT_FALSE(mg().isLeaving());
    EXPECT_TRUE(keys::touchState.get(false));
    EXPECT_TRUE(events("scene").empty());
}

// ---------------------------------------------------------------- a scene file that cannot be read

// The levels on the game's assets behind a folder of their own, searched first, where a test
// puts broken copies of a scene file.
class BrokenSceneFileTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        overlay_ = dataDir() / "overlay";
        std::filesystem::create_directories(overlay_);
        auto& files = director().files();
        files.setDefaultRoot(overlay_);
        files.addSearchPath(assetsDir().string());
        for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"})
            files.addSearchPath((assetsDir() / path).string());
    }
    void put(const std::string& name, const std::string& text) {
        std::ofstream(overlay_ / name, std::ios::binary) << text;
    }
    static std::string sceneText(const std::string& name) {
        std::ifstream in(assetsDir() / "scenes" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Level n as the first scene; its layer.
    Node* startLevel(unsigned n) {
        runScene(createLevelScene(n));
        return director().runningScene()->children().front().get();
    }
    static LevelFrameValues valuesOf(unsigned n) {
        return readFrameValues(*levelEntry(n), LevelData::load(levelEntry(n)->dataFile));
    }
    static Vec2 worldPosition(const Node* node) { return node->parent()->convertToWorldSpace(node->position()); }
    std::string running() { return std::string(director().runningScene()->displayName()); }

    std::filesystem::path overlay_;
};

// The built-in buttons stand where the scene files put theirs.
TEST_F(BrokenSceneFileTest, TheUsualPlacesAreWhereTheSceneFilesPutHomeAndNext) {
    for (unsigned n = 1; n <= kLevelCount; ++n) {
        const LevelFrameValues v = valuesOf(n);
        if (v.buttons != FrameButtons::SceneChildren) continue;
        SCOPED_TRACE(v.className);
        Node* layer = startLevel(n);
        const Node* home = layer->findDescendant(v.home);
        ASSERT_TRUE(home);
        EXPECT_EQ(worldPosition(home), v.homeAt);
        if (v.next.empty()) continue;
        const Node* next = layer->findDescendant(v.next);
        ASSERT_TRUE(next);
        EXPECT_EQ(worldPosition(next), v.nextAt);
    }
    EXPECT_EQ(missingCount(), 0);
}

// A scene file cut short or with a value out of range is refused and named in the trace; the
// level still shows home and next at their usual places, and each leads where it should.
TEST_F(BrokenSceneFileTest, ALevelWhoseSceneFileIsRefusedStillLeavesByHomeAndNext) {
    const auto farFirstChild = [](std::string text) {
        nlohmann::json doc = nlohmann::json::parse(text);
        doc["root"]["children"][0]["position"] = {1e308, 0};
        return doc.dump();
    };
    const auto cutShort = [](std::string text) { return text.substr(0, text.size() / 2); };
    struct Case {
        unsigned level;
        const char* file;
        std::function<std::string(std::string)> breakIt;
    };
    for (const Case& c : {Case{1, "news.csb", cutShort}, Case{3, "spa.csb", farFirstChild},
                          Case{10, "fashionContest.csb", cutShort}}) {
        const LevelFrameValues v = valuesOf(c.level);
        SCOPED_TRACE(v.className);
        put(c.file, c.breakIt(sceneText(c.file)));
        SceneReader::clearCache();
        clearTrace();
        Node* layer = startLevel(c.level);
        bool named = false;
        for (const auto& e : events("missing")) named |= e["what"] == "file" && e["name"] == c.file;
        EXPECT_TRUE(named);
        Node* home = layer->getChildByName(v.home);
        ASSERT_TRUE(home);
        EXPECT_EQ(home->position(), v.homeAt);
        if (v.next.empty()) {
            EXPECT_FALSE(layer->getChildByName("next"));
        }
        tap(centreOf(home));
        advance(1.0);
        EXPECT_EQ(running(), "GamePlaySceneSelection");
        if (v.next.empty()) continue;
        layer = startLevel(c.level);
        Node* next = layer->getChildByName(v.next);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->position(), v.nextAt);
        tap(centreOf(next));
        advance(1.0);
        EXPECT_EQ(running(), levelClassName(c.level + 1));
    }
}
