// The hair-colour level: the book's pause after each turn, the three flowers in any order with
// the mixing that refuses touches, the two stylings undoing each other, the band menu's pages,
// and the camera that answers only after the dye and then for every tap.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/GamePlaySceneHairColor.h"
#include "settings/SettingsKeys.h"

using namespace engine;

// Plays the level by tapping named nodes with fixed waits between them, then reads its readiness
// flags, the state of its nodes and the traced effect, bridge and capture events. The helpers
// build on each other: playToFlowers runs through book, scissor, shower, comb and bowl, and
// playToDyed adds the three flowers and the brush. Each wait has to outlast the step before it,
// because a tap that comes too early is ignored and the chain stops there. The count of click
// sounds tells an accepted tap from a refused one.
class HairColorTest : public LevelFixture<GamePlaySceneHairColor> {
protected:
    Node* n(std::string_view name) { return level->node(name); }
    void tapNode(std::string_view name) { tap(centreOf(n(name))); }
    int effectCount(const std::string& file) const {
        int count = 0;
        for (const auto& e : events("effect")) count += e["file"] == file;
        return count;
    }
    // The message text is searched, not parsed, so the name counts wherever it stands in an
    // outgoing message.
    int savePhotos() const {
        int count = 0;
        for (const auto& e : events("bridge"))
            count += e["dir"] == "out" && e["json"].get<std::string>().find("savePhoto") != std::string::npos;
        return count;
    }
    bool visible(std::string_view name) { return n(name)->isVisible(); }

    // The fixed chain up to the flowers standing ready on the sill.
    void playToFlowers() {
        tapNode("bookBtn");
        advance(0.7);
        for (int page = 0; page < 4; ++page) {
            tapNode("book");
            // The first three turns lead to another page, which is ready after about 1.5 s; the
            // fourth leads on to the scissor and needs the longer wait.
            advance(page < 3 ? 1.6 : 2.6);
        }
        tapNode("scissor");
        advance(6.3);
        tapNode("showerBtn");
        advance(5.0);
        tapNode("comb");
        advance(7.6);
        tapNode("bowl");
        advance(1.2);
    }
    void playToDyed() {
        playToFlowers();
        for (const char* f : {"flower1", "flower2", "flower3"}) tapNode(f);
        // The mixing ends about 2.5 s after the third flower, and the brush does not answer before
        // that.
        advance(2.6);
        tapNode("brush");
        advance(6.0);
    }
    void waitForCaptures(size_t count) {
        // Frames alone could outrun the thread that writes the capture, so each round also sleeps
        // a millisecond. 3000 rounds give it at least three real seconds before the wait gives up.
        for (int i = 0; i < 3000 && events("capture").size() < count; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 3; ++i) frame();
        // An exact count, so a capture too many fails as well as one too few.
        ASSERT_EQ(events("capture").size(), count);
    }

};

TEST_F(HairColorTest, TheBookDoesNotAnswerDuringTheSecondAndAHalfAfterATurn) {
    tapNode("bookBtn");
    advance(0.7);
    ASSERT_TRUE(level->isPageReady(0));
    EXPECT_EQ(n("book")->position(), Vec2(138, 59));
    EXPECT_TRUE(level->frame().hintHand->isVisible());
    tapNode("book");
    EXPECT_FALSE(level->frame().hintHand->isVisible());
    advance(1.3);
    tapNode("book");  // too early: nothing
    // The two clicks are the book button and the first turn; the early tap adds none.
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 2);
    EXPECT_FALSE(level->isPageReady(1));
    advance(0.2);
    EXPECT_TRUE(level->isPageReady(1));
    EXPECT_EQ(effectCount("sounds/hair-wash/apply-hair-style.mp3"), 1);
    EXPECT_TRUE(level->frame().hintHand->isVisible());
}

// The parameter lists flower numbers in the order they are tapped: {3, 1, 2} taps flower3, then
// flower1, then flower2.
class HairColorFlowerOrder : public HairColorTest, public ::testing::WithParamInterface<std::array<int, 3>> {};

TEST_P(HairColorFlowerOrder, TheThirdFlowerMixesAtOnceAndEveryTouchWaitsForTheBrush) {
    playToFlowers();
    const auto order = GetParam();
    tapNode("flower" + std::to_string(order[0]));
    tapNode("flower" + std::to_string(order[1]));
    EXPECT_FALSE(level->isTouchBusy());
    // Taken before the third tap, so the times below count from the touch that starts the mixing.
    const double dropped = now();
    tapNode("flower" + std::to_string(order[2]));
    EXPECT_TRUE(level->isTouchBusy());  // the same touch
    EXPECT_EQ(level->flowerCount(), 3);

    advance(1.0);
    // Read after the third flower, so its own click is already in the number the refused taps are
    // compared with.
    const int clicks = effectCount("sounds/selection.mp3");
    tap(centreOf(n("home")));  // refused: no click, no leaving
    tapNode("brush");
    EXPECT_EQ(effectCount("sounds/selection.mp3"), clicks);
    // The latest scene event still names this level, so the tap on "home" started no other scene.
    EXPECT_TRUE(events("scene").back()["name"] == "GamePlaySceneHairColor");

    while (now() < dropped + 2.45) frame();
    // Still busy at 2.45 s and free 0.1 s later, which pins the end of the mixing to about 2.5 s.
    EXPECT_TRUE(level->isTouchBusy());
    EXPECT_FALSE(level->isBrushReady());
    advance(0.1);
    EXPECT_FALSE(level->isTouchBusy());
    EXPECT_TRUE(level->isBrushReady());
    // The counter goes from 3 to -1 when the mixing ends, not back to 0.
    EXPECT_EQ(level->flowerCount(), -1);
    EXPECT_EQ(n("bowl2")->position(), Vec2(78, 395));
    EXPECT_FALSE(visible("flower1"));
}

