#pragma once
// Depends on: core, scene.
//
// Delivers input to listeners. Order for touches: fixed-priority listeners with a negative
// priority (lowest first), then scene-graph listeners from the top-most drawn node down, then
// positive fixed priorities. Scene-graph listeners hear only while their node is running.

#include <functional>
#include <map>
#include <vector>

#include "engine/events/Events.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    // The running engine's dispatcher; null when no engine runs.
    static EventDispatcher* current();

    // The tree whose scene-graph listeners hear, asked at each dispatch (the director's running
    // scene); none: only fixed-priority listeners hear.
    void setRoot(std::function<Node*()> root) { root_ = std::move(root); }

    void addListenerWithSceneGraphPriority(const Ref<EventListener>& listener, Node* node);
    // priority must not be 0.
    void addListenerWithFixedPriority(const Ref<EventListener>& listener, int priority);
    void removeListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    // Removes every touch, key, acceleration and widget listener of the game.
    void removeAllEventListeners();
    size_t listenerCount() const { return listeners_.size(); }

    void dispatch(const InputEvent& event);
    void dispatchTouch(TouchInput::Phase phase, int id, Vec2 point);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchAcceleration(const Acceleration& a);

    // Called by a node's destructor: its listeners go with it.
    void forgetNode(Node* node);

private:
    std::vector<Ref<EventListener>> orderedListeners(Node* root) const;

    Node* root() const { return root_ ? root_() : nullptr; }

    std::function<Node*()> root_;
    std::vector<Ref<EventListener>> listeners_;
    struct Claim {
        Touch touch;
        std::vector<Weak<EventListener>> claimers;
    };
    std::map<int, Claim> claims_;  // touch id -> who claimed it
};

}  // namespace engine
