// The dress-up level: the item grid on two pages of three, the hair band at once, the three
// selector flights (tops on "selecLowerDress", bottoms on "selecUpperDress"), the tick that waits
// for an applied item, the gym and its exercise, the camera and the two pairs of eyes.
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/GamePlaySceneDressUp.h"
#include "settings/SettingsKeys.h"

using namespace engine;
using D = GamePlaySceneDressUp;

namespace {

// The level running as the first scene, with sound and effects on, so the trace shows every
// effect it plays.
class DressUpTest : public LevelFixture<D> {
protected:
    ItemGrid& grid() { return level->grid(); }
    Node* node(const std::string& path) { return mg().sceneNode->findPath(path); }
    Node* tick() { return node("tickBtn"); }
    Node* gymBg() { return node("gymBg"); }
    void tapNode(const Node* n) { tap(centreOf(n)); }
    Node* categoryButton(int i) { return node("girlBtns/btn" + std::to_string(i)); }
    // The level's own values from its data file.
    float tuned(const std::string& key) { return mg().data().number(key, 0.f); }
    // The category buttons answer from "show.categoriesLiveAfter" after the show step.
    void waitForCategories() { advanceTo(tuned("show.categoriesLiveAfter") + 0.04); }
    // Opens family f by its button and turns to page k with "up" (the page is kept between
    // families).
    void openAt(int family, int page) {
        tapNode(categoryButton(family));
        for (int k = 0; k < 2 && grid().page != page; ++k) tapNode(grid().up());
    }
    void choose(int family, int n) { tapNode(grid().item(family, n)); }
    // A hair band goes on at once; the girl's reaction ends with the tick live when her
    // reaction is over.
    void dressAndWaitForTick() {
        openAt(D::HairBand, 0);
        choose(D::HairBand, 2);
        advance(tuned("dressReaction.girlReactsFor") + 0.067);
        ASSERT_TRUE(level->isTickLive());
    }
    // The gym: the tick, then 1.3 s + 5.17 s until the exercise answers.
    void goToGymAndWait() {
        dressAndWaitForTick();
        tapNode(tick());
        advance(6.6);
        ASSERT_TRUE(level->isExerciseLive());
    }

