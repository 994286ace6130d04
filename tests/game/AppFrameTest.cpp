// Start-up, the first two screens, the routing table and the sound manager.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "screen/Animations.h"
#include "screen/Music.h"
#include "app/GameApplication.h"
#include "screen/Screen.h"
#include "settings/SettingsKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Menu.h"
#include "menus/LevelUp.h"
#include "menus/MainMenu.h"
#include "menus/Splash.h"

using namespace engine;

namespace {

// A screen with nothing of its own but its sound manager, for exercising the toolkit.
class ProbeScreen : public Animations {
public:
    // Reports success without loading music or starting an effect, so whatever a test hears or
    // sees on a probe was put there by that test.
    bool init() { return true; }
    Music sound;
};

// Joins the two fields into the form that when() looks up, such as "Splash.show" or
// "MainMenu.ready". The event must carry both fields, since a const json object cannot be indexed
// by a missing key.
std::string sceneKey(const nlohmann::json& e) {
    return e["name"].get<std::string>() + "." + e["phase"].get<std::string>();
}

}  // namespace

// Drives the real application from start-up under the test clock. Tests call launch(), move the
// time on, and then read the recorded trace; when() turns a scene event into its time.
class AppFrameTest : public TestGame {
protected:
    // No scene is handed to runScene, so the first screen is the one the start-up picked. A failed
    // ASSERT_TRUE leaves only this helper, and the calling test then carries on, already marked as
    // failed.
    void launch() {
        app = createGameApplication();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        runScene(nullptr);
    }
    // The first frame at or after `seconds` where the scene event happened.
    double when(const std::string& key) const {
        // The search stops at the first match, so a screen shown twice reports its earlier time.
        // An event that did not happen gives -1.0, which lies before time zero and so fails the
        // time checks instead of passing one by chance.
        for (const auto& e : trace())
            if (e["ev"] == "scene" && sceneKey(e) == key) return e["t"].get<double>();
        return -1.0;
    }
    // Kept in the fixture so that the application outlives launch(). A second launch builds the
    // new application before the old one is destroyed by the assignment.
    std::unique_ptr<Application> app;
};

TEST_F(AppFrameTest, StartUpSetsTheViewAndSearchPathsAndRunsPolicy) {
    launch();
    EXPECT_EQ(director().view()->name, "thisGame");
    EXPECT_FALSE(director().isDisplayStats());
    // One thirtieth has no exact binary form, so a small tolerance stands in for equality.
    EXPECT_NEAR(director().animationInterval(), 1.0 / 30, 1e-7);
    EXPECT_EQ(director().designSize(), Size(960.f, 640.f));
    const std::vector<std::string> paths{"Armatures", "misc", "scenes", "sounds", "starsPop"};
    EXPECT_EQ(director().files().searchPaths(), paths);
    EXPECT_EQ(when("Policy.show"), 0.0);
    EXPECT_EQ(when("Policy.ready"), 0.0);
}

TEST_F(AppFrameTest, ASecondStartUpReusesTheView) {
    // The name tells the two apart: a start-up that built its own view would leave "thisGame"
    // here, as the test above expects.
    director().setView(View{"platform"});
    launch();
    EXPECT_EQ(director().view()->name, "platform");
}

