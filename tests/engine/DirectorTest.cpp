/*
 * Drives the director through small scenes and checks scene changes, fades, background pauses,
 * coordinate mapping and queued tasks. The tests move time themselves with frame(), advance() and
 * advanceTo(), so the moment of each change can be stated in advance. Scene changes are read back
 * from the "scene" trace events, whose names come from the layer that namedScene() puts in the
 * scene.
 */
#include <gtest/gtest.h>

#include "TestGame.h"
#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace engine::act;

namespace {
// The name goes on the layer, not on the scene, and it is what the trace reports ("First.show").
// The layer is also the scene's first child, which the touch test relies on to find a node for its
// listener.
Ref<Scene> namedScene(const std::string& name) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    layer->setName(name);
    scene->addChild(layer);
    return scene;
}
}  // namespace

class DirectorTest : public TestGame {
protected:
    std::vector<std::pair<std::string, double>> phases() const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& e : events("scene"))
            out.emplace_back(e["name"].get<std::string>() + "." + e["phase"].get<std::string>(), e["t"].get<double>());
        return out;
    }
};

TEST_F(DirectorTest, FirstSceneShowsAndIsReadyOnTheFirstFrame) {
    runScene(namedScene("First"));
    const auto p = phases();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], (std::pair<std::string, double>{"First.show", 0.0}));
    EXPECT_EQ(p[1], (std::pair<std::string, double>{"First.ready", 0.0}));
}

TEST_F(DirectorTest, FadeShowsTheNewSceneAtOnceAndFinishesHalfASecondLater) {
    auto first = namedScene("First");
    runScene(first);
    first->runAction(sequence(wait(0.4f), call([] { engine::director().replaceScene(namedScene("Second")); })));
    // With the local reference dropped, the weak one tells whether the director still holds the
    // old scene.
    Weak<Scene> old = first;
    first.reset();
    advanceTo(0.4);
    EXPECT_TRUE(director().isInTransition());
    // One frame (1/30 s) before the end: the fade starts at 0.4 and lasts 0.5, so it must still
    // run here and be over at 0.9.
    advanceTo(0.9 - 1.0 / 30.0);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_FALSE(old.expired());
    advanceTo(0.9);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(old.expired());  // released when the fade ends
    const auto p = phases();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[2].first, "Second.show");
    EXPECT_NEAR(p[2].second, 0.4, 1e-9);
    EXPECT_EQ(p[3].first, "First.exit");
    EXPECT_EQ(p[4].first, "Second.ready");
    EXPECT_NEAR(p[4].second, 0.9, 1e-9);
}

TEST_F(DirectorTest, TouchesAreNotDeliveredDuringTheFade) {
    runScene(namedScene("First"));
    int touches = 0;
    auto second = namedScene("Second");
    auto l = TouchListener::create();
    l->onTouchBegan = [&](Touch&) { ++touches; return true; };
    director().eventDispatcher().addListenerWithSceneGraphPriority(l, second->children().front().get());
    director().replaceScene(second);
    frame();
    tap({5.f, 5.f});
    EXPECT_EQ(touches, 0);
    // 0.6 s outlasts the half-second fade. The same tap now arrives, which shows that the fade
    // held back the first one and the listener itself works.
    advance(0.6);
    tap({5.f, 5.f});
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, BackgroundFreezesARunningSequenceAndForegroundResumesIt) {
    auto scene = namedScene("S");
    auto node = Node::create();
    scene->addChild(node);
    runScene(scene);
    // 100 points in one second: x is 50 at the pause, and 9 frames of 1/30 s add 30, giving 80.
    // Counting the paused time would have ended the move at 100.
    node->runAction(moveTo(1.0f, {100.f, 0.f}));
    advanceTo(0.5);
    const float at = node->position().x;
    director().stopAnimation();
    advanceTo(10.0);
    EXPECT_EQ(node->position().x, at);
    director().startAnimation();
    for (int i = 0; i < 9; ++i) frame();
    EXPECT_NEAR(node->position().x, 80.f, 0.01f);  // 0.5 s + 9 frames: no time jump after the pause
}

TEST_F(DirectorTest, BackgroundDuringAFadeResumesTheFadeWhereItStopped) {
    runScene(namedScene("First"));
    director().replaceScene(namedScene("Second"));
    frame();
    // Roughly 0.2 s of the fade is used before the pause. The 3 s in the background must not
    // count; 0.25 s more stays under 0.5, and the last 0.1 s passes it.
    advance(0.2);
    director().stopAnimation();
    advance(3.0);
    EXPECT_TRUE(director().isInTransition());
    director().startAnimation();
    advance(0.25);
    EXPECT_TRUE(director().isInTransition());
    advance(0.1);
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(DirectorTest, ExactFitMapsTheDesignAreaOntoAnyFrame) {
    director().setFrameSize({1920.f, 1080.f});
    EXPECT_EQ(director().designSize(), Size(960.f, 640.f));
    EXPECT_FLOAT_EQ(director().viewScaleX(), 2.f);
    // Each axis has its own scale, 1920/960 = 2 and 1080/640 = 1.6875, so the frame's centre (960,
    // 540) comes back as (480, 320).
    EXPECT_FLOAT_EQ(director().viewScaleY(), 1080.f / 640.f);
    const Vec2 centre = director().frameToDesign({960.f, 540.f});
    EXPECT_FLOAT_EQ(centre.x, 480.f);
    EXPECT_FLOAT_EQ(centre.y, 320.f);
}

TEST_F(DirectorTest, MainThreadTasksRunAtTheNextFrame) {
    runScene(namedScene("S"));
    int ran = 0;
    director().runOnMainThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    frame();
    EXPECT_EQ(ran, 1);
}