    int effectCount(const std::string& file) const {
        int count = 0;
        for (const auto& e : events("effect")) count += e["file"] == file;
        return count;
    }
    static std::string pictureOf(const Node* n) {
        auto* sprite = dynamic_cast<const Sprite*>(n);
        return sprite ? sprite->pictureName() : "";
    }

};

TEST_F(DressUpTest, TheTickDoesNothingBeforeAnyItemWasApplied) {
    waitForCategories();
    advanceTo(6.0);  // after the intro
    tapNode(tick());
    advance(1.5);
    EXPECT_FALSE(level->isTickLive());
    EXPECT_EQ(gymBg()->opacity(), 0);
    EXPECT_EQ(effectCount("selection.mp3"), 0);
    EXPECT_TRUE(level->isCategoryLive(D::Top));
    EXPECT_TRUE(mg().cameraBtn->isVisible());
}

TEST_F(DressUpTest, AHairBandGoesOnAtOnceAndTheTickPulsesAfterTheGirlsReaction) {
    waitForCategories();
    EXPECT_FALSE(level->dressNode(D::HairBand)->isVisible());
    openAt(D::HairBand, 1);
    choose(D::HairBand, 5);
    EXPECT_TRUE(level->dressNode(D::HairBand)->isVisible());
    EXPECT_EQ(pictureOf(level->dressNode(D::HairBand)), "dressUp/hairBands/5.png");
    EXPECT_FALSE(grid().panel()->isVisible());
    EXPECT_TRUE(mg().cameraLive);
    EXPECT_TRUE(mg().burst->isActive());
    for (const char* voice : {"expressions/aPerfect.mp3", "sounds/makeup/selection.mp3", "gym/selection-on-dress.mp3"})
        EXPECT_EQ(effectCount(voice), 1) << voice;
    advance(2.2);
    EXPECT_FALSE(level->isTickLive());
    advance(0.2);
    EXPECT_TRUE(level->isTickLive());
    EXPECT_GT(tick()->numberOfRunningActions(), 0);
}

TEST_F(DressUpTest, OpeningTheGridAfterAnItemStopsTheTickUntilAnotherItemIsApplied) {
    waitForCategories();
    dressAndWaitForTick();
    tapNode(categoryButton(D::Shoes));
    EXPECT_TRUE(grid().panel()->isVisible());
    EXPECT_FALSE(level->isTickLive());
    EXPECT_EQ(tick()->numberOfRunningActions(), 0);
    tapNode(categoryButton(D::Shoes));  // the grid stays open; the tick stays dead
    tapNode(tick());
    advance(1.5);
    EXPECT_EQ(gymBg()->opacity(), 0);
    EXPECT_TRUE(level->isCategoryLive(D::Top));

    choose(D::Shoes, 1);
    advance(0.5 + 2.2);  // the reaction's leading wait (beside the flight) and most of it
    EXPECT_FALSE(level->isTickLive());
    advance(0.2);
    EXPECT_TRUE(level->isTickLive());
    tapNode(tick());
    advance(1.1);
    EXPECT_EQ(gymBg()->opacity(), 255);
}

// Each selector family: its selector flies to its target with the applied picture and puts it on
// its node of the girl.
TEST_F(DressUpTest, TopsBottomsAndShoesFlyOnTheirSelectorsAndLandOnTheGirl) {
    struct Case {
        int family, n;
        const char* selector;
        Vec2 target;
        const char* applied;
        const char* voice;
    };
    const Case cases[] = {
        {D::Top, 4, "selecLowerDress", {441, 371}, "dressUp/upperDress/4.png", "expressions/fab.mp3"},
        {D::Bottom, 2, "selecUpperDress", {441, 181}, "dressUp/lowerDress/2.png", "expressions/wow.mp3"},
        {D::Shoes, 6, "selecShoes", {446, 34}, "dressUp/shoes/6.png", "expressions/lookingGood.mp3"},
    };
    waitForCategories();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        Node* selector = level->selector(c.family);
        ASSERT_EQ(selector, node(c.selector));
        const bool visibleBefore = level->dressNode(c.family)->isVisible();
        openAt(c.family, (c.n - 1) / 3);
        ASSERT_TRUE(grid().item(c.family, c.n)->isVisible());
        const Vec2 from = selector->position();
        choose(c.family, c.n);
        EXPECT_FALSE(grid().panel()->isVisible());
        EXPECT_TRUE(selector->isVisible());
        EXPECT_EQ(pictureOf(selector), c.applied);
        EXPECT_TRUE(level->isApplying());
        // 0.5 s is 15 frames from the touch's frame; one frame before the end it is 14/15 there.
        for (int i = 0; i < 12; ++i) frame();
        const Vec2 expected = from + (c.target - from) * (14.f / 15.f);
        EXPECT_NEAR(selector->position().x, expected.x, 0.5f);
        EXPECT_NEAR(selector->position().y, expected.y, 0.5f);
        EXPECT_NE(pictureOf(level->dressNode(c.family)), c.applied);
        advance(0.1);
        EXPECT_EQ(pictureOf(level->dressNode(c.family)), c.applied);
        // Tops and shoes are shown; the bottoms keep the visibility they had.
        EXPECT_EQ(level->dressNode(c.family)->isVisible(), c.family == D::Bottom ? visibleBefore : true);
        EXPECT_FALSE(selector->isVisible());
        EXPECT_EQ(selector->position(), Vec2(740, 293));
        EXPECT_FALSE(level->isApplying());
        EXPECT_EQ(effectCount(c.voice), 1);
        advance(0.6);
    }
}

TEST_F(DressUpTest, WhileASelectorFliesTheCategoryButtonsDoNotOpenTheGrid) {
    waitForCategories();
    openAt(D::Top, 0);
    choose(D::Top, 1);
    tapNode(categoryButton(D::Bottom));
    EXPECT_FALSE(grid().panel()->isVisible());
    advance(0.6);
    tapNode(categoryButton(D::Bottom));
    EXPECT_TRUE(grid().panel()->isVisible());
    EXPECT_EQ(grid().category, D::Bottom);
}

TEST_F(DressUpTest, DownOnTheFirstPageShowsTheSecondAndUpWrapsBack) {
    waitForCategories();
    openAt(D::Bottom, 0);
    tapNode(grid().down());
    EXPECT_EQ(grid().page, 1);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(grid().item(D::Bottom, n)->isVisible(), n >= 4) << n;
    EXPECT_EQ(pictureOf(grid().item(D::Bottom, 4)), "dressUp/smallLowerDress/4.png");
    EXPECT_EQ(grid().item(D::Bottom, 4)->position(), Vec2(740, 432));
    tapNode(grid().up());
    EXPECT_EQ(grid().page, 0);
    EXPECT_TRUE(grid().item(D::Bottom, 1)->isVisible());
    EXPECT_EQ(effectCount("selection.mp3"), 3);  // the button and two pages
}

