// The spa level: its show step and intro, the rubbing tasks on the head and the leg, the
// showers, the strips with their busy time, and the popup at the end.
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/Timeline.h"
#include "levels/GamePlaySceneSpa.h"
#include "levels/LevelRegistry.h"
#include "menus/LevelUp.h"
#include "settings/SettingsKeys.h"

using namespace engine;
using S = GamePlaySceneSpa;

namespace {

// The tasks in their order; playTo(t) plays every task before t.
enum class Task { Petals, Sponge, Shower1, Towel1, Brush, Shower2, Towel2, WaxPot, WaxHand, Strips, Done };

}  // namespace

// Drives the real level by touches on its named nodes and reads back opacities, flags, timelines
// and traced sounds. Tests usually call playTo to reach the task they examine, then make that
// task's gestures themselves.
class SpaTest : public LevelFixture<S> {
protected:
    Node* n(const char* name) const { return level->node(name); }
    int opacity(const char* name) const { return n(name)->opacity(); }
    Node* hint() const { return level->frame().hintHand; }
    // The hint hand shown at p, give or take its 5-point bob downwards.
    void expectHintAt(Vec2 p) const {
        EXPECT_TRUE(hint()->isVisible());
        // The bob is vertical, so x must match exactly while y may lie up to 5 points below p,
        // with a hundredth spare for rounding.
        EXPECT_FLOAT_EQ(hint()->position().x, p.x);
        EXPECT_LE(hint()->position().y, p.y + 0.01f);
        EXPECT_GE(hint()->position().y, p.y - 5.01f);
    }
    // Counts from the start of the trace, so sounds played by playTo are included; a test of a
    // sound shared by several tasks has to compare with an earlier count.
    int effectCount(const std::string& file) const {
        int count = 0;
        for (const auto& e : events("effect")) count += e["file"] == file;
        return count;
    }
    bool playing(S::TimelineId id) const { return level->timeline(id)->isPlaying(); }

    // Takes the tool at `grab`, then moves `moves` times inside the target's box (alternating
    // between two points), then lifts unless told to hold on.
    void rub(const char* grab, const char* target, int moves, bool lift = true) {
        // The grab does nothing unless the tool's task is ready, and then the moves rub nothing.
        touchDown(centreOf(n(grab)));
        const Vec2 c = centreOf(n(target));
        // One move is one rub. Neither the grab nor the lift adds to the count: 120 moves with the
        // brush leave the mask at exactly 120.
        for (int i = 0; i < moves; ++i) touchMove(c + Vec2(i % 2 ? 6.f : -6.f, 0.f));
        if (lift) touchUp(c);
    }

    // Plays every task before `until`, each finished and its follow-up chain run out.
    void playTo(Task until) {
        // Compares places in the enum, so the enumerators must stay in playing order. The task
        // named by until is left unplayed, ready for the test to start it.
        auto before = [until](Task t) { return static_cast<int>(t) < static_cast<int>(until); };
        if (before(Task::Petals)) { tap(centreOf(n("roseBtn"))); advance(1.3); }
        // Needs 251 moves because the foam rises from 0 and the move that completes must find it
        // at 250. No wait follows, since the shower button is ready at once.
        if (before(Task::Sponge)) rub("shampoo", "dummy", 251);
        // Covers the rinse of about 4.3 s and the further pause before the towel may be taken.
        if (before(Task::Shower1)) { tap(centreOf(n("showerBtn"))); advance(5.0); }
        // The wetness falls from 255, so 206 moves finish it. The wait lets the shampoo and the
        // brush change places, which is not over at 2.4 s.
        if (before(Task::Towel1)) { rub("towelBtn", "dummy", 206); advance(2.6); }
        if (before(Task::Brush)) rub("brush", "dummy", 251);
        if (before(Task::Shower2)) { tap(centreOf(n("showerBtn"))); advance(5.0); }
        if (before(Task::Towel2)) { rub("towelBtn", "dummy", 206); advance(2.6); }
        if (before(Task::WaxPot)) { tap(centreOf(n("dummyVax"))); advance(5.1); }
        // The waxing hand is taken and rubbed on the same node, so grab and target have one name.
        // The wait runs until the first strip can be laid.
        if (before(Task::WaxHand)) { rub("dummy1", "dummy1", 251); advance(2.3); }
        if (before(Task::Strips)) {
            for (int s = 1; s <= 3; ++s) {
                tap(centreOf(n("strip")));
                advance(4.2);
                tap(centreOf(n("strip1")));
                // No wait after the third pull, so Done leaves the level just as its closing chain
                // starts and a test can time that chain itself.
                if (s < 3) advance(3.2);
            }
        }
    }

};

