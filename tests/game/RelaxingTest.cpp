// The relaxing level: the rubbing tasks counted step by step, the soap's words on the first drag
// only, a towel released off the back, the sponge's cue, the massage spreading the oil, and the
// hot stones in their order to the popup.
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/GamePlaySceneRelaxing.h"
#include "settings/SettingsKeys.h"

using namespace engine;
using R = GamePlaySceneRelaxing;

// Plays the level by touch alone and reads the result from layer opacities, node positions, the
// live task and the traced sounds. Tasks unlock one another in a fixed order, so the helpers build
// on each other: toBrush(), toSponge() and toStones() each play from the level's start, and a test
// calls just one of them, once.
class RelaxingTest : public LevelFixture<R> {
protected:
    Node* child(const char* name) { return mg().sceneNode->getChildByName(name); }
    int opacityOf(const char* name) { return child(name)->opacity(); }
    void tapNode(const char* name) { tap(centreOf(child(name))); }
    // Counts since the last clearTrace(), not since the level began.
    int effectCount(const std::string& file) const {
        int n = 0;
        for (const auto& e : events("effect")) n += e["file"] == file;
        return n;
    }

    // The finger goes down on `start` and makes `moves` moves to and fro over the girl's back.
    void rub(const char* start, int moves) {
        // The finger stays down afterwards, so a test can look at the level in mid-drag, go on
        // with moreRubs(), or end with lift().
        touchDown(centreOf(child(start)));
        moreRubs(moves);
    }
    void moreRubs(int moves) {
        const Vec2 back = centreOf(child("dummy"));
        // Each move is one step, whatever its length. Every call begins at -30, so after an odd
        // number of moves the first new one repeats the last point and still counts.
        for (int i = 0; i < moves; ++i) touchMove(back + Vec2{i % 2 ? 30.f : -30.f, 0.f});
    }
    void lift() { touchUp(centreOf(child("dummy"))); }

    // Each task to its end, in order; a task's steps count from the opacity its layer starts at.
    void soapDone() {
        // The lather starts at opacity 0 and gains 1 a step. Step 250 leaves it at 250 with the
        // task still live; step 251 finishes it and sets 255.
        rub("soap", 251);
        lift();
    }
    void shower() {
        // One button serves both showers; the live task decides which layer the water washes off.
        tapNode("showerBtn");
        advance(5.0);  // 0.19 + 4 + 0.7 s
    }
    void towelDone() {
        // The drops start at 255 and lose 1 a step. Step 205 leaves 50 and the task live; step 206
        // ends it and sets 0.
        rub("towelBtn", 206);
        lift();
    }
    void toBrush() {
        soapDone();
        shower();
        towelDone();
        advance(1.4);  // the brush comes up out of its bowl
    }
    void toSponge() {
        toBrush();
        // The brush counts like the soap, from 0 to its 251st step, but on "greenMask".
        rub("brush", 251);
        lift();
        shower();
        towelDone();
        advance(0.8);
    }
    void toStones() {
        toSponge();
        tapNode("oilSponge");
        advance(3.1);
        // The massage has no tool to pick up: the drag starts on the back itself. The oil fades
        // from 255 as the water drops do, so it also takes 206 steps.
        rub("dummy", 206);
        lift();
    }

};

TEST_F(RelaxingTest, TheSoapFinishesOnIts251stStepAndLiftingKeepsTheLather) {
    ASSERT_TRUE(level->isLive(R::Soap));  // from the start
    rub("soap", 100);
    EXPECT_EQ(opacityOf("soapMask"), 100);
    lift();
    // Lifting sends the soap home but keeps the count, so the next drag goes on from 100 and its
    // 150 steps reach 250.
    EXPECT_EQ(opacityOf("soapMask"), 100);
    EXPECT_FALSE(level->isDragging(R::Soap));
    EXPECT_EQ(child("soap")->position(), Vec2(817, 382));
    EXPECT_TRUE(level->isLive(R::Soap));

    rub("soap", 150);
    EXPECT_EQ(opacityOf("soapMask"), 250);
    EXPECT_TRUE(level->isLive(R::Soap));
    EXPECT_FALSE(level->isLive(R::Shower1));
    // From here on, the trace holds just what the finishing step causes.
    clearTrace();
    moreRubs(1);
    EXPECT_EQ(opacityOf("soapMask"), 255);
    EXPECT_FALSE(level->isLive(R::Soap));
    EXPECT_FALSE(level->isDragging(R::Soap));
    EXPECT_TRUE(level->isLive(R::Shower1));
    EXPECT_FALSE(level->rubSoundOn());
    EXPECT_EQ(events("stopEffects").size(), 1u);
    EXPECT_EQ(effectCount("sounds/completion.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/expressions/yei.mp3"), 1);
    // The finishing step itself sends the soap home while the finger is still down. The moves
    // after it must not pick the soap up again.
    EXPECT_EQ(child("soap")->position(), Vec2(817, 382));
    // More moves and the release change nothing now.
    moreRubs(3);
    lift();
    EXPECT_EQ(child("soap")->position(), Vec2(817, 382));
}