TEST_F(DressUpTest, TheTickTakesHerToTheGymWhereTheDressingStops) {
    waitForCategories();
    dressAndWaitForTick();
    tapNode(tick());
    EXPECT_FALSE(level->isTickLive());
    EXPECT_FALSE(mg().cameraLive);
    EXPECT_FALSE(mg().cameraBtn->isVisible());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(level->isCategoryLive(i));
    advance(1.2);
    EXPECT_EQ(gymBg()->opacity(), 255);
    EXPECT_FALSE(level->gymGirl()->isVisible());
    advance(0.2);
    EXPECT_TRUE(level->gymGirl()->isVisible());
    EXPECT_EQ(pictureOf(node("popUp/popBg/text")), "exercise/gym.png");
    EXPECT_EQ(effectCount("sounds/popups/gym/popup.mp3"), 1);
    EXPECT_EQ(effectCount("popup-come.mp3"), 1);
    advance(5.0);
    EXPECT_FALSE(level->isExerciseLive());
    advance(0.2);
    EXPECT_TRUE(level->isExerciseLive());
    tapNode(categoryButton(D::Top));
    EXPECT_FALSE(grid().panel()->isVisible());
}

TEST_F(DressUpTest, ASecondTapOnTheExerciseAreaDuringAnExerciseDoesNothing) {
    waitForCategories();
    goToGymAndWait();
    Node* dummy = node("dummy");
    const double tapped = now();
    tapNode(dummy);
    EXPECT_FALSE(level->isExerciseLive());
    advance(1.0);
    tapNode(dummy);
    EXPECT_EQ(effectCount("gym/speaking/careful.mp3"), 1);
    advance(1.6);
    EXPECT_FALSE(level->isExerciseLive());
    for (int i = 0; i < 10 && !level->isExerciseLive(); ++i) frame();
    EXPECT_TRUE(level->isExerciseLive());
    EXPECT_NEAR(now() - tapped, tuned("exercise.lasts"), 2.0 / 30);
    EXPECT_TRUE(mg().burst->isActive());
    for (int k = 0; k < 2; ++k) {  // and again, without end
        tapNode(dummy);
        advance(2.9);
    }
    EXPECT_EQ(effectCount("gym/while-doing-exercise1.mp3"), 3);
    EXPECT_TRUE(level->isExerciseLive());
}

// A grid opened while the girl still reacts lets the tick come alive over it; the gym then
// closes the grid, so no item floats over the gym or answers there.
TEST_F(DressUpTest, TheGymClosesAGridLeftOpenDuringTheReaction) {
    waitForCategories();
    openAt(D::HairBand, 0);
    choose(D::HairBand, 1);
    advance(1.0);
    tapNode(categoryButton(D::Top));
    ASSERT_TRUE(grid().panel()->isVisible());
    advance(1.5);
    ASSERT_TRUE(level->isTickLive());
    tapNode(tick());
    EXPECT_FALSE(grid().panel()->isVisible());
    EXPECT_FALSE(grid().item(D::Top, 1)->isVisible());
    advance(2.0);
    choose(D::Top, 1);  // where the item was
    EXPECT_FALSE(mg().cameraLive);
    EXPECT_FALSE(level->selector(D::Top)->isVisible());
}

TEST_F(DressUpTest, EveryNewLookSwitchesTheCameraOnForOnePhoto) {
    waitForCategories();
    tapNode(mg().cameraBtn);
    EXPECT_EQ(effectCount("camera.mp3"), 0);
    openAt(D::HairBand, 0);
    choose(D::HairBand, 3);
    tapNode(mg().cameraBtn);
    tapNode(mg().cameraBtn);
    EXPECT_EQ(effectCount("camera.mp3"), 1);
    EXPECT_FALSE(mg().cameraLive);
    openAt(D::Top, 0);
    choose(D::Top, 2);
    EXPECT_TRUE(mg().cameraLive);  // at once, before the top lands
    tapNode(mg().cameraBtn);
    EXPECT_EQ(effectCount("camera.mp3"), 2);
}

TEST_F(DressUpTest, TheIntroBringsTheGirlInAndTheButtonsBob) {
    const Vec2 start = level->girl()->position();
    advanceTo(2.9);
    EXPECT_EQ(level->girl()->position(), start);
    EXPECT_EQ(effectCount("gym/speaking/start.mp3"), 0);
    advanceTo(3.1);
    EXPECT_EQ(effectCount("gym/speaking/start.mp3"), 1);
    advanceTo(3.6);
    EXPECT_EQ(level->girl()->position(), Vec2(440, 358));
    EXPECT_EQ(effectCount("dress-up/speaking/start.mp3"), 1);
}

TEST_F(DressUpTest, BothGirlsEyesFollowTheFingerAndComeBack) {
    advanceTo(4.0);
    const Vec2 rest = mg().lensRest();
    const Vec2 gymRest = level->gymLensRest();
    ASSERT_NE(level->gymLens(), nullptr);
    touchDown({950, 630});
    EXPECT_GT(mg().lens()->position().x, rest.x);
    EXPECT_GT(level->gymLens()->position().x, gymRest.x);
    EXPECT_LT(mg().lens()->position().distance(rest), 6.f);
    touchUp({950, 630});
    EXPECT_EQ(mg().lens()->position(), rest);
    EXPECT_EQ(level->gymLens()->position(), gymRest);
}

}  // namespace