// The start-up values are overwritten, not merely filled in where absent. Each case puts different
// contents in the store first, and the same list of writes must follow.
TEST_F(AppFrameTest, EveryLaunchWritesTheThirteenStartUpValuesInOrder) {
    struct Before { const char* what; std::function<void()> fill; };
    const Before cases[] = {
        {"fresh store", [] {}},
        {"sound off", [] { keys::soundState.set(false); keys::effectState.set(false); }},
        {"odd values", [] { keys::hand.set(7); keys::useCase.set(-3); keys::touchState.set(false);
                            keys::bannerAllowed.set(true); keys::adData.set(999); }},
    };
    // A vector of pairs keeps the order, which is part of the check. The json values keep their
    // type as well: false and 0 compare unequal, so a switch written as a number would fail.
    const std::vector<std::pair<std::string, nlohmann::json>> expected = {
        {"scaleY", false}, {"adData", 0}, {"totalCoins", 20}, {"currentLevel", 0},
        {"soundState", true}, {"effectState", true}, {"touchState", true}, {"bannerAllowed", false},
        {"kSelectionHandAppear", true}, {"hand", 0}, {"useCase", 2}, {"load", 5}, {"show", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order of these steps matters. Clearing the store after fill() would wipe the case's
        // values, and clearing the trace before it would count the case's own writes among those
        // of the launch.
        director().reset();
        engine::settings().clearForTests();
        c.fill();
        clearTrace();
        launch();
        std::vector<std::pair<std::string, nlohmann::json>> writes;
        for (const auto& e : events("set")) {
            // Only writes at time zero belong to the launch; the trace is in time order, so the
            // first later one ends the search.
            if (e["t"].get<double>() > 0.0) break;
            writes.emplace_back(e["key"], e["value"]);
        }
        // Building the screen opens scene touch first; then the thirteen start-up values.
        ASSERT_GE(writes.size(), expected.size());
        // Taking the last thirteen entries skips the scene touch write that comes before them. The
        // size check above keeps the start of this range inside the vector.
        const std::vector<std::pair<std::string, nlohmann::json>> tail(writes.end() - expected.size(), writes.end());
        EXPECT_EQ(tail, expected);
        // The "sound off" case stored false here and "odd values" stored 7 for the hand, so these
        // two reads show that the stored result changed too, not just the trace.
        EXPECT_TRUE(keys::soundState.get());
        EXPECT_EQ(keys::hand.get(), 0);
    }
}

TEST_F(AppFrameTest, SplashTimingFromLaunchToTheMainMenu) {
    launch();
    advanceTo(8.0);
    EXPECT_NEAR(when("Splash.show"), 0.4, 1e-6);
    EXPECT_NEAR(when("Splash.ready"), 0.9, 1e-6);
    // The menu may appear up to one frame away from 6.4 s, because its delay ends between two
    // frames of 1/30 s.
    EXPECT_NEAR(when("MainMenu.show"), 6.4, 1.0 / 30);
    EXPECT_EQ(events("scene").size(), 8u);  // Policy, Splash, MainMenu: show, ready; two exits

    // The nine promotion keys reset in order when the splash is built, at 0.4 s.
    std::vector<std::string> splashWrites;
    // Writes are picked by their time, 0.4 s, when the splash is built. The touch switch is left
    // out because building a screen writes it as well.
    for (const auto& e : events("set"))
        if (std::abs(e["t"].get<double>() - 0.4) < 1e-6 && e["key"] != "touchState") splashWrites.push_back(e["key"]);
    const std::vector<std::string> nine{"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath",
                                        "newImagePath", "laodingImages", "downloadAdImageComplete",
                                        "downloadExitImageComplete", "downloadThumbImageComplete"};
    EXPECT_EQ(splashWrites, nine);

    // The jingle plays 1.0 s after the splash's fade-in finished.
    const auto effects = events("effect");
    // Fatal on purpose: front() on an empty list below would be undefined.
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front()["file"], "allPubSounds/quorvane.mp3");
    // The splash is ready at 0.9 s, and 1.0 s more gives 1.9 s.
    EXPECT_NEAR(effects.front()["t"].get<double>(), 1.9, 1e-6);
}

TEST_F(AppFrameTest, TheMainMenuOpensOnceAndTouchesDoNothingOnTheFirstScreens) {
    launch();
    // With no listener registered a tap has nobody to reach, which is checked once on the first
    // screen and again at 1.5 s on the splash.
    EXPECT_EQ(director().eventDispatcher().listenerCount(), 0u);
    tap({480.f, 320.f});
    advanceTo(1.5);
    EXPECT_EQ(director().eventDispatcher().listenerCount(), 0u);
    tap({480.f, 320.f});
    // The screen is the first child of the scene that wraps it. The cast gives null if another
    // screen is running, and the check below then ends the test.
    auto* splash = dynamic_cast<Splash*>(director().runningScene()->children().front().get());
    ASSERT_NE(splash, nullptr);
    const double calledAt = now();
    // Two calls in the same frame must lead to one menu. Running on to 10 s also passes 6.4 s,
    // when the splash would have opened the menu by itself, so the count covers that path too.
    splash->loadNextScene();
    splash->loadNextScene();
    advanceTo(10.0);
    int menus = 0;
    for (const auto& e : events("scene")) menus += sceneKey(e) == "MainMenu.show";
    EXPECT_EQ(menus, 1);
    EXPECT_NEAR(when("MainMenu.show"), calledAt + 1.0, 1.0 / 30);  // 1.0 s after the first early call
}