TEST_F(SpaTest, TheShowStepClearsTheLayersAndTheIntroStartsTheIdleLoops) {
    for (const char* hidden : {"movingRose", "shower", "towel", "strip1", "stripRemove", "handIndication", "hand2"})
        EXPECT_FALSE(n(hidden)->isVisible()) << hidden;
    for (const char* clear : {"foam1", "foam2", "foam3", "mask", "waxLayer1", "waxLayer2", "waxLayer3", "waterDrops"})
        EXPECT_EQ(opacity(clear), 0) << clear;
    EXPECT_FALSE(level->bubbles()->isActive());
    EXPECT_TRUE(level->roseReady());
    EXPECT_FALSE(level->shampooReady());

    advanceTo(2.9);
    EXPECT_EQ(effectCount("sounds/spa-scene/speaking/start.mp3"), 0);
    advanceTo(3.05);
    EXPECT_EQ(effectCount("sounds/spa-scene/speaking/start.mp3"), 1);
    // The root timeline is already playing when the opening speech starts, while the girl's own
    // loop begins later, by the fourth second.
    EXPECT_TRUE(playing(S::RootTl));
    EXPECT_FALSE(playing(S::GirlTl));
    advanceTo(4.0);
    for (auto id : {S::GirlTl, S::CurtainTl, S::RoseBtnTl}) EXPECT_TRUE(playing(id)) << id;
}

