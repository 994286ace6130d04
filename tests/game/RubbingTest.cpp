// The rubbing mechanism on its own: a tool, a target and layers under one parent, driven by
// moves and a release, with rows of both the spa's and the relaxing level's kinds of done-test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGame.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "levels/MiniGameFrame.h"
#include "levels/Rubbing.h"
#include "screen/Animations.h"
#include "screen/Music.h"
#include "settings/SettingsKeys.h"

using namespace engine;

// Checks the opacity arithmetic and done-tests as plain values first, then drives whole rows
// through a fixture. Each fixture test copies a row into `Rubbing`, feeds it `moved` and
// `released`, and reads back node opacities, the two flags, the callback records and the event
// trace. The row points at the fixture's own `ready` and `held`, so test and mechanism share them:
// both must be true for a row to respond, a release clears `held`, and completion clears both.
TEST(RubRules, TheDoneTestsAndTheStepsKeepToTheirBounds) {
    struct Done {
        RubDone test;
        int opacity;
        bool holds;
    };
    // Each pair sits on either side of a boundary. For whole opacities `above(249)` and
    // `atLeast(250)` agree, both first holding at 250, while `below(51)` first holds at 50.
    const Done dones[] = {
        {RubDone::above(249), 249, false}, {RubDone::above(249), 250, true},
        {RubDone::atLeast(250), 249, false}, {RubDone::atLeast(250), 250, true},
        {RubDone::below(51), 51, false}, {RubDone::below(51), 50, true},
    };
    for (const auto& d : dones) EXPECT_EQ(d.test.holds(d.opacity), d.holds) << d.opacity;

    struct Step {
        RubStep step;
        std::vector<int> before, after;
    };
    // Without `othersFollow` each layer steps from its own value, so 3 becomes 4. With it the
    // others copy the first layer's new value plus the offset: 10 + 1 = 11, then 11 + 1 = 12,
    // whatever they held before. An empty list must pass through unchanged.
    const Step steps[] = {
        {{.delta = 1}, {10, 3, 3}, {11, 4, 4}},
        {{.delta = 1, .othersFollow = true, .followOffset = 1}, {10, 3, 3}, {11, 12, 12}},
        {{.delta = 1, .othersFollow = true, .followOffset = 1}, {254, 0}, {255, 255}},  // kept within 255
        {{.delta = -1}, {0}, {0}},                                                         // and above 0
        {{.delta = 1}, {}, {}},
    };
    for (const auto& s : steps) EXPECT_EQ(s.step.apply(s.before), s.after);
}

namespace {
// The level's layer with its sound manager, for a frame of its own.
struct HostLayer : Animations {
    Music sound;
};
}  // namespace

class RubbingTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        for (const char* path : {"misc", "sounds"}) director().files().addSearchPath(path);
        keys::effectState.set(true);
        host = std::make_shared<HostLayer>();
        frame = std::make_unique<MiniGameFrame>(*host, host->sound, *levelEntry(4));
        hand = Sprite::create("hand-XS.png");
        burst = ParticleSystem::create("particles/explosion.plist");
        trail = ParticleSystem::create("particles/tinyExp.plist");
        bubbles = ParticleSystem::create("particles/bubble.plist");
        frame->hintHand = hand.get();
        frame->burst = burst.get();
        frame->sparkleTrail = trail.get();
        rubbing = std::make_unique<Rubbing>(*frame, host->sound);

        // The nodes are siblings under one root, so their positions share one space. With centred
        // anchors the target covers x 450 to 550 and y 250 to 350.
        root = Node::create();
        tool = addNode({40, 40}, {100, 100});
        target = addNode({100, 100}, {500, 300});
        lead = addNode({10, 10}, {500, 300});
        other = addNode({10, 10}, {500, 300});
        // Starting from zero makes a rising layer's opacity equal the number of rubs so far.
        lead->setOpacity(0);
        other->setOpacity(0);
    }
    void TearDown() override {
        EXPECT_EQ(missingCount(), 0);
        TestGame::TearDown();
    }

    Node* addNode(Size size, Vec2 at) {
        auto node = Node::create();
        node->setContentSize(size);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(at);
        root->addChild(node);
        // The raw pointer stays valid after the local reference goes, because the parent keeps the
        // child.
        return node.get();
    }

    // A row over the fixture's nodes, rising by one to the done-test, with its own flags.
    RubRow row(RubDone done, int delta = 1) {
        RubRow r;
        // Passed by address, so a test can change a flag after the row has been added and can see
        // the mechanism clear it.
        r.ready = &ready;
        r.held = &held;
        r.tool = tool;
        r.target = target;
        r.layers = {lead, other};
        r.step = {.delta = delta};
        r.done = done;
        r.loopSound = "sounds/spa-scene/towel.mp3";
        r.doneSounds = {"sounds/completion.mp3", "sounds/expressions/wow.mp3"};
        // Records the opacity at the moment of the call, which shows whether the layers were
        // finished before the callback ran.
        r.onDone = [this] { doneCalls.push_back(lead->opacity()); };
        r.onRelease = [this] { ++releases; };
        return r;
    }
    void rubOver(int moves) {
        // The point alternates between x 500 and 501, both well inside the target, so each move
        // counts as one rub.
        for (int i = 0; i < moves; ++i) rubbing->moved({500.f + float(i % 2), 300.f});
    }
    std::vector<std::string> effectFiles() const {
        std::vector<std::string> out;
        for (const auto& e : events("effect")) out.push_back(e["file"]);
        return out;
    }

    // Members are destroyed in reverse order, so `rubbing` goes before the `frame` it was built
    // on, and `frame` before `host`.
    Ref<HostLayer> host;
    std::unique_ptr<MiniGameFrame> frame;
    std::unique_ptr<Rubbing> rubbing;
    Ref<Sprite> hand;
    Ref<ParticleSystem> burst, trail, bubbles;
    Ref<Node> root;
    Node *tool = nullptr, *target = nullptr, *lead = nullptr, *other = nullptr;
    bool ready = true, held = true;
    std::vector<int> doneCalls;
    int releases = 0;
};

TEST_F(RubbingTest, ARisingRowCompletesOnThe251stRubWhicheverFormItsTestTakes) {
    for (RubDone done : {RubDone::above(249), RubDone::atLeast(250)}) {
        SCOPED_TRACE(done.value);
        // A fresh object drops the previous pass's row, which would otherwise act on the same
        // flags and layers.
        rubbing = std::make_unique<Rubbing>(*frame, host->sound);
        rubbing->add(row(done));
        lead->setOpacity(0);
        other->setOpacity(0);
        doneCalls.clear();
        // The previous pass's completion cleared both flags, and a row with either clear ignores
        // moves.
        ready = held = true;
        // The done-test looks at the opacity left by earlier rubs. The 250th rub only brings it to
        // 250; the 251st finds the test true and finishes the row at 255.
        rubOver(250);
        EXPECT_EQ(lead->opacity(), 250);
        EXPECT_EQ(other->opacity(), 250);
        EXPECT_TRUE(doneCalls.empty());
        rubOver(1);
        EXPECT_EQ(lead->opacity(), 255);
        EXPECT_EQ(other->opacity(), 255);
        EXPECT_EQ(doneCalls, std::vector<int>{255});  // after the layers took their final opacity
        EXPECT_FALSE(ready);
        EXPECT_FALSE(held);
        EXPECT_FALSE(rubbing->loopSoundOn());
        rubOver(5);  // a finished row is left alone
        EXPECT_EQ(doneCalls.size(), 1u);
    }
}

TEST_F(RubbingTest, ALoweringRowCompletesOnThe206thRubAndStopsTheLoopBeforeItsSounds) {
    RubRow r = row(RubDone::below(51), -1);
    r.layers = {lead};
    r.doneOpacity = 0;
    rubbing->add(std::move(r));
    // Set after the row is added, which works because opacity is read at each rub. 255 - 205 = 50
    // is the first value below 51, so the 206th rub completes.
    lead->setOpacity(255);
    rubOver(205);
    EXPECT_EQ(lead->opacity(), 50);
    rubOver(1);
    EXPECT_EQ(lead->opacity(), 0);
    ASSERT_EQ(doneCalls.size(), 1u);
    EXPECT_EQ(effectFiles(), (std::vector<std::string>{"sounds/spa-scene/towel.mp3", "sounds/completion.mp3",
                                                       "sounds/expressions/wow.mp3"}));
    // The loop is stopped before the completion sounds play.
    std::vector<std::string> order;
    // Effects and stops are kept in one list, since separate lists could not show that the stop
    // falls between the loop and the completion sounds.
    for (const auto& e : trace())
        if (e["ev"] == "stopEffects" || e["ev"] == "effect") order.push_back(e["ev"]);
    EXPECT_EQ(order, (std::vector<std::string>{"effect", "stopEffects", "effect", "effect"}));
}

