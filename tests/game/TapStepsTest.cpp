// The tap-step table: the box, the flag and the condition gate a step; the flag is cleared at
// the tap and the next flags are set only by the chain's end; rows act in order in one touch;
// and the verdict a touch gets from the rows and from dragged items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGame.h"
#include "engine/scene/Scene.h"
#include "levels/DragToTarget.h"
#include "levels/TapSteps.h"
#include "screen/TouchVerdict.h"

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

// The verdict of a touch: a touch that nothing answered but that met a row waiting for its flag
// is refused, naming the row's node; one that also made a row act, or met nothing, is not. A
// dragged item let go off its target is refused at once, as is a pick-up of an item not live.
TEST_F(TapStepsTest, ATouchThatMetOnlyWaitingRowsIsRefusedNamingTheNode) {
    boxes[0]->setName("comb");
    boxes[1]->setName("bowl");
    bool combReady = false, bowlReady = true;
    TapSteps steps(*layer);
    steps.add(TapStep(boxes[0], &combReady).now([] {}));
    steps.add(TapStep(boxes[1], &bowlReady).now([] {}).when([&] { return bowlReady; }));
    layer->setName("GamePlaySceneHairColor");
    TouchVerdict verdict(*layer);
    auto touch = [&](Vec2 p) {
        clearTrace();
        verdict.open();
        steps.tap(p, &verdict);
        verdict.close();
        std::vector<std::string> said;
        for (const auto& e : events("refused")) said.push_back(e["screen"].get<std::string>() + ": " + e["reason"].get<std::string>());
        return said;
    };
    using Said = std::vector<std::string>;
    EXPECT_EQ(touch({50, 50}), Said{"GamePlaySceneHairColor: the task of comb is not ready"});
    EXPECT_EQ(touch({150, 50}), Said{});  // on nothing
    EXPECT_EQ(touch({250, 50}), Said{});  // the bowl acts
    EXPECT_EQ(touch({250, 50}), Said{"GamePlaySceneHairColor: the task of bowl is not ready"});  // its flag went

    DragToTarget drag;
    boxes[0]->setName("glasses");
    const int glasses = drag.add(boxes[0], boxes[1]);
    clearTrace();
    verdict.open();
    EXPECT_TRUE(drag.pickUp({50, 50}, &verdict).empty());  // not live yet
    verdict.close();
    ASSERT_EQ(events("refused").size(), 1u);
    EXPECT_EQ(events("refused")[0]["reason"], "the task of glasses is not ready");
    drag.setLive(glasses, true);
    clearTrace();
    verdict.open();
    EXPECT_EQ(drag.pickUp({50, 50}, &verdict), std::vector<int>{glasses});
    verdict.close();
    drag.follow({50, 300});  // not over the bowl
    EXPECT_TRUE(events("refused").empty());
    drag.release(&verdict);
    ASSERT_EQ(events("refused").size(), 1u);
    EXPECT_EQ(events("refused")[0]["reason"], "glasses was let go off its target bowl");
}
