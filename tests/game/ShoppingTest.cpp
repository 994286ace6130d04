// Shopping with a friend: the four things in turn, the twelve accessories dragged into the
// trolley one at a time (taken only in turn, sent home when released elsewhere, dropped on the
// first move over the trolley), the points a held accessory takes in the scrolled third shop,
// and the popup after the last.
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/GamePlaySceneShopping.h"

using namespace engine;
using S = GamePlaySceneShopping;

class ShoppingTest : public LevelFixture<S> {
protected:
    // The first scene's entering transition finishes on its first frame.
    void SetUp() override {
        LevelFixture::SetUp();
        t0 = now();
    }

    int effectCount(const std::string& file) const {
        int count = 0;
        for (const auto& e : events("effect")) count += e["file"] == file;
        return count;
    }
    Node* bgChild(std::string_view name) { return level->background()->getChildByName(name); }
    Vec2 trolleyOf(int i) { return centreOf(bgChild(i < 8 ? "traliPart" : "trali")); }
    // The flags the level keeps for its one-at-a-time rule, checked frame by frame.
    void expectOneAtATime() {
        int things = 0, accessories = 0;
        for (int n = 0; n < S::kThings; ++n) things += level->itemReady(n);
        for (int i = 0; i < S::kAccessories; ++i) accessories += level->accessoryReady(i);
        EXPECT_LE(things, 1) << now();
        EXPECT_LE(accessories, 1) << now();
    }
    void play(double seconds) {
        const double until = now() + seconds;
        while (now() < until - 1e-9) {
            frame();
            expectOneAtATime();
        }
    }

    // When the intro ends after the transition: the frame's wait and the level's two, from its data.
    double introEnds() {
        return mg().values().introAfter + mg().data().number("intro.streetSlidesFor", 0.f) +
               mg().data().number("intro.popupAfter", 0.f);
    }
    // The intro and the four things, up to the ring standing ready.
    void playToAccessories() {
        advanceTo(t0 + introEnds() + 0.05);
        for (int n = 0; n < S::kThings; ++n) {
            ASSERT_TRUE(level->itemReady(n)) << n;
            tap(centreOf(level->thing(n)));
            play(n < 2 ? 2.3 : n == 2 ? 4.3 : 13.1);
        }
        ASSERT_TRUE(level->accessoryReady(0));
    }
    // Accessory i from its place into the trolley, the finger lifted after the drop.
    void dropInto(int i) {
        const Vec2 from = centreOf(level->accessory(i));
        const Vec2 to = trolleyOf(i);
        touchDown(from);
        for (int k = 1; k <= 6; ++k) touchMove(from + (to - from) * (k / 6.f));
        touchUp(to);
    }
    // Drops accessories first .. last-1, each once the one before has made it ready.
    void dropUpTo(int last, int first = 0) {
        for (int i = first; i < last; ++i) {
            ASSERT_TRUE(level->accessoryReady(i)) << i;
            dropInto(i);
            play(i == 7 ? 4.9 : 2.9);
        }
    }

    double t0 = 0;
};

TEST_F(ShoppingTest, ThingsAnswerOnlyInTurnAndTheFriendThinksOfTheNext) {
    advanceTo(t0 + introEnds() - 0.1);
    EXPECT_FALSE(level->itemReady(0));
    advanceTo(t0 + introEnds() + 0.05);
    ASSERT_TRUE(level->itemReady(0));
    tap(centreOf(level->thing(1)));  // the purse before the necklace
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);
    EXPECT_TRUE(level->itemReady(0));

    Node* ball = level->findDescendant("ball");
    tap(centreOf(level->thing(0)));
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);
    EXPECT_FALSE(level->itemReady(0));
    EXPECT_FALSE(ball->isVisible());
    tap(centreOf(level->thing(0)));  // once only
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);
    play(2.3);
    EXPECT_TRUE(level->itemReady(1));
    EXPECT_EQ(dynamic_cast<Sprite*>(ball)->pictureName(), "Shopping/item2.png");
    EXPECT_EQ(effectCount("sounds/completion.mp3"), 1);
}

TEST_F(ShoppingTest, AnAccessoryIsTakenOnlyInTurn) {
    playToAccessories();
    touchDown(centreOf(level->accessory(1)));  // the crown while the ring is the one to take
    EXPECT_FALSE(level->accessoryHeld(1));
    touchUp(centreOf(level->accessory(1)));
    touchDown(centreOf(level->accessory(0)));
    EXPECT_TRUE(level->accessoryHeld(0));
    EXPECT_TRUE(level->frame().hintHand->isVisible());
    EXPECT_EQ(level->frame().hintHand->position().x, 810);
    EXPECT_NEAR(level->frame().hintHand->position().y, 297, 5);  // it bobs
    EXPECT_EQ(level->accessory(0)->localZOrder(), 4);
    touchUp(centreOf(level->accessory(0)));
}