TEST_F(RubbingTest, MovesAwayFromTheTargetMoveTheToolAndBubblesButRubNothing) {
    RubRow r = row(RubDone::above(249));
    r.bubbles = bubbles.get();
    rubbing->add(std::move(r));
    hand->setVisible(true);
    // The tool's box here spans 180 to 220 on both axes, far from the target, so neither the loop
    // nor the hiding of the hint is triggered.
    rubbing->moved({200, 200});
    EXPECT_EQ(tool->position(), Vec2(200, 200));
    EXPECT_EQ(bubbles->position(), Vec2(200, 200));
    EXPECT_TRUE(bubbles->isActive());
    EXPECT_EQ(lead->opacity(), 0);
    EXPECT_TRUE(effectFiles().empty());
    EXPECT_TRUE(hand->isVisible());
    // Just touching the target's edge is a rub.
    rubbing->moved({500 - 50 - 20 + 1, 300});
    EXPECT_EQ(lead->opacity(), 1);
    EXPECT_FALSE(hand->isVisible());
}

TEST_F(RubbingTest, RowsWithAFlagClearAreLeftAlone) {
    rubbing->add(row(RubDone::above(249)));
    // Clears one flag at a time, to show that neither alone is enough. The last pass leaves `held`
    // false, so the release below finds nothing to let go.
    for (auto [r, h] : {std::pair{false, true}, std::pair{true, false}}) {
        ready = r;
        held = h;
        rubbing->moved({500, 300});
        EXPECT_EQ(tool->position(), Vec2(100, 100));
        EXPECT_EQ(lead->opacity(), 0);
    }
    rubbing->released();
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(events("stopEffects").empty());
}

TEST_F(RubbingTest, TheLoopStartsOncePerDragAndAReleaseKeepsTheOpacityReached) {
    RubRow r = row(RubDone::above(249));
    r.bubbles = bubbles.get();
    rubbing->add(std::move(r));
    rubOver(30);
    EXPECT_TRUE(rubbing->loopSoundOn());
    EXPECT_EQ(effectFiles().size(), 1u);
    hand->setVisible(true);
    rubbing->released();
    EXPECT_FALSE(held);
    // Letting go ends the drag but not the row, so it can be picked up again.
    EXPECT_TRUE(ready);
    EXPECT_FALSE(rubbing->loopSoundOn());
    EXPECT_FALSE(bubbles->isActive());
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(events("stopEffects").size(), 1u);
    EXPECT_EQ(lead->opacity(), 30);
    rubbing->released();  // nothing held any more
    EXPECT_EQ(releases, 1);

    // The test sets this itself, as a level would on touch. Rubbing resumes from 30, and the loop
    // starts a second time.
    held = true;  // taken again
    rubOver(20);
    EXPECT_EQ(lead->opacity(), 50);
    EXPECT_EQ(effectFiles().size(), 2u);
}

TEST_F(RubbingTest, ARowThatLeavesTheHintAloneKeepsItThroughRubAndRelease) {
    RubRow r = row(RubDone::above(249));
    r.hidesHint = false;
    rubbing->add(std::move(r));
    hand->setVisible(true);
    rubOver(3);
    rubbing->released();
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(lead->opacity(), 3);
}

TEST_F(RubbingTest, MissingNodesLeaveTheRowWithoutEffect) {
    RubRow r = row(RubDone::above(249));
    r.target = nullptr;
    // The first layer is the missing one, and the second must still stay at 0 while the tool
    // follows the finger.
    r.layers = {nullptr, other};
    rubbing->add(std::move(r));
    rubbing->moved({500, 300});
    EXPECT_EQ(tool->position(), Vec2(500, 300));
    EXPECT_EQ(other->opacity(), 0);
    RubRow noTool = row(RubDone::above(249));
    noTool.tool = nullptr;
    // The first row is still present with both flags set, so this move runs through both
    // incomplete rows, and neither may start the loop.
    rubbing->add(std::move(noTool));
    rubbing->moved({500, 300});
    EXPECT_TRUE(effectFiles().empty());
}
