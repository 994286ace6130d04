// The news level: the rings in turn, the keys in the order 4, 1, 9, 6, packing the bag by
// dragging, and the end of the level after the seventh item.
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/GamePlaySceneNews.h"
#include "settings/SettingsKeys.h"

using namespace engine;

class NewsTest : public LevelFixture<GamePlaySceneNews> {
protected:
    void tapNode(const Node* node) { tap(centreOf(node)); }
    int effectCount(const std::string& file) const {
        int n = 0;
        for (const auto& e : events("effect")) n += e["file"] == file;
        return n;
    }

    // Each act's ring is live from the end of the act before, by the level's data: ring 1 after
    // the intro and the bar's entrance, ring 2 after the TV's popup, the first key once the phone
    // is in, ring 3 after the call, the items' idle once the bag is open. Each wait is played a
    // few frames past its end.
    const GamePlaySceneNews::Tuning& t() const { return level->tuning(); }
    void toRing1() { advanceTo(mg().values().introAfter + t().barEntersFor + 0.1); }
    void toRing2() {
        toRing1();
        tapNode(level->ring(1));
        advance(t().tvPopupAfter + t().speechPopupStays + 0.13);
    }
    void toKeys() {
        toRing2();
        tapNode(level->ring(2));
        advance(t().phoneComesAfter + t().firstKeyAfter + 0.1);
    }
    void toRing3() {
        toKeys();
        for (int k = 0; k < 4; ++k) tapNode(level->key(k));
        advance(t().ringsFor + t().slidesAfter + t().slideTakes + t().bubbleAfter + t().speechPopupStays +
                t().leaveTakes + t().ringThreeAfter + 0.13);
    }
    void toBag() {
        toRing3();
        tapNode(level->ring(3));
        advance(t().bagOpensFor + 0.13);
    }
    // Down on item i, moves toward `to` in a few steps; no release.
    void dragItem(int i, Vec2 to) {
        const Vec2 from = centreOf(level->item(i));
        touchDown(from);
        for (int s = 1; s <= 6; ++s) touchMove(from + (to - from) * (s / 6.f));
    }
    // The hand bobs by 5 points about the place it was put at (the bob adds its offset to it).
    void expectHandAt(Vec2 at) {
        EXPECT_TRUE(mg().hintHand->isVisible());
        EXPECT_EQ(mg().hintHand->position().x, at.x);
        EXPECT_LE(mg().hintHand->position().y, at.y + 5.01f);
        EXPECT_GE(mg().hintHand->position().y, at.y - 5.01f);
    }
    Vec2 bagCentre() const { return centreOf(level->bagPart()); }

};

TEST_F(NewsTest, RingsTwoAndThreeDoNothingBeforeTheirActs) {
    toRing1();
    EXPECT_TRUE(level->isRingLive(1));
    clearTrace();
    for (int k : {2, 3}) tapNode(level->ring(k));
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);
    EXPECT_FALSE(level->isRingLive(2));
    EXPECT_EQ(level->display()->opacity(), 0);

    tapNode(level->ring(1));
    EXPECT_FALSE(level->isRingLive(1));
    EXPECT_EQ(effectCount("sounds/news/watching-tv.mp3"), 1);
    advance(3.1);
    EXPECT_EQ(level->display()->opacity(), 255);
    // The popup after 4 s cuts the TV sound; ring 2 answers 5.17 s after that.
    tapNode(level->ring(2));
    tapNode(level->ring(3));
    EXPECT_FALSE(level->isRingLive(2));
    EXPECT_EQ(effectCount("sounds/news/phone-dialing.mp3"), 0);
    advance(6.1);
    EXPECT_EQ(events("stopEffects").size(), 1u);
    EXPECT_TRUE(level->isRingLive(2));
    EXPECT_FALSE(level->isRingLive(3));
    tapNode(level->ring(3));
    EXPECT_FALSE(level->isRingLive(3));
    EXPECT_FALSE(level->items().isLive(0));
}

