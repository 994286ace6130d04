#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"

using namespace engine;

namespace {

// At 10 frames a second and the 30 fps test clock, frame f shows 3 * f clock frames after play.
// "a" moves from x 0 to 100 over frames 0-10 (linear) and back to 0 by frame 20 (backOut);
// "b" turns 0 -> 90 over frames 30-40 (sineIn) and swaps visibility and picture at frame 35.
const char* kFile = R"({
  "format": "lumisette-scene", "version": 1, "fps": 10,
  "root": {"name": "root", "children": [
    {"name": "a", "type": "node"},
    {"name": "holder", "children": [{"name": "b", "type": "sprite", "picture": "one.png"}]}]},
  "animations": [{"name": "move", "start": 0, "end": 10}, {"name": "back", "start": 10, "end": 20},
                 {"name": "turn", "start": 30, "end": 40}, {"name": "blink", "start": 5, "end": 5}],
  "tracks": [
    {"node": "a", "property": "position", "keys": [
       {"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 0], "ease": "backOut"},
       {"frame": 20, "value": [0, 0]}]},
    {"node": "b", "property": "rotation", "keys": [
       {"frame": 30, "value": 0, "ease": "sineIn"}, {"frame": 40, "value": 90}]},
    {"node": "b", "property": "visible", "keys": [{"frame": 30, "value": true}, {"frame": 35, "value": false}]},
    {"node": "b", "property": "picture", "keys": [{"frame": 30, "value": "one.png"}, {"frame": 35, "value": "two.png"}]}
  ]})";

}  // namespace

class TimelineTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        director().files().addSearchPath(dataDir().string());
        std::ofstream(dataDir() / "anim.csb") << kFile;
        screen = Scene::create();
        root = SceneReader::createNode("anim.csb");
        ASSERT_TRUE(root);
        screen->addChild(root);
        runScene(screen);
        a = root->getChildByName("a");
        b = dynamic_cast<Sprite*>(findChild(root.get(), "b"));
    }
    Ref<Timeline> timeline() {
        Ref<Timeline> t = SceneReader::createTimeline("anim.csb");
        root->runAction(t);
        return t;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    Ref<Scene> screen;
    Ref<Node> root;
    Node* a = nullptr;
    Sprite* b = nullptr;
};

TEST_F(TimelineTest, FramesShowAtTheirTimesWithEasedValues) {
    auto t = timeline();
    t->play("move", false);
    EXPECT_EQ(t->currentFrame(), 0);  // the start frame shows at once
    frames(3);                         // 0.1 s: frame 1
    EXPECT_EQ(t->currentFrame(), 1);
    EXPECT_NEAR(a->position().x, 10.f, 1e-3);
    frames(27);  // 1.0 s: the end frame
    EXPECT_EQ(t->currentFrame(), 10);
    EXPECT_FLOAT_EQ(a->position().x, 100.f);
    EXPECT_FALSE(t->isPlaying());
    frames(30);
    EXPECT_EQ(t->currentFrame(), 10);  // once: it stays on the end frame

    t->play("back", false);
    frames(3);  // frame 11, one tenth into a backOut segment: past the linear share
    EXPECT_GT(100.f - a->position().x, 10.f);

    t->gotoFrameAndPause(35);
    EXPECT_NEAR(b->rotation(), 90.f * (1.f - std::cos(0.5f * 3.14159265f / 2.f)), 1e-3);
    EXPECT_FALSE(b->isVisible());  // stepped: false from frame 35 on
    EXPECT_EQ(b->pictureName(), "two.png");
    t->gotoFrameAndPause(34);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->pictureName(), "one.png");
    t->gotoFrameAndPause(500);  // past every key: the last values hold
    EXPECT_FLOAT_EQ(b->rotation(), 90.f);
    EXPECT_FLOAT_EQ(a->position().x, 0.f);
}

TEST_F(TimelineTest, PauseHoldsTheFrameAndResumePlaysOn) {
    auto t = timeline();
    t->play("move", false);
    frames(6);
    t->gotoFrameAndPause(4);
    frames(30);
    EXPECT_EQ(t->currentFrame(), 4);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_NEAR(a->position().x, 40.f, 1e-3);
    t->resume();
    frames(3);
    EXPECT_EQ(t->currentFrame(), 5);
    t->pause();
    frames(9);
    EXPECT_EQ(t->currentFrame(), 5);
}

TEST_F(TimelineTest, LastFrameCallbackFiresWhenTheEndShowsAndAtEachLoop) {
    auto t = timeline();
    std::vector<double> ends;
    t->setLastFrameCallback([&] { ends.push_back(now()); });
    const double start = now();
    t->play("move", true);
    EXPECT_FLOAT_EQ(t->animationDuration("move"), 1.0f);
    advance(3.0);
    // Ends at 1.0 s, then every 1.1 s (a cycle is 11 frames): 1.0 and 2.1 before 3.0.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0] - start, 1.0, 1e-6);
    EXPECT_NEAR(ends[1] - start, 2.1, 1e-6);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->currentFrame(), 8);  // the third cycle began with frame 0 at 2.2 s

    // A one-frame animation played once ends on the first step.
    ends.clear();
    t->play("blink", false);
    EXPECT_TRUE(ends.empty());
    frames(1);
    EXPECT_EQ(ends.size(), 1u);
    frames(5);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(TimelineTest, ACallbackMayStartTheNextAnimation) {
    auto t = timeline();
    int calls = 0;
    t->setLastFrameCallback([&] {
        if (++calls == 1) t->play("turn", false);
    });
    t->play("move", true);
    advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t->currentFrame(), 30);
    advance(1.0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(t->currentFrame(), 40);
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(TimelineTest, TwoCopiesOfOneFileRunOnOneNodeIndependently) {
    auto zoom = timeline();
    auto turn = timeline();
    zoom->play("move", false);
    turn->play("turn", true);
    frames(15);  // 0.5 s: frame 5 of "move", frame 35 of "turn"
    EXPECT_EQ(zoom->currentFrame(), 5);
    EXPECT_EQ(turn->currentFrame(), 35);
    // Each copy moves its own node; the other's held value does not undo it.
    EXPECT_NEAR(a->position().x, 50.f, 1e-3);
    EXPECT_GT(b->rotation(), 0.f);
    frames(6);
    EXPECT_NEAR(a->position().x, 70.f, 1e-3);
    EXPECT_EQ(turn->currentFrame(), 37);
    zoom->gotoFrameAndPause(2);
    EXPECT_TRUE(turn->isPlaying());
    EXPECT_EQ(turn->currentFrame(), 37);
}

TEST_F(TimelineTest, AMissingAnimationIsReportedAndChangesNothing) {
    auto t = timeline();
    t->play("move", false);
    frames(3);
    t->play("dance", true);
    EXPECT_EQ(t->currentFrame(), 1);
    EXPECT_TRUE(t->isPlaying());
    const auto missing = events("missing");
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing.back()["what"], "animation");
    EXPECT_EQ(missing.back()["name"], "dance");
    EXPECT_FALSE(t->hasAnimation("dance"));
    EXPECT_EQ(t->animationDuration("dance"), 0.f);
}

TEST_F(TimelineTest, ATimelinePlayedBeforeItRunsShowsWhenItStarts) {
    Ref<Timeline> t = SceneReader::createTimeline("anim.csb");
    t->gotoFrameAndPause(5);
    a->setPosition(7, 7);
    root->runAction(t);
    EXPECT_NEAR(a->position().x, 50.f, 1e-3);  // the tracks found their nodes below the runner
}
