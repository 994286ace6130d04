// The title screen: its show step, the greetings, the eyes, the more-fun and play buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestGame.h"
#include "settings/SettingsKeys.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "menus/MainMenu.h"

using namespace engine;

namespace {

// The game's start-up: the stored start-up values and the asset search paths.
void startUp() {
    // Stored values go in before the search paths, and both must be in place before a menu is
    // built, which is why SetUp runs this ahead of any show().
    keys::writeAll(keys::launchValues());
    // The built assets (the fixture's own default is not set for this test binary).
    engine::director().files().setDefaultRoot(LUMI_ASSETS_DIR);
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"})
        engine::director().files().addSearchPath(path);
}

// Keeps the entries whose "dir" is "out", in trace order, and returns the method name of each. The
// "json" field holds JSON as a string, so it needs a parse of its own.
std::vector<std::string> bridgeOut(const std::vector<nlohmann::json>& bridge) {
    std::vector<std::string> out;
    for (const auto& e : bridge)
        if (e["dir"] == "out") out.push_back(nlohmann::json::parse(e["json"].get<std::string>())["calling_method_name"]);
    return out;
}

// std::count returns a wider signed type; the cast lets the tests compare with plain int literals.
int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

}  // namespace

// Every test calls show() itself, so it can change stored keys or reset counters before the menu
// is built.
class MainMenuTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        startUp();
    }
    // Shows the main menu as the first scene.
    void show() {
        runScene(MainMenu::createScene());
        // The menu is taken to be the scene's first child; a different child order makes the cast
        // give null and the assertion fail.
        menu = dynamic_cast<MainMenu*>(director().runningScene()->children().front().get());
        ASSERT_NE(menu, nullptr);
    }
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& e : events("effect")) out.push_back(e["file"]);
        return out;
    }
    std::string running() { return director().runningScene()->displayName(); }
    // Not owned: the running scene holds the menu, so this pointer is only good while that scene
    // lives. Tests that leave the menu check running() afterwards instead.
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, TheShowStepStoresSendsAndBuildsWhatItShould) {
    // Both keys start at the opposite of what is expected below, so the checks can only pass if
    // showing the menu writes them.
    keys::isOnMain.set(false);
    keys::isAdShowing.set(true);
    resetMissingCount();
    show();

    EXPECT_TRUE(keys::bannerAllowed.get());
    EXPECT_TRUE(keys::isOnMain.get());
    EXPECT_FALSE(keys::isAdShowing.get());
    // Comparing the whole list also proves that nothing else was sent.
    EXPECT_EQ(bridgeOut(events("bridge")), std::vector<std::string>{"hideAd"});
    EXPECT_EQ(events("bridge").front()["json"], R"({"calling_method_name":"hideAd"})");
    ASSERT_FALSE(events("music").empty());
    EXPECT_EQ(events("music").front()["file"], "sounds/bg.mp3");
    EXPECT_EQ(menu->scaleY(), 1.f);

    auto* cover = dynamic_cast<Sprite*>(menu->getChildByName("topCover"));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->pictureName(), "black.png");
    EXPECT_EQ(cover->localZOrder(), 20);
    EXPECT_EQ(cover->position(), Vec2(0.f, 640.f));
    EXPECT_EQ(cover->anchorPoint(), Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(cover->scaleX(), 9.8f);
    EXPECT_FLOAT_EQ(cover->scaleY(), 10.f);
    ASSERT_NE(menu->findDescendant("soundButton"), nullptr);
    EXPECT_EQ(menu->findDescendant("soundButton")->position(), Vec2(890.f, 63.f));

    // The three particle systems sit at their places, stopped; the title stars burst at 5.3 s.
    auto* stars = dynamic_cast<ParticleSystem*>(menu->getChildByName("titleStars"));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->localZOrder(), 6);
    EXPECT_EQ(stars->position(), Vec2(225.66f, 502.1f));
    EXPECT_FALSE(stars->isActive());
    // 5.2 and 5.4 bracket the burst at 5.3 s, with a tenth of a second to spare on each side.
    advanceTo(5.2);
    EXPECT_FALSE(stars->isActive());
    advanceTo(5.4);
    // A short burst may have stopped emitting by now, so particles still alive count as well.
    EXPECT_TRUE(stars->isActive() || stars->particleCount() > 0);

    ASSERT_NE(menu->pupil(1), nullptr);
    ASSERT_NE(menu->pupil(2), nullptr);
    EXPECT_EQ(menu->moreFunButton()->position().x, 240.f);
    EXPECT_EQ(missingCount(), 0);
}

TEST_F(MainMenuTest, GreetingsPlayAfterTheEnteringTransition) {
    show();
    // Ends one second after the last expected greeting, so an extra effect before 14 s would break
    // the size check.
    advanceTo(14.0);
    std::vector<std::pair<std::string, double>> got;
    for (const auto& e : events("effect")) got.emplace_back(e["file"], e["t"].get<double>());
    const std::vector<std::pair<std::string, double>> want = {
        {"sounds/main-page/welcome.mp3", 0.0}, {"sounds/expressions/lala.mp3", 3.0},
        {"sounds/expressions/lala.mp3", 8.0}, {"sounds/expressions/yei.mp3", 13.0}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first);
        // An effect can only start on a frame, so it may be off by one step of 1/30 s; 1e-6
        // absorbs rounding.
        EXPECT_NEAR(got[i].second, want[i].second, 1.0 / 30 + 1e-6) << i;
    }
}

