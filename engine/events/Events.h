#pragma once
// Depends on: core.
//
// Input events and their listeners. Touch listeners are one-by-one: a listener claims a touch
// by returning true from onTouchBegan and then gets its moves and its end; a claimed touch on a
// swallowing listener reaches no later listener. Points are in design points.
//
// Several fingers: each finger (Touch::id, TouchInput::id) is its own touch, claimed and
// followed on its own; a listener hears only the moves and end of the fingers it claimed, and
// a finger resting on one listener changes nothing for another finger's touch. A Began for a
// finger whose last touch is still claimed cancels that touch first.

#include <functional>
#include <variant>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;          // where the finger is now
    Vec2 previousLocation;  // where it was at the last event
    Vec2 startLocation;     // where it went down
};

enum class KeyCode { Back, Backspace, Escape, Enter, Space, Other };

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

// Input as data, queued by a backend and delivered at the start of a frame.
struct TouchInput {
    enum class Phase { Began, Moved, Ended, Cancelled } phase;
    int id;
    Vec2 point;
};
struct KeyInput {
    KeyCode key;
    bool pressed;
};
using InputEvent = std::variant<TouchInput, KeyInput, Acceleration>;

class EventListener {
public:
    virtual ~EventListener() = default;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

private:
    bool enabled_ = true;
    // Set by the dispatcher.
    Node* node_ = nullptr;  // scene-graph listeners: the node whose drawing order ranks them
    int priority_ = 0;      // fixed-priority listeners: lower runs first; never 0
    bool registered_ = false;
    friend class EventDispatcher;
};

class TouchListener : public EventListener {
public:
    static Ref<TouchListener> create() { return std::make_shared<TouchListener>(); }
    bool swallowTouches = false;
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
};

class KeyboardListener : public EventListener {
public:
    static Ref<KeyboardListener> create() { return std::make_shared<KeyboardListener>(); }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

class AccelerationListener : public EventListener {
public:
    static Ref<AccelerationListener> create() { return std::make_shared<AccelerationListener>(); }
    std::function<void(const Acceleration&)> onAcceleration;
};

}  // namespace engine
