// The make-up level: category buttons, the eyelash shortcut, the three selector flights, eye
// shadow at once, the intro and the chatter.
#include <gtest/gtest.h>

#include "MakeUpFixture.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;
using F = GamePlaySceneMakeUp;

// Plays the make-up level by touch and checks the result on its nodes and in the trace of effects.
// The usual path is to wait until the category buttons answer, open a family's panel, choose an
// item and look at the face. Lipstick, blush and eyelashes reach the face by a flight, so those
// tests play frames until the landing; eye shadow is checked straight after the choice. The intro,
// the chatter and the moving eyes need only time or a finger, not the panel.
class MakeUpTest : public MakeUpFixture {};

TEST_F(MakeUpTest, CategoryButtonsAnswerOnlyFromTheirTimeAfterTheShow) {
    // At 30 frames a second this tap starts about two frames too early, and the next one about a
    // frame after the buttons go live.
    advanceTo(categoriesLive() - 0.06);
    tapNode(categoryButton(F::Blush));
    EXPECT_FALSE(grid().panel()->isVisible());
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);
    advanceTo(categoriesLive() + 0.04);
    tapNode(categoryButton(F::Blush));
    EXPECT_TRUE(grid().panel()->isVisible());
    EXPECT_EQ(grid().category, F::Blush);
    EXPECT_TRUE(grid().item(F::Blush, 1)->isVisible());
}

TEST_F(MakeUpTest, TheEyesOpenTheEyelashGridWhateverWasShownAndPagingStaysThere) {
    advanceTo(0.5);  // before the category buttons answer
    waitForCategories();
    // Four items share a page, so one step up from page 0 shows items 5 to 8. The eyelash grid
    // must then open on that same page, and one more step up brings item 9.
    openAt(F::Lipstick, 1);
    tapNode(mg().sceneNode->getChildByName("dummy"));
    EXPECT_EQ(grid().category, F::EyeLashes);
    EXPECT_TRUE(grid().item(F::EyeLashes, 5)->isVisible());  // the page is kept
    EXPECT_FALSE(grid().item(F::Lipstick, 5)->isVisible());
    tapNode(grid().up());
    EXPECT_TRUE(grid().item(F::EyeLashes, 9)->isVisible());
    EXPECT_EQ(pictureOf(grid().item(F::EyeLashes, 9)), "makeUp/smallEyeLashes/9.png");
}

TEST_F(MakeUpTest, Lipstick12FliesToTheLipsAndLandsThere) {
    waitForCategories();
    // Item 12 is on page 2, since (12 - 1) / 4 = 2, so the panel is turned twice.
    openAt(F::Lipstick, 2);
    Node* selector = level->selector(F::Lipstick);
    // Read before the choice, because the selector starts to move with it.
    const Vec2 from = selector->position();
    choose(F::Lipstick, 12);
    EXPECT_FALSE(grid().panel()->isVisible());  // closed at once
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(pictureOf(selector), "makeUp/lipStick/12.png");
    EXPECT_TRUE(level->isApplying());
    // The flight takes 0.5 s (15 frames) from the touch's first frame; one frame before the end
    // it is 14/15 of the way.
    for (int i = 0; i < 12; ++i) frame();
    const Vec2 target{477, 294};
    // From (891, 385), where the selector must be again after landing, this gives about (504.6,
    // 300.1).
    const Vec2 expected = from + (target - from) * (14.f / 15.f);
    EXPECT_NEAR(selector->position().x, expected.x, 0.5f);
    EXPECT_NEAR(selector->position().y, expected.y, 0.5f);
    // Three more frames take the flight past its end, so the picture is now on the face and the
    // selector is hidden again.
    advance(0.1);
    EXPECT_EQ(pictureOf(level->faceNode(F::Lipstick)), "makeUp/lipStick/12.png");
    EXPECT_FALSE(selector->isVisible());
    EXPECT_EQ(selector->position(), Vec2(891, 385));
    EXPECT_FALSE(level->isApplying());
    EXPECT_EQ(effectCount("sounds/makeup/speaking/4.mp3"), 1);
}