TEST_F(MainMenuTest, EyesFollowTheFingerAboutThreePointsAndReturnToRest) {
    show();
    // Saved before any touch, to compare with after the finger lifts.
    const Vec2 rest1 = menu->pupilRest(1), rest2 = menu->pupilRest(2);
    // Up and to the right of both girls, near the corner: about 3 points on each axis.
    const Vec2 far{940.f, 620.f};
    touchDown(far);
    for (int i = 0; i < 5; ++i) touchMove(far);  // the same point again and again: no build-up
    for (int girl : {1, 2}) {
        const Vec2 moved = menu->pupil(girl)->position() - menu->pupilRest(girl);
        EXPECT_GT(moved.x, 1.f) << girl;
        EXPECT_LT(moved.x, 4.f) << girl;
        EXPECT_GT(moved.y, 1.f) << girl;
        EXPECT_LT(moved.y, 4.f) << girl;
    }
    const Vec2 once = menu->pupil(1)->position();
    touchMove(far);
    // Exact equality holds only if the offset is worked out from the rest position; adding to the
    // current position would drift with each move.
    EXPECT_EQ(menu->pupil(1)->position(), once);
    touchUp(far);
    EXPECT_EQ(menu->pupil(1)->position(), rest1);
    EXPECT_EQ(menu->pupil(2)->position(), rest2);
}

TEST_F(MainMenuTest, NothingAnswersWhileSceneTouchIsOff) {
    show();
    keys::touchState.set(false);
    const Vec2 rest = menu->pupilRest(1);
    // One gesture tries both answers: the press lands on play, and the move would pull the pupils
    // to the top left.
    touchDown(centreOf(menu->playButton()));
    touchMove({20.f, 620.f});
    EXPECT_EQ(menu->pupil(1)->position(), rest);
    touchUp(centreOf(menu->playButton()));
    tap(centreOf(menu->moreFunButton()));
    // Longer than the 1.3 s play takes to open the selection, so a delayed scene change would show
    // up too.
    advance(3.0);
    EXPECT_TRUE(events("url").empty());
    // The single hideAd comes from showing the menu; a showAd here would mean play had answered.
    EXPECT_EQ(bridgeOut(events("bridge")), std::vector<std::string>{"hideAd"});
    EXPECT_EQ(running(), "MainMenu");
}

TEST_F(MainMenuTest, MoreFunOpensTheStoreSearchOncePerTap) {
    show();
    advanceTo(0.5);
    // Drops the welcome sound and the opening messages, so the counts below belong to the taps
    // alone.
    clearTrace();
    for (int i = 0; i < 3; ++i) tap(centreOf(menu->moreFunButton()));
    const auto urls = events("url");
    ASSERT_EQ(urls.size(), 3u);
    for (const auto& u : urls) EXPECT_EQ(u["url"], "market://search?q=pub:Quorvane");
    EXPECT_EQ(effects(), std::vector<std::string>(3, "sounds/selection.mp3"));
    EXPECT_EQ(running(), "MainMenu");
}

TEST_F(MainMenuTest, PlayRequestsTheBannerAndOpensTheSelectionAfterTheSquash) {
    show();
    advanceTo(1.0);
    clearTrace();
    const Vec2 play = centreOf(menu->playButton());
    // Taken before the press, because the scene change is timed from finger down, not from the
    // release.
    const double pressed = now();
    touchDown(play);
    // The finger is still down here: the key, the banner request and the sound all belong to the
    // press.
    EXPECT_FALSE(keys::isOnMain.get());
    EXPECT_EQ(count(bridgeOut(events("bridge")), "showAd"), 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"sounds/selection.mp3"});
    ASSERT_FALSE(events("stopEffects").empty());

    // A second tap during the squash does nothing.
    advance(0.2);
    // The sum is compared because a squash may stretch one axis while shrinking the other: 1.1 and
    // 0.8 give 1.9, still under the resting 2.
    EXPECT_LT(menu->playButton()->scaleX() + menu->playButton()->scaleY(), 2.f);
    touchUp(play);
    tap(play);
    tap(centreOf(menu->moreFunButton()));
    // Still the one sound from the first press, so neither the second tap nor more-fun was
    // answered.
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_TRUE(events("url").empty());
    EXPECT_EQ(count(bridgeOut(events("bridge")), "showAd"), 1);

    // Nothing at 1.25 s and a scene event by 1.4 s pin the change near 1.3 s, which the event's
    // own time then checks to within a frame.
    advanceTo(pressed + 1.25);
    EXPECT_TRUE(events("scene").empty());
    advanceTo(pressed + 1.4);
    const auto scenes = events("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front()["name"], "GamePlaySceneSelection");
    EXPECT_EQ(scenes.front()["phase"], "show");
    EXPECT_NEAR(scenes.front()["t"].get<double>(), pressed + 1.3, 1.0 / 30 + 1e-6);
    advance(0.6);
    EXPECT_EQ(running(), "GamePlaySceneSelection");
}