TEST_F(AppFrameTest, LevelNumbersOutsideOneToTenChangeNothing) {
    runScene(wrapInScene(createScreen<ProbeScreen>("Probe")));
    // The popup is never added to the scene; only its choice of a screen by number is used.
    auto popup = LevelUp::create(1);
    // 0 and 11 are the nearest numbers outside the range. 4000000000 does not fit a signed 32-bit
    // int and would turn negative if it were narrowed to one.
    for (unsigned n : {0u, 11u, 4000000000u}) {
        popup->runSceneNumber(n);
        // A whole second is longer than the 0.6 s that a valid number gets below, so a wrongly
        // started switch would have shown by now.
        advance(1.0);
        EXPECT_EQ(director().runningScene()->displayName(), "Probe") << n;
    }
    const char* names[] = {"GamePlaySceneNews", "GamePlaySceneDressUp", "GamePlaySceneSpa",
                           "GamePlaySceneRelaxing", "GamePlaySceneHairColor", "GamePlaySceneMakeUp",
                           "GamePlaySceneDesignerShop", "GamePlaySceneShopping",
                           "GamePlayScenePhotoShooting", "GamePlaySceneFashion"};
    // Levels count from 1 and the array from 0, so level 3 must open names[2], "GamePlaySceneSpa".
    for (unsigned n = 1; n <= 10; ++n) {
        popup->runSceneNumber(n);
        advance(0.6);
        EXPECT_EQ(director().runningScene()->displayName(), names[n - 1]);
    }
}

TEST_F(AppFrameTest, BackgroundStopsTheLoopAndForegroundRestartsIt) {
    launch();
    advanceTo(0.5);  // in the middle of the fade to the splash
    app->applicationDidEnterBackground();
    // The clock moves on by 19.5 s, yet the fade stays unfinished, because no frames run in the
    // background.
    advanceTo(20.0);
    EXPECT_TRUE(director().isInTransition());
    app->applicationWillEnterForeground();
    // The fade runs from 0.4 s to 0.9 s and was stopped at 0.5 s, so 0.4 s of it is left. The time
    // spent in the background is not caught up: otherwise the main menu would be running instead
    // of the splash.
    advance(0.5);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().runningScene()->displayName(), "Splash");
}

// ---------------------------------------------------------------- the toolkit

class ToolkitTest : public TestGame {
protected:
    // The base set-up comes first because building and running a screen needs the director it
    // prepares.
    void SetUp() override {
        TestGame::SetUp();
        screen = createScreen<ProbeScreen>("Probe");
        runScene(wrapInScene(screen));
    }
    Ref<ProbeScreen> screen;
};

// Quadrants are numbered anticlockwise from the upper right. Equal points, and points that differ
// along one axis only, belong to none and give 0.
TEST_F(ToolkitTest, QuadrantsOfAPointSeenFromAnother) {
    struct Case { Vec2 a, b; int q; };
    const Case cases[] = {{{0, 0}, {1, 1}, 1}, {{0, 0}, {-1, 1}, 2}, {{0, 0}, {-1, -1}, 3},
                          {{0, 0}, {1, -1}, 4}, {{0, 0}, {0, 0}, 0}, {{0, 0}, {5, 0}, 0}, {{0, 0}, {0, 5}, 0}};
    for (const auto& c : cases) EXPECT_EQ(screen->getQuardent(c.a, c.b), c.q);
}