TEST_F(ShoppingTest, ReleasedAwayFromTheTrolleyItGoesHomeAndCanBeTakenAgainAtOnce) {
    playToAccessories();
    Node* ring = level->accessory(0);
    auto* spark = dynamic_cast<ParticleSystem*>(bgChild("spark"));
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->isActive());
    touchDown(centreOf(ring));
    EXPECT_FALSE(spark->isActive());
    touchMove({520, 520});
    EXPECT_EQ(ring->position(), Vec2(520, 520));  // shop 1: the layer's point as it is
    clearTrace();
    touchUp({520, 520});
    EXPECT_EQ(events("stopEffects").size(), 1u);
    EXPECT_FALSE(level->accessoryHeld(0));
    EXPECT_TRUE(level->accessoryReady(0));
    EXPECT_EQ(ring->position(), Vec2(307, 451));
    EXPECT_FALSE(level->frame().hintHand->isVisible());
    EXPECT_TRUE(spark->isActive());
    touchDown(centreOf(ring));
    EXPECT_TRUE(level->accessoryHeld(0));
}

TEST_F(ShoppingTest, ItDropsOnTheFirstMoveOverTheTrolleyAndTheReleaseChangesNothing) {
    playToAccessories();
    Node* ring = level->accessory(0);
    touchDown(centreOf(ring));
    touchMove(trolleyOf(0));
    EXPECT_FALSE(level->accessoryHeld(0));
    EXPECT_FALSE(level->accessoryReady(0));
    EXPECT_FALSE(level->frame().hintHand->isVisible());
    clearTrace();
    touchMove({100, 100});  // the finger goes on: the ring does not follow
    touchUp({100, 100});
    EXPECT_TRUE(events("stopEffects").empty());
    EXPECT_NE(ring->position(), Vec2(307, 451));
    EXPECT_NE(ring->position(), Vec2(100, 100));
    play(1.45);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_EQ(ring->position(), Vec2(765, 186));
    EXPECT_EQ(effectCount("sounds/shopping-scene/speaking/1.mp3"), 1);
    EXPECT_EQ(dynamic_cast<Sprite*>(level->findDescendant("item"))->pictureName(), "Shopping/3/2.png");
}

// The next accessory is ready 1.33 s after a drop's final move (the moves take 1.4 s), or 3.33 s
// after the bottle's, which first scrolls the street to the third shop.
TEST_F(ShoppingTest, TheNextAccessoryIsReadyAfterTheDropAndLongerAfterTheBottle) {
    playToAccessories();
    for (int i : {0, 7}) {
        if (i == 7) dropUpTo(7, 1);
        const double wait = i == 7 ? 1.4 + 3.33 : 1.4 + 1.33;
        touchDown(centreOf(level->accessory(i)));
        touchMove(trolleyOf(i));
        const double dropped = now();
        touchUp(trolleyOf(i));
        // Actions run from the frame that starts them, so the chain ends a frame early at most.
        play(dropped + wait - 0.07 - now());
        EXPECT_FALSE(level->accessoryReady(i + 1)) << i;
        play(0.1);
        EXPECT_TRUE(level->accessoryReady(i + 1)) << i;
        if (i == 0) {
            // Before the girl's idle comes back at 2.8 s the ring's successor can be taken.
            touchDown(centreOf(level->accessory(1)));
            EXPECT_TRUE(level->accessoryHeld(1));
            touchUp(centreOf(level->accessory(1)));
            play(3.0);
        }
    }
}

TEST_F(ShoppingTest, InTheThirdShopAHeldAccessoryTakesThePointInTheStreetsSpace) {
    playToAccessories();
    dropUpTo(8);
    Node* street = level->background();
    ASSERT_EQ(street->position(), Vec2(-560, 0));
    Node* shoes = level->accessory(8);
    const Rect box = level->boxOf(shoes);
    EXPECT_EQ(box.origin, shoes->boundingBox().origin + street->position());
    touchDown(centreOf(shoes));
    ASSERT_TRUE(level->accessoryHeld(8));
    touchMove({500, 560});
    EXPECT_EQ(shoes->position(), Vec2(1060, 560));
    touchUp({500, 560});
    EXPECT_EQ(shoes->position(), Vec2(1181, 468));
}

TEST_F(ShoppingTest, TwelveAccessoriesOneAtATimeAndThePopupTwoSecondsAfterTheBag) {
    playToAccessories();
    dropUpTo(11);
    ASSERT_TRUE(level->accessoryReady(11));
    EXPECT_EQ(level->accessory(7)->localZOrder(), 1);
    touchDown(centreOf(level->accessory(11)));
    touchMove(trolleyOf(11));
    const double dropped = now();
    ASSERT_NE(level->findDescendant("LevelUp"), nullptr);
    EXPECT_FALSE(level->findDescendant("popUpThink")->isVisible());
    touchUp(trolleyOf(11));
    play(1.9);
    EXPECT_EQ(effectCount("sounds/congratulation.mp3"), 0);
    EXPECT_FALSE(level->accessory(11)->isVisible());
    play(dropped + 2.05 - now());
    EXPECT_EQ(effectCount("sounds/congratulation.mp3"), 1);
    EXPECT_EQ(level->frame().nextBtn->scale(), 0.f);
    for (int i = 0; i < S::kAccessories; ++i) {
        EXPECT_FALSE(level->accessoryReady(i)) << i;
        EXPECT_FALSE(level->accessory(i)->isVisible()) << i;
    }
    EXPECT_EQ(effectCount("sounds/shopping-scene/put-item-in-basket.mp3"), 12);
}