TEST_F(MakeUpTest, WhileTheBlushFliesCategoriesAreBlockedButTheEyesAndItemsWork) {
    waitForCategories();
    openAt(F::Blush, 0);
    choose(F::Blush, 3);
    ASSERT_TRUE(level->isApplying());
    // A running flight blocks the category buttons, but the eyes open the panel by another way,
    // which the next tap uses.
    tapNode(categoryButton(F::Lipstick));
    EXPECT_FALSE(grid().panel()->isVisible());  // blocked
    tapNode(mg().sceneNode->getChildByName("dummy"));
    ASSERT_TRUE(grid().panel()->isVisible());
    choose(F::EyeLashes, 2);  // a second flight, on its own selector
    EXPECT_TRUE(level->selector(F::EyeLashes)->isVisible());
    // The taps since the blush was chosen have already used part of its flight, so this wait
    // carries it past the landing.
    advance(0.45);  // the blush lands first
    EXPECT_EQ(pictureOf(level->faceNode(F::Blush)), "makeUp/blushOn/3.png");
    EXPECT_TRUE(level->faceNode(F::Blush)->isVisible());
    EXPECT_FALSE(level->isApplying());
    tapNode(categoryButton(F::Lipstick));
    EXPECT_TRUE(grid().panel()->isVisible());
    advance(0.2);
    EXPECT_EQ(pictureOf(level->faceNode(F::EyeLashes)), "makeUp/eyeLashes/2.png");
    EXPECT_EQ(effectCount("sounds/makeup/speaking/3.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/makeup/speaking/2.mp3"), 1);
}

TEST_F(MakeUpTest, AnEyeShadowGoesOnAtOnceAndSwitchesTheCameraOn) {
    waitForCategories();
    // Both start off, so the later checks show that the choice itself switched them on.
    EXPECT_FALSE(level->faceNode(F::EyeShadow)->isVisible());
    EXPECT_FALSE(mg().cameraLive);
    openAt(F::EyeShadow, 1);
    choose(F::EyeShadow, 7);
    // No time is played after the choice: a flight like the lipstick's would not have reached the
    // face yet.
    EXPECT_TRUE(level->faceNode(F::EyeShadow)->isVisible());
    EXPECT_EQ(pictureOf(level->faceNode(F::EyeShadow)), "makeUp/eyeShadow/7.png");
    EXPECT_FALSE(grid().panel()->isVisible());
    EXPECT_TRUE(mg().cameraLive);
    for (const char* voice : {"dress-up/speaking/1.mp3", "sounds/makeup/selection.mp3", "sounds/makeup/speaking/1.mp3"})
        EXPECT_EQ(effectCount(voice), 1) << voice;
}

TEST_F(MakeUpTest, TheIntroBringsTheGirlUpAndStartsHerIdleAndTheChatter) {
    // Gives the time of the intro voice, or -1 while it has not played, so a negative result means
    // "not yet".
    const auto voice = [&] {
        for (const auto& e : events("effect"))
            if (e["file"] == "sounds/makeup/speaking/start.mp3") return e["t"].get<double>();
        return -1.0;
    };
    advanceTo(2.9);
    EXPECT_LT(voice(), 0.0);
    advanceTo(3.1);
    EXPECT_NEAR(voice(), 3.0, 1.0 / 30);
    advanceTo(3.6);
    EXPECT_EQ(level->girl()->position(), Vec2(474, 50));
    advanceTo(20.0);
    int chatter = 0;
    for (const auto& e : events("effect")) {
        const std::string f = e["file"];
        // Counts the chatter only: the start line and whatever plays at time 0 are left out, and
        // the intro voice lies under another path.
        if (f.starts_with("dress-up/speaking/") && f != "dress-up/speaking/start.mp3" && e["t"].get<double>() > 0)
            ++chatter;
    }
    EXPECT_EQ(chatter, 2);  // at 3 s and 16 s, from a chatter index 0 to 3
    EXPECT_GE(level->chatterIndex(), 0);
    EXPECT_LE(level->chatterIndex(), 3);
}

TEST_F(MakeUpTest, TheEyesFollowTheFingerAboutThreePoints) {
    // By now the intro has brought the girl to her place, so the rest point read next should hold.
    advanceTo(4.0);
    const Vec2 rest = mg().lensRest();
    touchDown({950, 630});
    const Vec2 moved = mg().lens()->position();
    EXPECT_GT(moved.x, rest.x);
    EXPECT_GT(moved.y, rest.y);
    // About 3 points on each axis make a distance of about 4.2, which leaves some room below 6.
    EXPECT_LT(moved.distance(rest), 6.f);
    touchUp({950, 630});
    EXPECT_EQ(mg().lens()->position(), rest);
}
