/*
 * Plays actions on a node of a running scene under the test clock and checks positions, scales,
 * colours and callbacks at chosen times. The fixture shows a scene with one node before each test.
 * A test then queues actions with runAction, moves the clock with advance (by a span) or advanceTo
 * (to a moment) and reads the node back. Frames are 1/30 s apart, so expected times are chosen
 * with that grid in mind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestGame.h"
#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace engine::act;

class ActionsTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        runScene(scene);
    }
    Ref<Scene> scene;
    Ref<Node> node;
};

TEST_F(ActionsTest, WaitThenCallFiresOnTheFirstFrameAtOrAfterItsTime) {
    std::vector<double> fired;
    // The second wait counts from the end of the first, so its call is due at 2.0 + 0.4 = 2.4 s.
    // Both times fall on the frame grid (frames 60 and 72), which is why the tolerance can be so
    // tight.
    node->runAction(sequence(wait(2.0f), call([&] { fired.push_back(now()); }),
                             wait(0.4f), call([&] { fired.push_back(now()); })));
    advanceTo(3.0);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[0], 2.0, 1e-6);
    EXPECT_NEAR(fired[1], 2.4, 1e-6);
}

TEST_F(ActionsTest, SequenceCarriesLeftOverTimeIntoTheNextAction) {
    // 0.05 s does not fit the frame grid: the move must still end at 0.05 + 0.1 = 0.15 s.
    node->runAction(sequence(wait(0.05f), moveTo(0.1f, {100.f, 0.f})));
    // Two frames in, the move has run about 0.0167 of its 0.1 s, so x is near 16.7. If the
    // left-over time were dropped, the move would only start here and x would be 0.
    advanceTo(2.0 / 30.0);
    // At 1/15 s the move has run 1/15 - 0.05 s of its 0.1 s.
    EXPECT_NEAR(node->position().x, 100.f * (1.0 / 15.0 - 0.05) / 0.1, 0.01);
    advanceTo(5.0 / 30.0);
    EXPECT_EQ(node->position(), Vec2(100.f, 0.f));
}

TEST_F(ActionsTest, ActionsQueuedBeforeEnteringStartWhenTheNodeEnters) {
    auto late = Node::create();
    // The node has no parent yet, so a full second passes without moving it. The move's own second
    // counts from addChild.
    late->runAction(moveBy(1.0f, {30.f, 0.f}));
    advance(1.0);
    EXPECT_EQ(late->position(), Vec2(0.f, 0.f));
    node->addChild(late);
    advance(1.0);
    EXPECT_EQ(late->position(), Vec2(30.f, 0.f));
}

TEST_F(ActionsTest, EasedEndValuesAreExact) {
    const Curve curves[] = {Curve::Linear, Curve::BounceIn, Curve::BounceOut, Curve::BounceInOut,
                            Curve::ExponentialIn, Curve::ExponentialOut, Curve::ExponentialInOut,
                            Curve::BackIn, Curve::BackOut, Curve::BackInOut,
                            Curve::SineIn, Curve::SineOut, Curve::SineInOut};
    for (Curve c : curves) {
        EXPECT_EQ(ease(c, 0.f), 0.f);
        EXPECT_EQ(ease(c, 1.f), 1.f);
        // A new node for each curve starts from the default values, so one curve's result cannot
        // hide a failure of the next.
        auto n = Node::create();
        node->addChild(n);
        n->runAction(eased(c, spawn(moveTo(0.7f, {12.5f, -3.f}), scaleTo(0.7f, 1.7f),
                                    rotateTo(0.7f, 45.f), fadeTo(0.7f, 10))));
        advance(1.0);
        EXPECT_EQ(n->position(), Vec2(12.5f, -3.f)) << static_cast<int>(c);
        EXPECT_EQ(n->scaleX(), 1.7f);
        EXPECT_EQ(n->rotation(), 45.f);
        EXPECT_EQ(n->opacity(), 10);
    }
}

TEST_F(ActionsTest, BounceEasedPulseReturnsToItsStartScaleEveryCycle) {
    // The pulse of the screens' buttons: wait t, scale to s1 in t, wait t, scale to s2 in t,
    // eased by bounce-in-out over the whole cycle, repeated for ever.
    const float t = 0.3f;
    node->runAction(repeatForever(eased(Curve::BounceInOut,
        sequence(wait(t), scaleTo(t, 1.1f), wait(t), scaleTo(t, 1.0f)))));
    // One cycle lasts 4 x 0.3 = 1.2 s. Checking five in a row would show an error that grows from
    // cycle to cycle.
    for (int cycle = 1; cycle <= 5; ++cycle) {
        advanceTo(1.2 * cycle);
        EXPECT_NEAR(node->scaleX(), 1.0f, 1e-3) << "cycle " << cycle;
    }
    // Halfway through the sixth cycle the node is enlarged, so a pulse that never moved cannot
    // pass.
    advanceTo(6.0 + 0.6);
    EXPECT_GT(node->scaleX(), 1.0f);
}

TEST_F(ActionsTest, ShakeReturnsToItsStartPositionEveryCycle) {
    node->setPosition(100.f, 200.f);
    // The two relative moves cancel out, so whatever a cycle failed to undo would add up over the
    // four cycles.
    node->runAction(repeatForever(eased(Curve::ExponentialInOut,
        sequence(moveBy(0.5f, {0.f, -5.f}), moveBy(0.5f, {0.f, 5.f})))));
    for (int cycle = 1; cycle <= 4; ++cycle) {
        advanceTo(1.0 * cycle);
        EXPECT_NEAR(node->position().y, 200.f, 1e-3);
    }
}

TEST_F(ActionsTest, MoveByStacksWithOtherMoves) {
    // A bob and a sway at once: each adds its own offset.
    node->runAction(moveBy(1.0f, {30.f, 0.f}));
    // The moves overlap for the first 0.5 s. If either wrote a position worked out from its own
    // start, it would wipe out the other's offset.
    node->runAction(moveBy(0.5f, {0.f, -8.f}));
    advance(1.2);
    EXPECT_NEAR(node->position().x, 30.f, 1e-4);
    EXPECT_NEAR(node->position().y, -8.f, 1e-4);
}

TEST_F(ActionsTest, RepeatRunsTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(repeat(sequence(wait(0.1f), call([&] { ++calls; })), 3));
    // Three runs need 0.3 s, so a fourth would show well within this second.
    advance(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, StopAllActionsStopsTheNodesOwnOnly) {
    auto child = Node::create();
    node->addChild(child);
    node->runAction(moveBy(1.f, {10.f, 0.f}));
    child->runAction(moveBy(1.f, {10.f, 0.f}));
    advance(0.5);
    node->stopAllActions();
    advance(1.0);
    EXPECT_NEAR(node->position().x, 5.f, 0.2f);
    EXPECT_EQ(child->position().x, 10.f);
}

TEST_F(ActionsTest, CallbackThatStopsItsOwnChainEndsIt) {
    int later = 0;
    // Neither call takes time, so without the stop the second would follow the first straight
    // away.
    node->runAction(sequence(call([&] { node->stopAllActions(); }), call([&] { ++later; })));
    advance(0.5);
    EXPECT_EQ(later, 0);
}

TEST_F(ActionsTest, CallbackMayRemoveItsOwnNode) {
    auto child = Node::create();
    node->addChild(child);
    Weak<Node> watch = child;
    int after = 0;
    child->runAction(sequence(wait(0.1f), removeSelf(), call([&] { ++after; })));
    // Drops the test's own reference. Otherwise the weak pointer could not expire when the node
    // leaves its parent.
    child.reset();
    advance(0.5);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, TintAndFadeReachTheirValues) {
    node->setColor({10, 20, 30});
    node->runAction(spawn(tintTo(0.2f, 255, 255, 255), fadeOut(0.2f)));
    // Both run side by side and end at 0.2 s; one after the other they would need 0.4 s and miss
    // this check.
    advance(0.3);
    EXPECT_EQ(node->color(), (Color3B{255, 255, 255}));
    EXPECT_EQ(node->opacity(), 0);
}
