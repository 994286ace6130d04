/*
 * Sends touches and keys through the director's event dispatcher and checks which listeners hear
 * them, and in what order. Each listener appends a word to one shared log string, so a single
 * comparison covers both who was called and when. The tests make a scene the running one, attach
 * listeners to nodes or give them fixed priorities, and then play input through the base fixture's
 * helpers. A listener claims a touch by returning true from its began handler, and it hears the
 * rest of that touch only if it did.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestGame.h"
#include "engine/scene/Scene.h"

using namespace engine;

class EventsTest : public TestGame {
protected:
    // A listener on `node` that records its name and claims when asked to.
    Ref<TouchListener> probe(Node* node, const std::string& name, bool claims, bool swallows) {
        // The handlers run after this function has returned, so they capture the name and the
        // claim by value. Callers drop the returned reference and still expect to be called, so
        // the dispatcher has to hold one of its own.
        auto l = TouchListener::create();
        l->swallowTouches = swallows;
        l->onTouchBegan = [this, name, claims](Touch&) { log += name + ".began "; return claims; };
        l->onTouchMoved = [this, name](Touch&) { log += name + ".moved "; };
        l->onTouchEnded = [this, name](Touch&) { log += name + ".ended "; };
        director().eventDispatcher().addListenerWithSceneGraphPriority(l, node);
        return l;
    }
    std::string log;
};

TEST_F(EventsTest, TopMostNodeHearsFirstAndSwallowingHidesTheTouchBelow) {
    struct Case { bool topClaims; bool topSwallows; std::string expected; };
    // Swallowing works only together with claiming: in the third case the top node swallows but
    // declines, so the touch still reaches the bottom one. When both claim and nothing is
    // swallowed, each step goes to both, top first.
    const Case cases[] = {
        {true, true, "top.began bottom? top.moved top.ended "},
        {true, false, "top.began bottom.began top.moved bottom.moved top.ended bottom.ended "},
        {false, true, "top.began bottom.began bottom.moved bottom.ended "},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset director, so no scene or listener carries over from the
        // case before.
        director().reset();
        auto scene = Scene::create();
        auto bottom = Node::create(), top = Node::create();
        scene->addChild(bottom, 0);
        scene->addChild(top, 1);
        runScene(scene);
        log.clear();
        probe(top.get(), "top", c.topClaims, c.topSwallows);
        probe(bottom.get(), "bottom", true, true);
        touchDown({1.f, 1.f});
        touchMove({2.f, 2.f});
        touchUp({2.f, 2.f});
        std::string expected = c.expected;
        // "bottom? " marks the place where the lower node must stay silent. Erasing its eight
        // characters turns the first case into "top.began top.moved top.ended ".
        if (auto at = expected.find("bottom? "); at != std::string::npos) expected.erase(at, 8);
        EXPECT_EQ(log, expected);
    }
}

TEST_F(EventsTest, FixedPrioritiesSurroundTheSceneGraph) {
    auto scene = Scene::create();
    auto node = Node::create();
    scene->addChild(node);
    runScene(scene);
    auto fixed = [this](const std::string& name, int priority) {
        auto l = TouchListener::create();
        // Declining the touch lets it travel on, so one touchDown passes through all the
        // listeners.
        l->onTouchBegan = [this, name](Touch&) { log += name + " "; return false; };
        director().eventDispatcher().addListenerWithFixedPriority(l, priority);
    };
    // The listeners are added out of order on purpose, so the result can only come from their
    // priorities: negative ones run before the scene graph, lowest first, and positive ones after
    // it.
    fixed("plus1", 1);
    probe(node.get(), "graph", false, false);
    fixed("minus5", -5);
    fixed("minus1", -1);
    touchDown({0.f, 0.f});
    EXPECT_EQ(log, "minus5 minus1 graph.began plus1 ");
}

TEST_F(EventsTest, RemovingAllListenersSilencesTouchesAndKeys) {
    auto scene = Scene::create();
    auto node = Node::create();
    scene->addChild(node);
    runScene(scene);
    probe(node.get(), "n", true, true);
    auto keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode) { log += "key "; };
    director().eventDispatcher().addListenerWithSceneGraphPriority(keys, node.get());
    director().eventDispatcher().removeAllEventListeners();
    touchDown({0.f, 0.f});
    // Key input is queued, so it takes the following frame to deliver it. Without that frame the
    // log would be empty whether or not the listeners were removed.
    director().queueInput(KeyInput{KeyCode::Back, false});
    frame();
    EXPECT_EQ(log, "");
}

TEST_F(EventsTest, ListenerOfANodeOutsideTheRunningSceneHearsNothing) {
    auto scene = Scene::create();
    runScene(scene);
    // This node is never added to the scene. Its listener would claim and swallow the touch if it
    // were asked.
    auto loose = Node::create();
    probe(loose.get(), "loose", true, true);
    touchDown({0.f, 0.f});
    EXPECT_EQ(log, "");
}

TEST_F(EventsTest, EachFingerIsItsOwnTouch) {
    auto scene = Scene::create();
    auto back = Node::create(), button = Node::create();
    scene->addChild(back, 0);
    scene->addChild(button, 1);
    runScene(scene);
    // The button claims touches on its right half (x > 50), the backdrop every other touch.
    auto listener = [this](Node* node, const std::string& name, bool rightHalfOnly) {
        auto l = TouchListener::create();
        l->swallowTouches = true;
        l->onTouchBegan = [this, name, rightHalfOnly](Touch& t) {
            // The button lies above the backdrop and is asked first. Declining at x = 50 or less
            // hands the touch down, so x = 10 goes to "back" and x = 80 to "button".
            if (rightHalfOnly && t.location.x <= 50) return false;
            log += name + ".began" + std::to_string(t.id) + " ";
            return true;
        };
        l->onTouchMoved = [this, name](Touch& t) { log += name + ".moved" + std::to_string(t.id) + " "; };
        l->onTouchEnded = [this, name](Touch& t) { log += name + ".ended" + std::to_string(t.id) + " "; };
        l->onTouchCancelled = [this, name](Touch& t) { log += name + ".cancelled" + std::to_string(t.id) + " "; };
        director().eventDispatcher().addListenerWithSceneGraphPriority(l, node);
    };
    listener(back.get(), "back", false);
    listener(button.get(), "button", true);

    touchDown({10, 10}, 1);   // finger 1 rests on the backdrop
    touchDown({80, 10}, 0);   // finger 0 taps the button
    // Moves follow the finger's id to whoever claimed it, not the latest touch: finger 1 still
    // belongs to the backdrop after finger 0 has gone down on the button.
    touchMove({10, 20}, 1);
    touchMove({81, 10}, 0);
    touchUp({81, 10}, 0);
    touchMove({10, 30}, 1);
    touchUp({10, 30}, 1);
    EXPECT_EQ(log, "back.began1 button.began0 back.moved1 button.moved0 button.ended0 back.moved1 back.ended1 ");

    // A finger that goes down again before its last touch ended: that touch is cancelled first.
    log.clear();
    touchDown({80, 10}, 0);
    touchDown({10, 10}, 0);
    // This one release ends only the second touch; the first was closed by its cancellation.
    touchUp({10, 10}, 0);
    EXPECT_EQ(log, "button.began0 button.cancelled0 back.began0 back.ended0 ");
}
