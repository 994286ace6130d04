// The tap-step table: the box, the flag and the condition gate a step; the flag is cleared at
// the tap and the next flags are set only by the chain's end; rows act in order in one touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGame.h"
#include "engine/scene/Scene.h"
#include "levels/TapSteps.h"

using namespace engine;
using namespace engine::act;

class TapStepsTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        auto s = Scene::create();
        layer = Node::create();
        s->addChild(layer, 0);
        for (int i = 0; i < 2; ++i) {
            auto box = Node::create();
            box->setContentSize({100, 100});
            box->setPosition(i * 200.f, 0.f);  // boxes at x 0..100 and 200..300
            layer->addChild(box, 0);
            boxes.push_back(box.get());
        }
        runScene(s);
    }
    Ref<Node> layer;
    std::vector<Node*> boxes;
    std::vector<std::string> log;
};

TEST_F(TapStepsTest, OnlyATapInTheBoxWhileTheFlagIsSetActsAndTheNextFlagWaitsForTheChain) {
    bool first = true, second = false;
    TapSteps steps(*layer, [&] { log.push_back("click"); });
    steps.add(TapStep(boxes[0], &first)
                  .now([&] { log.push_back("first"); })
                  .chain(boxes[0], [] { return std::vector<ActionRef>{wait(1.f)}; })
                  .then({&second}));
    steps.add(TapStep(boxes[1], &second).now([&] { log.push_back("second"); }));

    EXPECT_EQ(steps.tap({250, 50}), 0);  // second's flag is not set
    EXPECT_EQ(steps.tap({150, 50}), 0);  // in no box
    EXPECT_EQ(steps.tap({50, 50}), 1);
    EXPECT_FALSE(first);
    EXPECT_EQ(steps.tap({50, 50}), 0);  // cleared at the tap
    advance(0.9);
    EXPECT_FALSE(second);
    advance(0.2);
    EXPECT_TRUE(second);
    EXPECT_EQ(steps.tap({250, 50}), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "first", "click", "second"}));
}

TEST_F(TapStepsTest, ARowMadeReadyByAnEarlierRowActsInTheSameTouch) {
    bool ready = true, mixing = false;
    int count = 0;
    TapSteps steps(*layer);
    steps.add(TapStep(boxes[0], &ready).now([&] { ++count; }));
    steps.add(TapStep::anywhere().when([&] { return count == 1 && !mixing; }).now([&] { mixing = true; }));
    EXPECT_EQ(steps.tap({50, 50}), 2);
    EXPECT_TRUE(mixing);
}

TEST_F(TapStepsTest, AMissingNodeNeverActsAndAMissingChainNodeFallsBackToTheLayer) {
    bool ready = true, chained = true, done = false;
    TapSteps steps(*layer);
    steps.add(TapStep(nullptr, &ready).now([&] { done = true; }));
    steps.add(TapStep(boxes[0], &chained).chain(nullptr, [] { return std::vector<ActionRef>{wait(0.5f)}; }).then({&done}));
    EXPECT_EQ(steps.tap({50, 50}), 1);
    EXPECT_TRUE(ready);
    advance(0.6);
    EXPECT_TRUE(done);
}
