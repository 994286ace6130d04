// The level selection map: the buttons' 3.0 s start, the level each opens, the busy guard, the
// hint hand's first visit and the home button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TestGame.h"
#include "settings/SettingsKeys.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "levels/LevelRegistry.h"
#include "menus/GamePlaySceneSelection.h"

using namespace engine;

class SelectionTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        keys::writeAll(keys::launchValues());
        // The built assets (the fixture's own default is not set for this test binary).
        director().files().setDefaultRoot(LUMI_ASSETS_DIR);
        for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"})
            director().files().addSearchPath(path);
    }
    void show() {
        runScene(GamePlaySceneSelection::createScene());
        selection = dynamic_cast<GamePlaySceneSelection*>(director().runningScene()->children().front().get());
        ASSERT_NE(selection, nullptr);
    }
    Node* button(int i) const { return selection->findDescendant("Button_" + std::to_string(i)); }
    std::string running() { return director().runningScene()->displayName(); }
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& e : events("effect")) out.push_back(e["file"]);
        return out;
    }
    GamePlaySceneSelection* selection = nullptr;
};

TEST_F(SelectionTest, TheMapIsBuiltWithEveryNameItLooksUp) {
    resetMissingCount();
    show();
    advanceTo(4.0);
    EXPECT_EQ(missingCount(), 0);
    EXPECT_EQ(events("music").front()["file"], "sounds/bg.mp3");
    auto* cover = dynamic_cast<Sprite*>(selection->getChildByName("topCover"));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->localZOrder(), 20);
    EXPECT_EQ(selection->homeButton()->position(), Vec2(178.98f, 47.f));
    // The star indicator shows once the zoom is over (0.5 s + 3.0 s).
    EXPECT_TRUE(selection->findDescendant("indication")->isVisible());
}

TEST_F(SelectionTest, LevelButtonsAnswerOnlyFromThreeSecondsOn) {
    show();
    advanceTo(2.9);
    tap(centreOf(button(3)));
    advance(2.0);
    EXPECT_FALSE(selection->isBusy());
    EXPECT_EQ(running(), "GamePlaySceneSelection");
    tap(centreOf(button(3)));
    EXPECT_TRUE(selection->isBusy());
    EXPECT_EQ(selection->chosenIndex(), 3);
    advance(1.2 + 0.6);
    EXPECT_EQ(running(), "GamePlaySceneRelaxing");
}

TEST_F(SelectionTest, EveryButtonOpensItsLevel) {
    for (int i = 0; i < GamePlaySceneSelection::kLevelButtons; ++i) {
        SCOPED_TRACE(i);
        director().reset();
        clearTrace();
        show();
        advanceTo(3.1);
        const double touched = now();
        tap(centreOf(button(i)));
        // A cheer, then the button sound; the sparkle bursts at the button.
        const auto played = effects();
        ASSERT_EQ(played.size(), 2u);
        EXPECT_TRUE(played[0] == "sounds/ex_0.mp3" || played[0] == "sounds/ex_1.mp3") << played[0];
        EXPECT_EQ(played[1], "sounds/selection.mp3");
        auto* sparkle = dynamic_cast<ParticleSystem*>(selection->findDescendant("sparkle"));
        ASSERT_NE(sparkle, nullptr);
        EXPECT_TRUE(sparkle->isActive());
        EXPECT_LT(centreOf(sparkle).distance(centreOf(button(i))), 1.f);

        advanceTo(touched + 1.15);
        EXPECT_EQ(events("scene").size(), 2u);  // the selection's show and ready only
        advanceTo(touched + 1.2 + 0.6);
        EXPECT_EQ(running(), levelClassName(static_cast<unsigned>(i) + 1));
        // Only level 1 stops the effects right after the change starts.
        int stops = 0;
        for (const auto& e : events("stopEffects"))
            stops += std::abs(e["t"].get<double>() - (touched + 1.2)) < 0.05;
        EXPECT_EQ(stops, i == 0 ? 1 : 0);
    }
}

TEST_F(SelectionTest, AChosenLevelSilencesEveryOtherButtonHomeAndBack) {
    show();
    advanceTo(3.5);
    tap(centreOf(button(1)));
    tap(centreOf(button(7)));
    tap(centreOf(selection->homeButton()));
    // A second button event that still gets through (a second finger in the same frame) too.
    selection->levelButtonTouched(dynamic_cast<Button*>(button(7)), 7);
    EXPECT_EQ(selection->chosenIndex(), 1);
    EXPECT_EQ(effects().size(), 2u);  // one cheer and one button sound
    EXPECT_EQ(director().eventDispatcher().listenerCount(), 0u);
    advance(2.0);
    EXPECT_EQ(running(), "GamePlaySceneDressUp");
    int shown = 0;
    for (const auto& e : events("scene")) shown += e["phase"] == "show";
    EXPECT_EQ(shown, 2);  // the selection and one level
}

TEST_F(SelectionTest, LevelButtonsIgnoreTouchesWhileSceneTouchIsOff) {
    show();
    advanceTo(3.5);
    keys::touchState.set(false);
    tap(centreOf(button(0)));
    EXPECT_FALSE(selection->isBusy());
    keys::touchState.set(true);
    tap(centreOf(button(0)));
    EXPECT_TRUE(selection->isBusy());
}

TEST_F(SelectionTest, TheHintHandShowsOnTheFirstVisitOfARunOnly) {
    show();
    EXPECT_TRUE(selection->hintHand()->isVisible());
    EXPECT_EQ(keys::hand.get(), 1);
    const float startY = selection->hintHand()->position().y;
    float lowest = startY;
    for (int f = 0; f < 30; ++f) {
        frame();
        lowest = std::min(lowest, selection->hintHand()->position().y);
    }
    EXPECT_NEAR(lowest, startY - 15.f, 4.f);  // it bobs 15 points down and back
    EXPECT_NEAR(selection->hintHand()->position().y, startY, 0.5f);

    director().reset();
    show();
    EXPECT_FALSE(selection->hintHand()->isVisible());

    keys::writeAll(keys::launchValues());  // a new run
    director().reset();
    show();
    EXPECT_TRUE(selection->hintHand()->isVisible());
}

TEST_F(SelectionTest, HomeWorksAtOnceAndGoesToTheMainMenu) {
    show();
    advanceTo(0.2);
    clearTrace();
    tap(centreOf(selection->homeButton()));
    EXPECT_EQ(effects(), std::vector<std::string>{"sounds/selection.mp3"});
    EXPECT_FALSE(dynamic_cast<MenuItemImage*>(selection->homeButton())->isEnabled());
    advance(0.6);
    EXPECT_EQ(running(), "MainMenu");
}