TEST_F(RelaxingTest, MovesOffTheBackOnlyMoveTheTool) {
    touchDown(centreOf(child("soap")));
    for (Vec2 p : {Vec2{800, 560}, Vec2{900, 600}, Vec2{700, 560}}) {
        touchMove(p);
        EXPECT_EQ(child("soap")->position(), p);
    }
    // The soap followed the finger to each point, yet no step was counted: progress, sound and
    // sparkle need the tool over the back.
    EXPECT_EQ(opacityOf("soapMask"), 0);
    EXPECT_FALSE(level->rubSoundOn());
    EXPECT_EQ(effectCount("sounds/spa-scene/shampoo.mp3"), 0);
    EXPECT_FALSE(mg().sparkleTrail->isActive());
}

TEST_F(RelaxingTest, TheSoapSpeaksOnItsFirstDragOnlyAndTheRubSoundStartsOncePerDrag) {
    rub("soap", 20);
    EXPECT_TRUE(level->soapVoiceDone());
    EXPECT_TRUE(level->rubSoundOn());
    auto* lather = dynamic_cast<ParticleSystem*>(child("soapBubble"));
    ASSERT_NE(lather, nullptr);
    EXPECT_TRUE(lather->isActive());
    lift();
    EXPECT_FALSE(level->rubSoundOn());
    EXPECT_FALSE(lather->isActive());
    rub("soap", 20);
    lift();
    // Two drags were made: the voice belongs to the first one alone, while the rub sound starts
    // once in each, however many moves the drag has.
    EXPECT_EQ(effectCount("sounds/back-spa/speaking/soap-use.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/spa-scene/shampoo.mp3"), 2);
    EXPECT_EQ(opacityOf("soapMask"), 40);
}

TEST_F(RelaxingTest, ATowelFinishesOnIts206thStepAndGoesBackHiddenWhenReleasedOffTheBack) {
    soapDone();
    shower();
    ASSERT_TRUE(level->isLive(R::Towel1));
    // The shower does two things at once: it washes the lather to 0 and puts the drops at full
    // opacity for the towel to wipe.
    EXPECT_EQ(opacityOf("waterDrops"), 255);
    EXPECT_EQ(opacityOf("soapMask"), 0);

    // Released off the back: home at (88, 414), hidden, the button back, the task still live.
    touchDown(centreOf(child("towelBtn")));
    // The button and the towel are two nodes that swap visibility: touching the button hides it
    // and shows the towel, and a release swaps them back.
    EXPECT_TRUE(child("towel")->isVisible());
    EXPECT_FALSE(child("towelBtn")->isVisible());
    touchMove({250, 560});
    touchUp({250, 560});
    EXPECT_EQ(child("towel")->position(), Vec2(88, 414));
    EXPECT_FALSE(child("towel")->isVisible());
    EXPECT_TRUE(child("towelBtn")->isVisible());
    EXPECT_TRUE(level->isLive(R::Towel1));
    EXPECT_FALSE(mg().hintHand->isVisible());

    rub("towelBtn", 205);
    // 255 - 205 = 50, so the earlier drag off the back took nothing from the drops.
    EXPECT_EQ(opacityOf("waterDrops"), 50);
    EXPECT_TRUE(level->isLive(R::Towel1));
    moreRubs(1);
    EXPECT_EQ(opacityOf("waterDrops"), 0);
    EXPECT_FALSE(level->isLive(R::Towel1));
    EXPECT_EQ(effectCount("sounds/expressions/exactlyIwanted.mp3"), 1);
    EXPECT_FALSE(child("towel")->isVisible());
    EXPECT_EQ(child("towel")->position(), Vec2(88, 414));
    lift();
    advance(1.4);
    EXPECT_TRUE(level->isLive(R::Brush));
    EXPECT_EQ(child("brush")->position(), Vec2(821, 293));
    EXPECT_EQ(child("brush")->rotation(), 0.f);
}

TEST_F(RelaxingTest, TheBrushBubblesFollowItAndTheSecondShowerWashesTheMaskOff) {
    toBrush();
    ASSERT_TRUE(level->isLive(R::Brush));
    rub("brush", 20);  // within the bubbles' 1 s burst
    ASSERT_TRUE(level->isDragging(R::Brush));
    EXPECT_EQ(opacityOf("greenMask"), 20);
    EXPECT_TRUE(level->bubbles()->isActive());
    EXPECT_EQ(level->bubbles()->position(), child("brush")->position());
    // 20 + 231 makes the 251 steps that finish the brush.
    moreRubs(231);
    EXPECT_EQ(opacityOf("greenMask"), 255);
    // Finishing the task stops the bubbles while the finger is still down.
    EXPECT_FALSE(level->bubbles()->isActive());
    EXPECT_TRUE(level->isLive(R::Shower2));
    lift();
    shower();
    EXPECT_EQ(opacityOf("greenMask"), 0);
    EXPECT_EQ(opacityOf("waterDrops"), 255);
    EXPECT_TRUE(level->isLive(R::Towel2));
    EXPECT_EQ(effectCount("sounds/expressions/lala.mp3"), 1);
}