// Across the three orders each flower comes first once, second once and last once, so each of them
// gets to start the mixing.
INSTANTIATE_TEST_SUITE_P(AnyOrder, HairColorFlowerOrder,
                         ::testing::Values(std::array{1, 2, 3}, std::array{3, 1, 2}, std::array{2, 3, 1}));

TEST_F(HairColorTest, TheDyeFadesTheNewColourInAndOnlyTheStraightenerAnswersFirst) {
    playToDyed();
    for (const char* piece : {"colorHair", "colorHair1", "colorHair2"}) EXPECT_EQ(n(piece)->opacity(), 255) << piece;
    EXPECT_EQ(n("hair")->opacity(), 0);
    EXPECT_TRUE(level->isStraightenerReady());
    // The curler and the hair band stay dead until the first straightening is over.
    EXPECT_FALSE(level->isCurlerReady());
    EXPECT_FALSE(level->isHairBandReady());
    EXPECT_TRUE(level->frame().cameraLive);
}

TEST_F(HairColorTest, StraighteningAndCurlingUndoEachOtherAndEachEndsWithTheThreeToolsLive) {
    playToDyed();
    // With straight true the two straight pieces must show and the six others be hidden, with
    // false the reverse; the three tools must be live either way.
    const auto expectStyle = [&](bool straight) {
        for (const char* piece : {"straightHairL", "straightHairR"}) EXPECT_EQ(visible(piece), straight) << piece;
        for (const char* piece : {"colorHair1", "colorHair2", "hair1", "hair2", "hair3", "hair4"})
            EXPECT_EQ(visible(piece), !straight) << piece;
        EXPECT_TRUE(level->isStraightenerReady());
        EXPECT_TRUE(level->isCurlerReady());
        EXPECT_TRUE(level->isHairBandReady());
    };
    tapNode("straightnerDummy");
    EXPECT_FALSE(level->isStraightenerReady());
    advance(1.7);
    EXPECT_TRUE(visible("straightHairL"));
    EXPECT_FALSE(visible("straightHairR"));  // one side at a time
    EXPECT_FALSE(level->isCurlerReady());
    // 1.7 s + 2.6 s make the 4.3 s of a whole straightening, the wait used in one piece further
    // down.
    advance(2.6);
    expectStyle(true);
    tapNode("curlerDummy");
    advance(5.3);
    expectStyle(false);
    // Straightening once more after the curls shows that the undoing works in both directions, not
    // just the first time round.
    tapNode("straightnerDummy");
    advance(4.3);
    expectStyle(true);
    EXPECT_EQ(effectCount("sounds/hair-wash/speaking/when-traight-hairs.mp3"), 2);
    EXPECT_EQ(effectCount("sounds/hair-wash/speaking/when-rol-hairs.mp3"), 1);
}

TEST_F(HairColorTest, TheBandTappedOnEitherPageIsTheBandWorn) {
    playToDyed();
    // Needed first, since the hair band does not answer straight after the dye.
    tapNode("straightnerDummy");
    advance(4.3);
    tapNode("hairBand");
    EXPECT_TRUE(visible("grid"));
    EXPECT_TRUE(visible("smallHairBand1"));
    EXPECT_FALSE(visible("smallHairBand4"));
    EXPECT_FALSE(level->isCurlerReady());  // the tools wait for a band
    tapNode("nextBtn");
    EXPECT_TRUE(visible("smallHairBand4"));
    EXPECT_FALSE(visible("smallHairBand1"));
    tapNode("smallHairBand4");  // where band 1 stands on the first page
    auto* worn = dynamic_cast<Sprite*>(level->frame().sceneNode->findPath("face/hairBone/hairBand"));
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->isVisible());
    EXPECT_EQ(worn->pictureName(), "hairColor/HairBands/4.png");
    EXPECT_FALSE(visible("grid"));
    EXPECT_EQ(effectCount("sounds/expressions/mperfect.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/expressions/aPerfect.mp3"), 0);
    EXPECT_TRUE(level->isCurlerReady());
    tapNode("hairBand");
    // The menu was last left on its second page; this tap gets band 2 only if it opens on the
    // first page again.
    tapNode("smallHairBand2");
    EXPECT_EQ(worn->pictureName(), "hairColor/HairBands/2.png");
}

TEST_F(HairColorTest, TheCameraAnswersOnlyAfterTheDyeAndThenForEveryTap) {
    tapNode("capture");
    advance(0.5);
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 0);
    playToDyed();
    tapNode("capture");
    // The first capture is awaited before the camera is tapped again, so the two never overlap.
    waitForCaptures(1);
    tapNode("capture");
    waitForCaptures(2);
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 2);
    EXPECT_EQ(savePhotos(), 2);
    EXPECT_TRUE(level->frame().cameraLive);
}

TEST_F(HairColorTest, AFailedCaptureSendsNothing) {
    // The callback is called directly, with an empty path both times, so only the success flag can
    // decide whether "savePhoto" goes out.
    level->onScreenShot(false, "");
    EXPECT_EQ(savePhotos(), 0);
    level->onScreenShot(true, "");
    EXPECT_EQ(savePhotos(), 1);
}