TEST_F(ToolkitTest, ThePupilMovesAboutThreePointsTowardsTheFingerFromItsRest) {
    auto pupil = Node::create();
    screen->addChild(pupil);
    pupil->setPosition(240.f, 160.f);  // world (480, 320): position passed through its own transform
    const Vec2 rest{240.f, 160.f};
    // The finger is 480 right of the pupil's world position, and the screen edge is 480 away too,
    // so the x shift is 3 / 480 * 480 = 3. The y shift works the same way with 320.
    screen->iMover(3.f, pupil.get(), rest, {960.f, 640.f});
    EXPECT_NEAR(pupil->position().x - rest.x, 3.f * 480.f / 480.f, 1e-4);
    EXPECT_NEAR(pupil->position().y - rest.y, 3.f * 320.f / 320.f, 1e-4);
    // Placed from rest each time, never accumulated; it measures from its world position, which
    // the first call moved to (486, 326).
    screen->iMover(3.f, pupil.get(), rest, {0.f, 0.f});
    // The first call left the pupil at (243, 163), which doubles to (486, 326). The finger at the
    // origin is 486 to the left while the right edge is 474 away, so the shift is about -3.08 in x
    // and, likewise, about -3.11 in y.
    EXPECT_NEAR(pupil->position().x - rest.x, 3.f / (960.f - 486.f) * -486.f, 1e-4);
    EXPECT_NEAR(pupil->position().y - rest.y, 3.f / (640.f - 326.f) * -326.f, 1e-4);
    int eyeLines = 0;
    // rfind with position 0 can match only at the start of the text, so this counts lines with
    // that prefix, one for each call.
    for (const auto& e : events("log")) eyeLines += e["text"].get<std::string>().rfind("eye position  = ", 0) == 0;
    EXPECT_EQ(eyeLines, 2);
}

TEST_F(ToolkitTest, ChildRectIsTheChildBoxShiftedByTheParentsTransform) {
    auto parent = Node::create();
    parent->setContentSize({200.f, 100.f});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(300.f, 200.f);
    auto child = Node::create();
    child->setContentSize({20.f, 10.f});
    child->setPosition(50.f, 40.f);
    parent->addChild(child);
    const Rect r = screen->getChildRect(parent.get(), child.get());
    // The parent's anchor is its middle, so its corner lies at (300 - 100, 200 - 50) = (200, 150).
    // Adding the child's position gives (250, 190), and the child's size stays as it is.
    EXPECT_EQ(r, Rect(300.f - 100.f + 50.f, 200.f - 50.f + 40.f, 20.f, 10.f));
}

// For the effects the check is simply that the calls return; only getChildRect has a result to
// compare, an empty rectangle.
TEST_F(ToolkitTest, EffectsOnAMissingNodeDoNothing) {
    screen->scaleUpDown(nullptr, 0.3f, 1.1f, 1.f);
    screen->shakeNodeEase(nullptr, 0.f, -5.f, 0.5f);
    screen->reSetNode(nullptr);
    screen->eyeBlink(nullptr, 0.07f);
    screen->iMover(3.f, nullptr, {}, {});
    EXPECT_EQ(screen->getChildRect(nullptr, nullptr), Rect());
}

TEST_F(ToolkitTest, ResetStopsAPulseAndLeavesTheNodeWhiteAtScaleOne) {
    auto button = Node::create();
    screen->addChild(button);
    button->setColor({200, 10, 10});
    screen->scaleUpDown(button.get(), 0.3f, 1.1f, 1.f);
    advance(0.6);
    // Proves that the pulse was really running, since otherwise the reset would have nothing to
    // stop.
    EXPECT_GT(button->scaleX(), 1.05f);
    screen->reSetNode(button.get());
    // A pulse that survived the reset would move the scale away from 1 during this second.
    advance(1.0);
    EXPECT_EQ(button->scaleX(), 1.f);
    // The reset does not bring back the colour the node had before, here (200, 10, 10); it sets
    // plain white.
    EXPECT_EQ(button->color(), (Color3B{255, 255, 255}));
}

TEST_F(ToolkitTest, TheTouchSwitchReadsTrueWhenAbsent) {
    // Building the screen in SetUp has already written the switch, so the store is cleared to make
    // the key absent.
    engine::settings().clearForTests();
    EXPECT_TRUE(screen->isSceneTouchEnable());
    screen->disableSceneTouch();
    EXPECT_FALSE(screen->isSceneTouchEnable());
    screen->enableSceneTouch();
    // Read from the settings and not through the screen, which shows that the switch is shared
    // between screens.
    EXPECT_TRUE(keys::touchState.get());
}