TEST_F(SpaTest, PetalsThenTheShampooUnlocksAfterOnePointTwoSeconds) {
    tap(centreOf(n("roseBtn")));
    EXPECT_FALSE(level->roseReady());
    EXPECT_TRUE(n("movingRose")->isVisible());
    EXPECT_EQ(effectCount("sounds/spa-scene/flowers-add.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);  // the petals play no click
    // The shampoo is touched while the petals are still moving, before its task is unlocked.
    tap(centreOf(n("shampoo")));
    EXPECT_FALSE(level->spongeHeld());
    advance(1.2);
    EXPECT_TRUE(level->shampooReady());
    EXPECT_TRUE(playing(S::ShampooTl));
}

TEST_F(SpaTest, TheShampooCompletesOnThe251stMoveOverTheHair) {
    playTo(Task::Sponge);
    // Holds on after 250 moves, because a lift would send the sponge home and stop the loop sound
    // before the last move could be checked.
    rub("shampoo", "dummy", 250, false);
    EXPECT_TRUE(level->spongeHeld());
    EXPECT_EQ(opacity("foam1"), 250);
    EXPECT_EQ(opacity("foam2"), 251);  // the side foams follow the crown's new opacity plus one
    EXPECT_EQ(opacity("foam3"), 251);
    EXPECT_FALSE(hint()->isVisible());
    EXPECT_TRUE(level->loopSoundOn());
    EXPECT_EQ(effectCount("sounds/spa-scene/shampoo.mp3"), 1);  // once for the whole drag
    EXPECT_EQ(effectCount("sounds/completion.mp3"), 0);

    // The 251st move finds the crown's foam at 250 and completes the task, bringing all three
    // foams to 255 whatever they had reached.
    touchMove(centreOf(n("dummy")));
    for (const char* foam : {"foam1", "foam2", "foam3"}) EXPECT_EQ(opacity(foam), 255) << foam;
    EXPECT_FALSE(level->loopSoundOn());
    EXPECT_FALSE(level->shampooReady());
    EXPECT_FALSE(level->spongeHeld());
    // The sponge goes home as the task completes, while the finger is still down; it does not wait
    // for the lift.
    EXPECT_EQ(n("sponge")->position(), Vec2(812.39f, 78.98f));
    EXPECT_TRUE(level->shower1Ready());
    EXPECT_TRUE(playing(S::ShowerBtnTl));
    EXPECT_EQ(effectCount("sounds/completion.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/spa-scene/speaking/when-shampoo-rub.mp3"), 1);
    // Further moves and the lift change nothing.
    touchMove(centreOf(n("dummy")));
    touchUp(centreOf(n("dummy")));
    EXPECT_EQ(n("sponge")->position(), Vec2(812.39f, 78.98f));
    // A lift before completion starts this invitation again. After completion it must stay
    // stopped.
    EXPECT_FALSE(playing(S::ShampooTl));
}

TEST_F(SpaTest, SpongeMovesOutsideTheHairMoveOnlyTheSpongeAndTheBubbles) {
    playTo(Task::Sponge);
    // Takes the sponge itself where playTo takes the bottle; either node starts the drag.
    touchDown(centreOf(n("sponge")));
    ASSERT_TRUE(level->spongeHeld());
    expectHintAt({640, 542});
    EXPECT_FALSE(playing(S::ShampooTl));
    const Vec2 outside{300, 300};
    // Guards the choice of point: if the layout put the hair here, the checks below would fail for
    // the wrong reason.
    ASSERT_FALSE(n("dummy")->boundingBox().containsPoint(outside));
    // The last of the twenty moves has i = 19, an odd number, so the sponge ends one point to the
    // right of outside.
    for (int i = 0; i < 20; ++i) touchMove(outside + Vec2(float(i % 2), 0.f));
    EXPECT_EQ(n("sponge")->position(), outside + Vec2(1, 0));
    EXPECT_EQ(level->bubbles()->position(), outside + Vec2(1, 0));
    EXPECT_TRUE(level->bubbles()->isActive());
    EXPECT_EQ(opacity("foam1"), 0);
    EXPECT_FALSE(level->loopSoundOn());
    EXPECT_EQ(effectCount("sounds/spa-scene/shampoo.mp3"), 0);
    EXPECT_TRUE(hint()->isVisible());

    // Lifted: back home with the invitation, the bubbles stopped; taken again it rubs on.
    touchUp(outside);
    EXPECT_FALSE(level->spongeHeld());
    EXPECT_EQ(n("sponge")->position(), Vec2(812.39f, 78.98f));
    EXPECT_FALSE(hint()->isVisible());
    EXPECT_FALSE(level->bubbles()->isActive());
    EXPECT_TRUE(playing(S::ShampooTl));
    rub("sponge", "dummy", 10);
    EXPECT_EQ(opacity("foam1"), 10);
    rub("sponge", "dummy", 10);
    EXPECT_EQ(opacity("foam1"), 20);  // the opacity reached is kept between drags
    EXPECT_EQ(effectCount("sounds/spa-scene/shampoo.mp3"), 2);  // one per drag
}

TEST_F(SpaTest, TheShowerRinsesTheFoamAndADryingCompletesOnThe206thMove) {
    playTo(Task::Shower1);
    tap(centreOf(n("showerBtn")));
    EXPECT_FALSE(n("showerBtn")->isVisible());
    EXPECT_TRUE(n("shower")->isVisible());
    tap(centreOf(n("towelBtn")));  // not yet
    EXPECT_FALSE(level->towel1Held());
    // By now the foam is rinsed off and the button is back, but the towel stays locked until about
    // 5 s after the tap.
    advance(4.3);
    EXPECT_EQ(opacity("foam1"), 0);
    EXPECT_EQ(opacity("waterDrops"), 255);
    EXPECT_FALSE(n("shower")->isVisible());
    EXPECT_TRUE(n("showerBtn")->isVisible());
    EXPECT_EQ(effectCount("sounds/spa-scene/speaking/water.mp3"), 1);
    EXPECT_FALSE(level->towel1Ready());
    advance(0.7);
    ASSERT_TRUE(level->towel1Ready());

    // 255 less 205 is 50, low enough to complete, but the test is made on the opacity a move
    // finds, so the towel is still held until one more move.
    rub("towelBtn", "dummy", 205, false);
    EXPECT_EQ(opacity("waterDrops"), 50);
    EXPECT_TRUE(level->towel1Held());
    touchMove(centreOf(n("dummy")));
    EXPECT_EQ(opacity("waterDrops"), 0);
    EXPECT_FALSE(level->towel1Ready());
    EXPECT_FALSE(n("towel")->isVisible());
    EXPECT_EQ(n("towel")->position(), Vec2(863, 391));
    EXPECT_TRUE(n("towelBtn")->isVisible());
    EXPECT_EQ(effectCount("sounds/expressions/wow.mp3"), 1);
    // The shampoo and sponge leave, the bowl and brush come in, and the brush is offered.
    advance(2.4);
    EXPECT_FALSE(level->brushReady());
    advance(0.2);
    EXPECT_TRUE(level->brushReady());
    // The brush has slid in to its place while the sponge has moved 300 points to the right, from
    // 812.39 to 1112.39.
    EXPECT_NEAR(n("brush")->position().x, 762.69f, 0.01f);
    EXPECT_NEAR(n("sponge")->position().x, 1112.39f, 0.01f);
    // The finger stayed down through the whole change of tools, which shows that the chain does
    // not depend on the lift.
    touchUp(centreOf(n("dummy")));
}

TEST_F(SpaTest, ReleasingTheTowelEarlyKeepsTheWetnessAndTheSpeechPlaysOncePerDrying) {
    playTo(Task::Towel1);
    // Leaves 255 - 100 = 155. The early lift swaps the towel for its button again and restarts the
    // button's invitation, with the task still ready.
    rub("towelBtn", "dummy", 100);
    EXPECT_EQ(opacity("waterDrops"), 155);
    EXPECT_FALSE(level->towel1Held());
    EXPECT_TRUE(level->towel1Ready());
    EXPECT_FALSE(n("towel")->isVisible());
    EXPECT_EQ(n("towel")->position(), Vec2(863, 391));
    EXPECT_TRUE(n("towelBtn")->isVisible());
    EXPECT_TRUE(playing(S::TowelBtnTl));
    EXPECT_FALSE(hint()->isVisible());
    rub("towelBtn", "dummy", 106);  // 155 - 105 = 50: the 106th move finds it below 51
    EXPECT_EQ(opacity("waterDrops"), 0);
    EXPECT_FALSE(level->towel1Ready());
    // Two drags made up this drying, yet the speech was heard once.
    EXPECT_EQ(effectCount("sounds/spa-scene/speaking/towel-use.mp3"), 1);
    EXPECT_EQ(level->towelSpeechCount(), 1);

    advance(2.6);
    // playTo begins again from the petals. The gestures for finished tasks find their flags clear
    // and change nothing, so the brush is the first to have an effect.
    playTo(Task::Towel2);
    // Both short drags belong to the second drying, so together they add one speech to the one
    // from the first.
    rub("towelBtn", "dummy", 10);
    rub("towelBtn", "dummy", 10);
    EXPECT_EQ(effectCount("sounds/spa-scene/speaking/towel-use.mp3"), 2);
    EXPECT_EQ(level->towelSpeechCount(), 2);
}

TEST_F(SpaTest, TheBrushPutsTheMaskOnAndTheSecondShowerRinsesIt) {
    playTo(Task::Brush);
    rub("brush", "dummy", 120);
    EXPECT_EQ(opacity("mask"), 120);
    EXPECT_EQ(n("brush")->position(), Vec2(762.69f, 119.3f));
    EXPECT_TRUE(playing(S::BrushTl));
    // Continues from 120: 130 moves reach 250 and the 131st completes, 251 in all over the two
    // drags.
    rub("brush", "dummy", 131);
    EXPECT_EQ(opacity("mask"), 255);
    EXPECT_FALSE(level->brushReady());
    EXPECT_EQ(effectCount("sounds/expressions/lookingGood.mp3"), 1);
    advance(0.4);
    EXPECT_FLOAT_EQ(n("brush")->rotation(), 30.f);
    ASSERT_TRUE(level->shower2Ready());
    // The same button serves both showers; this time the rinse takes off the mask and leaves the
    // hair wet for the second towel.
    tap(centreOf(n("showerBtn")));
    EXPECT_EQ(effectCount("sounds/expressions/lala.mp3"), 1);
    advance(4.3);
    EXPECT_EQ(opacity("mask"), 0);
    EXPECT_EQ(opacity("waterDrops"), 255);
    advance(0.7);
    EXPECT_TRUE(level->towel2Ready());
}

TEST_F(SpaTest, TheWaxCompletesOnThe251stMoveAndLiftingEarlyPutsTheHandBack) {
    playTo(Task::WaxPot);
    tap(centreOf(n("dummyVax")));
    EXPECT_EQ(effectCount("sounds/expressions/greatjob.mp3"), 1);
    advance(4.9);
    EXPECT_FALSE(level->waxHandReady());
    advance(0.2);
    ASSERT_TRUE(level->waxHandReady());
    EXPECT_TRUE(n("handIndication")->isVisible());

    // The three wax layers rise together by one a move, unlike the side foams, which follow the
    // crown plus one. Lifting early hides the rubbing hand and brings back the one that invites.
    rub("dummy1", "dummy1", 100);
    for (const char* layer : {"waxLayer1", "waxLayer2", "waxLayer3"}) EXPECT_EQ(opacity(layer), 100) << layer;
    EXPECT_EQ(n("handIndication")->position(), Vec2(-33.99f, 38.85f));
    EXPECT_TRUE(n("handIndication")->isVisible());
    EXPECT_FALSE(n("hand2")->isVisible());
    EXPECT_TRUE(playing(S::HandIndicationTl));
    EXPECT_FALSE(level->waxHandHeld());

    // Adds 150 to the 100 kept from the first drag, which leaves the wax one move short of
    // completion with the hand still held.
    rub("dummy1", "dummy1", 150, false);
    EXPECT_EQ(opacity("waxLayer1"), 250);
    EXPECT_TRUE(n("hand2")->isVisible());
    touchMove(centreOf(n("dummy1")));
    for (const char* layer : {"waxLayer1", "waxLayer2", "waxLayer3"}) EXPECT_EQ(opacity(layer), 255) << layer;
    EXPECT_FALSE(n("hand2")->isVisible());
    EXPECT_FALSE(n("handIndication")->isVisible());
    EXPECT_EQ(effectCount("sounds/spa-scene/speaking/when-wax-apply.mp3"), 1);
    // The wax sound starts once in each of the two drags, while the speech waits for completion.
    EXPECT_EQ(effectCount("sounds/spa-scene/wax-apply.mp3"), 2);
    touchUp(centreOf(n("dummy1")));
    advance(2.3);
    EXPECT_TRUE(level->stripReady(1));
}

TEST_F(SpaTest, WhileAStripMovesEveryTouchIsRefusedAndTheEyeStaysStill) {
    playTo(Task::Strips);
    tap(centreOf(n("strip")));
    const double laid = now() - 1.0 / 30;  // the touch's first frame
    ASSERT_TRUE(level->touchBusy());
    EXPECT_FALSE(level->stripReady(1));
    EXPECT_EQ(effectCount("sounds/expressions/fantsticlook.mp3"), 1);
    Node* lens = level->frame().lens();
    ASSERT_NE(lens, nullptr);
    // The lens would follow an accepted touch, so its rest position shows whether the touch was
    // refused.
    const Vec2 rest = level->frame().lensRest();
    const int clicks = effectCount("sounds/selection.mp3");
    touchDown({900, 600});
    EXPECT_EQ(lens->position(), rest);
    touchMove({100, 100});  // the refused touch delivers no move either
    EXPECT_EQ(lens->position(), rest);
    touchUp({100, 100});
    // The home button is refused too: it neither leaves the level nor plays its click.
    tap(centreOf(n("home")));
    EXPECT_FALSE(level->frame().isLeaving());
    EXPECT_EQ(effectCount("sounds/selection.mp3"), clicks);

    // Checks just before and just after 4 s from the laying, when the touch lock opens and the
    // strip may be pulled.
    advanceTo(laid + 3.95);
    EXPECT_TRUE(level->touchBusy());
    advanceTo(laid + 4.02);
    EXPECT_FALSE(level->touchBusy());
    EXPECT_TRUE(level->stripPullReady(1));
    expectHintAt({126, 197});
    EXPECT_EQ(n("strip1")->position(), Vec2(137, 152));
}

TEST_F(SpaTest, EachStripTakesItsWaxWithItAndTheSecondHidesItAtOnce) {
    playTo(Task::Strips);
    tap(centreOf(n("strip")));
    EXPECT_TRUE(n("waxLayer1")->isVisible());  // until pulled
    advance(4.2);
    tap(centreOf(n("strip1")));
    EXPECT_FALSE(n("waxLayer1")->isVisible());
    EXPECT_TRUE(n("stripRemove")->isVisible());
    EXPECT_FALSE(n("strip1")->isVisible());
    EXPECT_EQ(effectCount("sounds/expressions/ooo.mp3"), 1);
    advance(3.2);
    EXPECT_FALSE(level->touchBusy());
    EXPECT_TRUE(level->stripReady(2));
    EXPECT_EQ(n("stripRemove")->position(), Vec2(37, 237));
    // The second strip hides its wax as soon as it is laid; the first and third leave theirs
    // visible until they are pulled.
    tap(centreOf(n("strip")));
    EXPECT_FALSE(n("waxLayer2")->isVisible());
    advance(4.2);
    tap(centreOf(n("strip1")));
    EXPECT_EQ(effectCount("sounds/expressions/socool.mp3"), 1);
    advance(3.2);
    tap(centreOf(n("strip")));
    EXPECT_TRUE(n("waxLayer3")->isVisible());
    advance(4.2);
    // The laid strip rests in a different place from the first one's (137, 152), because it now
    // covers another patch of wax.
    EXPECT_EQ(n("strip1")->position(), Vec2(46, 130));
    // Three strips have been laid by now but two pulled, and the sound has played twice.
    EXPECT_EQ(effectCount("sounds/spa-scene/strip.mp3"), 2);
}

TEST_F(SpaTest, ThePopupOpensTwoAndAHalfSecondsAfterTheLastStrip) {
    playTo(Task::Done);
    // The last pull was the touch's first frame; its burst and chime come 2.0 s later.
    const double tapped = now() - 1.0 / 30;
    EXPECT_FALSE(n("waxLayer3")->isVisible());
    EXPECT_TRUE(level->touchBusy());
    // The popup is already a child of the level at the last pull, well before it opens and accepts
    // touches.
    auto* popup = dynamic_cast<LevelUp*>(level->getChildByName("LevelUp"));
    ASSERT_NE(popup, nullptr);
    // Earlier tasks have played the same chime, so the check is for one more than this count.
    const int chimes = effectCount("sounds/completion.mp3");
    advanceTo(tapped + 1.95);
    EXPECT_EQ(effectCount("sounds/completion.mp3"), chimes);
    advanceTo(tapped + 2.02);
    EXPECT_EQ(effectCount("sounds/completion.mp3"), chimes + 1);
    // The touch lock ends with the burst at 2 s, but the popup's buttons do not answer until it
    // opens half a second later.
    EXPECT_FALSE(level->touchBusy());
    EXPECT_FALSE(popup->isTouchReady());
    advanceTo(tapped + 2.52);
    EXPECT_TRUE(popup->isTouchReady());
    EXPECT_EQ(effectCount("sounds/congratulation.mp3"), 1);
    EXPECT_EQ(level->frame().homeBtn->scale(), 0.f);
    EXPECT_EQ(level->frame().nextBtn->scale(), 0.f);
}

TEST_F(SpaTest, ThePopupLeadsHomeReplaysLevelThreeOrOpensLevelFour) {
    // The next level's name comes from the registry, so this route follows whatever is registered
    // as level 4.
    const std::pair<const char*, std::string> routes[] = {
        {"home", "GamePlaySceneSelection"},
        {"refresh", "GamePlaySceneSpa"},
        {"next", std::string(levelClassName(4))},
    };
    for (const auto& [button, to] : routes) {
        SCOPED_TRACE(button);
        // The route before has left the level, so each one needs a fresh start and a full play to
        // the last strip.
        director().reset();
        start();
        playTo(Task::Done);
        // Just past the 2.5 s at which the popup opens; an earlier tap on its buttons would be
        // ignored.
        advance(2.6);
        Node* popup = level->getChildByName("LevelUp");
        ASSERT_NE(popup, nullptr);
        tap(centreOf(popup->findDescendant(button)));
        advance(0.6);
        EXPECT_EQ(director().runningScene()->displayName(), to);
    }
}