TEST_F(RelaxingTest, AfterTheSecondTowelTheSpongePulsesAndItsOilIsSpreadByTheMassage) {
    toSponge();
    ASSERT_TRUE(level->isLive(R::Sponge));
    // The sponge's cue plays: its picture moves.
    Node* sponge = child("oilSponge")->getChildByName("spongePic");
    const Vec2 before = sponge->position();
    advance(0.5);
    EXPECT_NE(sponge->position(), before);

    tapNode("oilSponge");
    EXPECT_FALSE(level->isLive(R::Sponge));
    EXPECT_EQ(effectCount("sounds/back-spa/speaking/oil-rub.mp3"), 1);
    advance(3.1);
    ASSERT_TRUE(level->isLive(R::Massage));
    EXPECT_TRUE(child("handIndication")->isVisible());
    EXPECT_EQ(opacityOf("oilDrop"), 255);

    // A release off the back puts the hand back where it waits, visible.
    rub("dummy", 10);
    EXPECT_EQ(opacityOf("oilDrop"), 245);
    // The oil spreads as it fades, growing by 0.007 a step: 1 + 10 x 0.007 = 1.07.
    EXPECT_NEAR(child("oilDrop")->scaleX(), 1.07f, 1e-4f);
    touchMove({700, 560});
    lift();
    EXPECT_EQ(child("handIndication")->position(), Vec2(444, 116));
    EXPECT_TRUE(child("handIndication")->isVisible());

    // With the 10 steps before, this makes 206. The count is kept over a release here too.
    rub("dummy", 196);
    EXPECT_EQ(opacityOf("oilDrop"), 0);
    // Growth covers 205 steps, not 206, because the finishing step clears the oil without scaling
    // it: 1 + 205 x 0.007 = 2.435. The tolerance is wider than above since rounding adds up over
    // so many float additions.
    EXPECT_NEAR(child("oilDrop")->scaleX(), 1.f + 0.007f * 205, 1e-3f);
    EXPECT_FALSE(child("handIndication")->isVisible());
    EXPECT_TRUE(level->isLive(R::Rock1));
    EXPECT_EQ(effectCount("sounds/expressions/lookingGood.mp3"), 1);
}

TEST_F(RelaxingTest, TheStonesGoOnInTheirOrderAndThePopupFollowsTheLast) {
    toStones();
    ASSERT_TRUE(level->isLive(R::Rock1));
    // rock() counts from 0, so rock(2) is the node named "rock3".
    const Vec2 rock3Home = level->rock(2)->position();
    tapNode("rock3");  // before rock 2 is placed: nothing
    EXPECT_EQ(level->rock(2)->position(), rock3Home);
    tapNode("rock1");
    advance(0.7);
    EXPECT_EQ(level->rock(0)->position(), Vec2(482, 304));
    ASSERT_TRUE(level->isLive(R::Rock2));
    clearTrace();
    // Tried again with rock 2 live but not yet placed: the stone must stay dead and silent.
    tapNode("rock3");
    EXPECT_FALSE(level->isLive(R::Rock3));
    EXPECT_EQ(effectCount("sounds/expressions/hehe.mp3"), 0);

    const Vec2 targets[] = {{480, 245}, {477, 204}, {481, 167}, {484, 123}};
    // Relies on the five rock tasks having consecutive enum values. Rock 1 is already placed, so
    // targets starts with rock 2 and is read at k - 1.
    for (int k = 1; k < 5; ++k) {
        ASSERT_TRUE(level->isLive(static_cast<R::Task>(R::Rock1 + k))) << k;
        tap(centreOf(level->rock(k)));
        advance(0.7);
        EXPECT_EQ(level->rock(k)->position(), targets[k - 1]) << k;
    }
    EXPECT_EQ(effectCount("sounds/apply-stones.mp3"), 1);  // rock 4's cue, after rock 3
    EXPECT_GE(effectCount("sounds/expressions/magical.mp3"), 1);
    ASSERT_NE(level->getChildByName("LevelUp"), nullptr);
    // With the 0.7 s already played after the last tap, this comes to 4.1 s, just past the cheer
    // at 4 s.
    advance(3.4);  // the smoke, then the stones slide away
    // The stones leave to the left by 600, which takes rock 1 from x 482 to -118.
    EXPECT_EQ(level->rock(0)->position(), Vec2(482 - 600, 304));
    EXPECT_EQ(effectCount("sounds/congratulation.mp3"), 1);  // 4 s after the last stone
    EXPECT_EQ(mg().homeBtn->scale(), 0.f);
    // Touches still show the sparkle.
    touchDown({600, 500});
    EXPECT_TRUE(mg().sparkleTrail->isActive());
    touchUp({600, 500});
}