// ---------------------------------------------------------------- the sound manager

TEST_F(ToolkitTest, EffectsOffPlayNothing) {
    // Set before the screen is built, and a new screen is built again after the store is cleared,
    // so the sound manager meets the value whether it reads it when built or when it plays.
    keys::effectState.set(false);
    auto quiet = createScreen<ProbeScreen>("Quiet");
    EXPECT_EQ(quiet->sound.playEffect("sounds/selection.mp3", false), 0u);
    engine::settings().clearForTests();  // absent reads as off too
    auto absent = createScreen<ProbeScreen>("Absent");
    EXPECT_EQ(absent->sound.playEffect("sounds/selection.mp3", false), 0u);
    EXPECT_TRUE(events("effect").empty());
}

TEST_F(ToolkitTest, TheSoundButtonDoesNothingWhileSceneTouchIsOff) {
    keys::soundState.set(true);
    auto s = createScreen<ProbeScreen>("S");
    s->sound.addSoundButton(900.f, 600.f, s.get());
    // This has to follow createScreen, because building a screen switches scene touch on again.
    s->disableSceneTouch();
    s->sound.toggleSound();
    EXPECT_TRUE(keys::soundState.get());
    EXPECT_TRUE(s->sound.isMusicOn());
    EXPECT_EQ(engine::audio().backgroundMusicVolume(), 1.f);
}

TEST_F(ToolkitTest, MusicOffKeepsTheTrackRunningSilentlyAcrossScreens) {
    keys::soundState.set(true);
    keys::effectState.set(true);
    auto first = createScreen<ProbeScreen>("First");
    first->sound.playbackGroundMusic("sounds/bg.mp3");
    // The count after the first start is the baseline; a restart by the second screen would add to
    // it.
    const auto started = events("music").size();
    first->sound.addSoundButton(900.f, 600.f, first.get());
    first->sound.toggleSound();
    EXPECT_FALSE(keys::soundState.get());
    // The second screen has its own sound manager and learns that the music is off from the stored
    // setting. It must neither restart the track nor raise the volume.
    auto second = createScreen<ProbeScreen>("Second");
    second->sound.playbackGroundMusic("sounds/bg.mp3");
    EXPECT_EQ(events("music").size(), started);  // not restarted
    EXPECT_EQ(engine::audio().backgroundMusicVolume(), 0.f);
    second->sound.addSoundButton(900.f, 600.f, second.get());
    // The toggle starts from the stored "off", so one press on the new screen brings the volume
    // back to 1 on the track that is still running.
    second->sound.toggleSound();
    EXPECT_EQ(engine::audio().backgroundMusicVolume(), 1.f);
    EXPECT_TRUE(keys::soundState.get());
}

// The routing by name that rebuilds the running screen: every screen a trace names is built by
// that name, and the layers that are parts of a screen are not screens.
TEST_F(AppFrameTest, EveryScreenIsBuiltByTheNameTracesGiveIt) {
    launch();
    const char* screens[] = {"Policy", "Splash", "MainMenu", "GamePlaySceneSelection",
                             "GamePlaySceneNews", "GamePlaySceneDressUp", "GamePlaySceneSpa",
                             "GamePlaySceneRelaxing", "GamePlaySceneHairColor", "GamePlaySceneMakeUp",
                             "GamePlaySceneDesignerShop", "GamePlaySceneShopping",
                             "GamePlayScenePhotoShooting", "GamePlaySceneFashion"};
    for (const char* name : screens) {
        Ref<Scene> scene = app->createSceneNamed(name);
        ASSERT_TRUE(scene) << name;
        // A duration of 0 means no fade, so a single frame is enough for the new scene to be the
        // running one.
        director().replaceScene(scene, 0.f);
        frame();
        EXPECT_EQ(director().runningScene()->displayName(), name);
    }
    // Popups and ad layers, the empty name and an unknown name give a null scene, so a caller has
    // to check the result before running it.
    for (const char* name : {"LevelUp", "mainAd", "exitMenu", "", "Nowhere"})
        EXPECT_FALSE(app->createSceneNamed(name)) << name;
}