TEST_F(NewsTest, TheKeysAnswerOnlyInTheOrderFourOneNineSix) {
    toKeys();
    ASSERT_TRUE(level->isKeyLive(0));
    expectHandAt(t().handOnFirstKey);
    clearTrace();
    // Out of turn: "one", "nine" and "six" before "four".
    for (int k : {1, 2, 3}) tapNode(level->key(k));
    EXPECT_EQ(effectCount(t().keySound), 0);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(level->digit(k)->isVisible()) << k;

    for (int k = 0; k < 3; ++k) {
        tapNode(level->key(k));
        tapNode(level->key(k));  // a second tap on the same key does nothing
        EXPECT_TRUE(level->digit(k)->isVisible()) << k;
        EXPECT_FALSE(level->digit(k + 1)->isVisible()) << k;
        expectHandAt(t().handOnNextKey[k]);
        if (k + 2 < 4) {
            tapNode(level->key(k + 2));  // skipping one does nothing
            EXPECT_FALSE(level->digit(k + 2)->isVisible()) << k;
        }
    }
    tapNode(level->key(3));
    EXPECT_EQ(effectCount(t().keySound), 4);
    EXPECT_TRUE(level->digit(3)->isVisible());
    EXPECT_FALSE(mg().hintHand->isVisible());
    EXPECT_EQ(effectCount(t().ringing), 1);
    // The call: the bubble with the caller's words, then ring 3.
    advance(4.3);
    auto* text = dynamic_cast<Sprite*>(mg().sceneNode->findPath("popUp/popBg/text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pictureName(), t().bubblePicture);
    EXPECT_EQ(effectCount(t().callVoice), 1);
    EXPECT_FALSE(level->isRingLive(3));
    advance(6.1);
    EXPECT_TRUE(level->isRingLive(3));
}

TEST_F(NewsTest, OnlyTheItemUnderTheFingerWhenTheTouchBeginsFollowsIt) {
    toBag();
    const Vec2 glassesHome = level->item(0)->position();
    // A touch that begins on the wall and passes over the glasses takes nothing along.
    touchDown({560, 600});
    touchMove(centreOf(level->item(0)));
    touchMove({500, 300});
    EXPECT_EQ(level->item(0)->position(), glassesHome);
    EXPECT_FALSE(level->items().anyDragging());
    touchUp({500, 300});

    clearTrace();
    dragItem(1, {500, 300});
    EXPECT_TRUE(level->items().isDragging(1));
    EXPECT_EQ(level->item(1)->position(), Vec2(500, 300));
    EXPECT_EQ(level->item(0)->position(), glassesHome);
    EXPECT_FALSE(level->items().isDragging(0));
    expectHandAt(t().handOnBag);
    EXPECT_FALSE(mg().sparkleTrail->isActive());  // a dragged item stops the trail
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);
}

TEST_F(NewsTest, ReleasedOutsideTheBagAnItemGoesHomeAndEveryEffectStops) {
    toBag();
    dragItem(4, {400, 250});
    clearTrace();
    touchUp({400, 250});
    EXPECT_EQ(events("stopEffects").size(), 1u);
    EXPECT_EQ(level->item(4)->position(), t().items[4].shelf);
    EXPECT_FALSE(mg().hintHand->isVisible());
    EXPECT_TRUE(level->items().isLive(4));
    EXPECT_EQ(level->packedCount(), 0);
    // It can be taken again and packed.
    dragItem(4, bagCentre());
    EXPECT_EQ(level->packedCount(), 1);
}

TEST_F(NewsTest, AnItemInTheBagCannotBeTakenAgain) {
    toBag();
    dragItem(0, bagCentre());
    EXPECT_EQ(level->packedCount(), 1);
    EXPECT_FALSE(mg().hintHand->isVisible());
    EXPECT_FALSE(level->items().isLive(0));
    clearTrace();
    touchUp(bagCentre());
    EXPECT_TRUE(events("stopEffects").empty());  // nothing was dragging any more
    advance(1.5);
    EXPECT_EQ(level->item(0)->position(), Vec2(715, 102));
    EXPECT_EQ(level->item(0)->localZOrder(), 1);
    EXPECT_EQ(effectCount("sounds/news/speaking/while-packing-items1.mp3"), 1);
    clearTrace();
    touchDown(centreOf(level->item(0)));
    touchMove({400, 400});
    EXPECT_EQ(level->item(0)->position(), Vec2(715, 102));
    touchUp({400, 400});
    EXPECT_EQ(level->packedCount(), 1);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);
}

TEST_F(NewsTest, AfterTheSeventhItemTheNextTouchEndCompletesTheLevel) {
    toBag();
    for (int i = 0; i < 7; ++i) {
        dragItem(i, bagCentre());
        if (i < 6) {
            touchUp(bagCentre());
            EXPECT_FALSE(level->isLevelDone()) << i;
        }
    }
    EXPECT_EQ(level->packedCount(), 7);
    EXPECT_FALSE(level->isLevelDone());
    EXPECT_EQ(level->getChildByName("LevelUp"), nullptr);
    touchUp(bagCentre());
    const double released = now();
    EXPECT_TRUE(level->isLevelDone());
    ASSERT_NE(level->getChildByName("LevelUp"), nullptr);

    // From now on touches are not claimed: no sparkle, home and next do not answer.
    advance(0.1);
    clearTrace();
    for (Node* button : {mg().homeBtn, mg().nextBtn}) {
        touchDown(centreOf(button));
        EXPECT_FALSE(mg().sparkleTrail->isActive());
        touchUp(centreOf(button));
    }
    EXPECT_FALSE(mg().isLeaving());
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);

    advance(t().bagClosesAfter + t().itemsHideAfter);
    EXPECT_TRUE(level->closeBag()->isVisible());
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(level->item(i)->isVisible()) << i;
    // The popup the frame's popupDelay after the completing release.
    const float delay = mg().values().popupDelay;
    advanceTo(released + delay - 0.1);
    EXPECT_EQ(effectCount("sounds/congratulation.mp3"), 0);
    advanceTo(released + delay + 0.1);
    EXPECT_EQ(effectCount("sounds/congratulation.mp3"), 1);
    EXPECT_EQ(mg().homeBtn->scale(), 0.f);
    EXPECT_EQ(mg().nextBtn->scale(), 0.f);
}

TEST_F(NewsTest, ThePurseAndTheLotionSaySomethingMoreTwoSecondsLater) {
    toBag();
    for (int i : {4, 6}) {
        dragItem(i, bagCentre());
        touchUp(bagCentre());
    }
    advance(1.5);
    EXPECT_EQ(effectCount("sounds/expressions/aPerfect.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/expressions/fab.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/expressions/lala.mp3"), 0);
    advance(0.6);
    EXPECT_EQ(effectCount("sounds/expressions/lala.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/expressions/socool.mp3"), 1);
}
