// The level-complete popup over a level: its routing, its entrance and its stars.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestGame.h"
#include "settings/SettingsKeys.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "levels/LevelRegistry.h"
#include "menus/LevelUp.h"

using namespace engine;

// Runs a real level scene, lays the popup over it and drives both with frames and taps, reading
// the outcome from the running scene's name and the traced sounds. buildOver() must come first, as
// it sets the level and popup pointers the other helpers use; showAndEnter() then starts the
// entrance and waits it out, so that the buttons answer. Tests of the entrance itself call
// showLevel() and step single frames instead.
class LevelUpTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        keys::writeAll(keys::launchValues());
        // The built assets (the fixture's own default is not set for this test binary).
        director().files().setDefaultRoot(LUMI_ASSETS_DIR);
        for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"})
            director().files().addSearchPath(path);
    }
    // Level n running with its popup, not yet shown.
    void buildOver(unsigned n, Menu* menu = nullptr) {
        // The scene has to run before the popup is made, because the level is taken from it as its
        // first child.
        runScene(createLevelScene(n));
        level = director().runningScene()->children().front().get();
        auto made = LevelUp::createLevelUp(menu, level, n);
        ASSERT_NE(made, nullptr);
        popup = made.get();
        level->addChild(made, 20);
    }
    // Shows the popup and waits until its panel has entered.
    void showAndEnter() {
        popup->showLevel();
        advance(2.5);
    }
    Node* part(const char* name) const { return popup->findDescendant(name); }
    std::string running() { return director().runningScene()->displayName(); }
    Node* level = nullptr;
    LevelUp* popup = nullptr;
};

TEST_F(LevelUpTest, ButtonsRouteHomeReplayAndNextForEveryLevelThatUsesThePopup) {
    for (unsigned n : {1u, 3u, 4u, 7u, 8u, 9u}) {
        const std::pair<const char*, std::string> routes[] = {
            {"home", "GamePlaySceneSelection"},
            {"refresh", std::string(levelClassName(n))},
            {"next", std::string(levelClassName(n + 1))},
        };
        for (const auto& [button, to] : routes) {
            SCOPED_TRACE(std::to_string(n) + " " + button);
            // Each of the 18 taps leads away from its popup, so every round begins with a reset
            // director and a new popup.
            director().reset();
            buildOver(n);
            showAndEnter();
            tap(centreOf(part(button)));
            advance(0.6);
            EXPECT_EQ(running(), to);
        }
    }
}

TEST_F(LevelUpTest, TouchesBeforeTheEntranceDoNothingAndPlayNoSound) {
    buildOver(4);
    EXPECT_FALSE(popup->isTouchReady());
    tap(centreOf(part("home")));
    tap({480.f, 320.f});
    advance(1.0);
    EXPECT_TRUE(events("effect").empty());
    EXPECT_EQ(running(), "GamePlaySceneRelaxing");
}

TEST_F(LevelUpTest, TheEntrancePlaysTheSoundAndAnswersFromTheNextStep) {
    buildOver(3);
    // Leaves the trace with the entrance's sound alone; readiness is checked one frame later than
    // the sound.
    clearTrace();
    popup->showLevel();
    frame();
    ASSERT_EQ(events("effect").size(), 1u);
    EXPECT_EQ(events("effect").front()["file"], "sounds/congratulation.mp3");
    frame();
    EXPECT_TRUE(popup->isTouchReady());

    // A touch off the buttons plays the button sound, changes nothing and is not claimed.
    advance(2.5);
    clearTrace();
    tap({20.f, 20.f});
    ASSERT_EQ(events("effect").size(), 1u);
    EXPECT_EQ(events("effect").front()["file"], "sounds/selection.mp3");
    // Longer than the 0.6 s in which a button changes the scene, so a wrong route would show.
    advance(1.0);
    EXPECT_EQ(running(), "GamePlaySceneSpa");
    EXPECT_GT(director().eventDispatcher().listenerCount(), 0u);
}

TEST_F(LevelUpTest, AfterAButtonFurtherTouchesDoNothing) {
    buildOver(8);
    showAndEnter();
    tap(centreOf(part("next")));
    // Drops the sound of the first tap, so any effect found below would come from the two later
    // ones.
    clearTrace();
    tap(centreOf(part("home")));
    tap(centreOf(part("refresh")));
    EXPECT_TRUE(events("effect").empty());
    advance(0.6);
    EXPECT_EQ(running(), "GamePlayScenePhotoShooting");
}

TEST_F(LevelUpTest, TheNumberPictureIsTheLevelsAndTheStarsAreOneOrTwo) {
    std::set<int> drawn;
    // The star count is drawn at random. Twelve fixed seeds make the draws repeatable and, taken
    // together, must give both 1 and 2.
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        director().reset();
        director().random().seed(static_cast<unsigned>(seed));
        resetMissingCount();
        buildOver(7);
        auto* number = dynamic_cast<Sprite*>(part("levelNo"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->pictureName(), "levelupNumebrs/7.png");
        auto star = [this](int i) {
            return dynamic_cast<ParticleSystem*>(part(("particleStar" + std::to_string(i)).c_str()));
        };
        for (int i = 1; i <= 3; ++i) EXPECT_FALSE(star(i)->isActive()) << i;

        popup->showLevel();
        for (int f = 0; f < 5; ++f) frame();
        const int s = popup->stars();
        drawn.insert(s);
        ASSERT_TRUE(s == 1 || s == 2);
        // An emitter may already have stopped while its particles are still in the air, so either
        // sign counts as lit.
        EXPECT_TRUE(star(1)->isActive() || star(1)->particleCount() > 0);
        // With s = 1 the second emitter must show nothing; with s = 2 it must be lit.
        EXPECT_EQ(star(2)->isActive() || star(2)->particleCount() > 0, s == 2);
        EXPECT_FALSE(star(3)->isActive() || star(3)->particleCount() > 0);
        EXPECT_EQ(missingCount(), 0);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2}));
}

TEST_F(LevelUpTest, AMenuPassedInIsSwitchedOffAndHidden) {
    auto menu = Menu::create();
    // The popup gets a bare pointer; the local reference keeps the menu alive for the checks.
    buildOver(1, menu.get());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(menu->isVisible());
}
