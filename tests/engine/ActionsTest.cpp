/*
 * Checks how timed actions behave on nodes as test time is advanced: when calls fire, how
 * sequences and repeats share time, which values animations end on, and what happens when a
 * callback stops or removes its own node. The fixture puts one node in a running scene. The tests
 * start actions on it or on nodes added below it, then step the clock with advance() by a duration
 * or advanceTo() to a time, and compare the node's state.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "TestGame.h"
#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace engine::act;

class ActionsTest : public TestGame {
protected:
    // The base fixture is set up first. Running the scene is what lets actions on `node` progress,
    // since those on a node outside a running scene stay queued.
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
    // The wait ends halfway through the second frame, which leaves 0.0167 s for the move and puts
    // x at about 16.7. A sequence that dropped the left-over time would still be at 0 here.
    advanceTo(2.0 / 30.0);
    // At 1/15 s the move has run 1/15 - 0.05 s of its 0.1 s.
    EXPECT_NEAR(node->position().x, 100.f * (1.0 / 15.0 - 0.05) / 0.1, 0.01);
    advanceTo(5.0 / 30.0);
    EXPECT_EQ(node->position(), Vec2(100.f, 0.f));
}

// The second spent outside the scene must not count: x is still 0 before the node enters, and one
// further second then gives the full 30 rather than a part of it.
TEST_F(ActionsTest, ActionsQueuedBeforeEnteringStartWhenTheNodeEnters) {
    auto late = Node::create();
    late->runAction(moveBy(1.0f, {30.f, 0.f}));
    advance(1.0);
    EXPECT_EQ(late->position(), Vec2(0.f, 0.f));
    node->addChild(late);
    advance(1.0);
    EXPECT_EQ(late->position(), Vec2(30.f, 0.f));
}

// Each curve is played for 1.0 s over a 0.7 s action, so the run passes its end, and the float
// results are compared exactly: the last step has to land on the target, not on an interpolated
// neighbour.
TEST_F(ActionsTest, EasedEndValuesAreExact) {
    const Curve curves[] = {Curve::Linear, Curve::BounceIn, Curve::BounceOut, Curve::BounceInOut,
                            Curve::ExponentialIn, Curve::ExponentialOut, Curve::ExponentialInOut,
                            Curve::BackIn, Curve::BackOut, Curve::BackInOut,
                            Curve::SineIn, Curve::SineOut, Curve::SineInOut};
    for (Curve c : curves) {
        EXPECT_EQ(ease(c, 0.f), 0.f);
        EXPECT_EQ(ease(c, 1.f), 1.f);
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
    // A bounce curve runs back and forth, so the sequence inside is also played backwards within a
    // cycle. One cycle lasts 4 x 0.3 = 1.2 s; an error that piles up would show by the fifth.
    for (int cycle = 1; cycle <= 5; ++cycle) {
        advanceTo(1.2 * cycle);
        EXPECT_NEAR(node->scaleX(), 1.0f, 1e-3) << "cycle " << cycle;
    }
    // Half a cycle on, the pulse is near 1.1; without this check a node that never scaled would
    // pass.
    advanceTo(6.0 + 0.6);
    EXPECT_GT(node->scaleX(), 1.0f);
}

TEST_F(ActionsTest, ShakeReturnsToItsStartPositionEveryCycle) {
    node->setPosition(100.f, 200.f);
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
    // The shorter move ends at 0.5 s while the other still runs; if either wrote an absolute
    // position, one of the offsets would be lost.
    node->runAction(moveBy(0.5f, {0.f, -8.f}));
    advance(1.2);
    EXPECT_NEAR(node->position().x, 30.f, 1e-4);
    EXPECT_NEAR(node->position().y, -8.f, 1e-4);
}

TEST_F(ActionsTest, RepeatRunsTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(repeat(sequence(wait(0.1f), call([&] { ++calls; })), 3));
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
    // Both calls take no time and would otherwise run in the same step, so the chain has to notice
    // the stop between them.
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
    // Dropping the test's own handle leaves the tree as the owner, so removeSelf() really lets the
    // child be destroyed while its chain is running.
    child.reset();
    advance(0.5);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, TintAndFadeReachTheirValues) {
    node->setColor({10, 20, 30});
    node->runAction(spawn(tintTo(0.2f, 255, 255, 255), fadeOut(0.2f)));
    advance(0.3);
    EXPECT_EQ(node->color(), (Color3B{255, 255, 255}));
    EXPECT_EQ(node->opacity(), 0);
}

// Each property, To and By, from a start that is not the default: halfway and at the end. A To
// ends on its value and a rotation To takes the short way round; a By counts from the start
// (an offset, or a factor for the scale), the long way round if that is what it is given.
TEST_F(ActionsTest, PropertyAnimationsGoFromTheStartToTheirEnd) {
    using V = std::array<float, 3>;
    // One row of the table, with an action that lasts 1 s. A value fills up to three floats and
    // leaves the rest 0, so one comparison fits positions, scales and colors.
    struct Case {
        const char* what;
        std::function<void(Node&)> start;
        ActionRef action;
        std::function<V(const Node&)> value;
        V half, end;
        float slack = 1e-3f;  // halfway; opacity and color go in whole steps
    };
    const auto position = [](const Node& n) { return V{n.position().x, n.position().y, 0.f}; };
    const auto scale = [](const Node& n) { return V{n.scaleX(), n.scaleY(), 0.f}; };
    const auto rotation = [](const Node& n) { return V{n.rotation(), 0.f, 0.f}; };
    const auto opacity = [](const Node& n) { return V{static_cast<float>(n.opacity()), 0.f, 0.f}; };
    const auto color = [](const Node& n) {
        return V{static_cast<float>(n.color().r), static_cast<float>(n.color().g), static_cast<float>(n.color().b)};
    };
    // Rotation is not wrapped: from 350 to 10 the short way is +20, so it passes 360 and ends at
    // 370. A scaleBy of 1.5 from 2 ends at 3, with 2.5 halfway.
    const Case cases[] = {
        {"moveTo", [](Node& n) { n.setPosition(10.f, 20.f); }, moveTo(1.f, {30.f, -20.f}), position,
         {20.f, 0.f, 0.f}, {30.f, -20.f, 0.f}},
        {"moveBy", [](Node& n) { n.setPosition(10.f, 20.f); }, moveBy(1.f, {30.f, -20.f}), position,
         {25.f, 10.f, 0.f}, {40.f, 0.f, 0.f}},
        {"scaleTo", [](Node& n) { n.setScale(2.f, 0.5f); }, scaleTo(1.f, 1.f), scale, {1.5f, 0.75f, 0.f}, {1.f, 1.f, 0.f}},
        {"scaleTo x y", [](Node& n) { n.setScale(2.f, 0.5f); }, scaleTo(1.f, 3.f, 1.5f), scale, {2.5f, 1.f, 0.f},
         {3.f, 1.5f, 0.f}},
        {"scaleBy", [](Node& n) { n.setScale(2.f, 0.5f); }, scaleBy(1.f, 1.5f), scale, {2.5f, 0.625f, 0.f},
         {3.f, 0.75f, 0.f}},
        {"rotateTo up the short way", [](Node& n) { n.setRotation(350.f); }, rotateTo(1.f, 10.f), rotation,
         {360.f, 0.f, 0.f}, {370.f, 0.f, 0.f}},
        {"rotateTo down the short way", [](Node& n) { n.setRotation(10.f); }, rotateTo(1.f, 350.f), rotation,
         {0.f, 0.f, 0.f}, {-10.f, 0.f, 0.f}},
        {"rotateBy the long way", [](Node& n) { n.setRotation(10.f); }, rotateBy(1.f, 340.f), rotation,
         {180.f, 0.f, 0.f}, {350.f, 0.f, 0.f}},
        {"fadeTo", [](Node& n) { n.setOpacity(200); }, fadeTo(1.f, 0), opacity, {100.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 1.f},
        {"fadeIn", [](Node& n) { n.setOpacity(55); }, fadeIn(1.f), opacity, {155.f, 0.f, 0.f}, {255.f, 0.f, 0.f}, 1.f},
        {"tintTo", [](Node& n) { n.setColor({10, 20, 30}); }, tintTo(1.f, 210, 120, 30), color,
         {110.f, 70.f, 30.f}, {210.f, 120.f, 30.f}, 1.f},
    };
    for (const Case& c : cases) {
        auto n = Node::create();
        // The start is set before the action runs, as the animation counts from the state it
        // finds. The second advance below goes to 1.1 s, past the end of the action.
        c.start(*n);
        node->addChild(n);
        n->runAction(c.action);
        advance(0.5);
        const V half = c.value(*n);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(half[i], c.half[i], c.slack) << c.what << " halfway, " << i;
        advance(0.6);
        EXPECT_EQ(c.value(*n), c.end) << c.what;
    }
}

// A repeated By starts again from where the last run left the node; a repeated To lands on the
// same value each time.
TEST_F(ActionsTest, ARestartedAnimationCountsFromTheNewStart) {
    auto n = Node::create();
    node->addChild(n);
    n->setScale(1.5f);
    // Three doublings take 1.5 through 3 and 6 to 12, which is exact in float, and the moves add
    // up to (15, -3). All the repeats are done at 0.6 s.
    n->runAction(spawn(repeat(scaleBy(0.2f, 2.f), 3), repeat(moveBy(0.2f, {5.f, -1.f}), 3),
                       repeat(rotateTo(0.2f, 90.f), 3)));
    advance(1.0);
    EXPECT_EQ(n->scaleX(), 12.f);
    EXPECT_EQ(n->scaleY(), 12.f);
    EXPECT_NEAR(n->position().x, 15.f, 1e-4);
    EXPECT_NEAR(n->position().y, -3.f, 1e-4);
    EXPECT_EQ(n->rotation(), 90.f);
}
