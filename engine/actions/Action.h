#pragma once
// Depends on: core, scene.
//
// Timed actions: small objects a node runs to change itself over time. Durations are in seconds
// of virtual time; the director steps the actions of every running node by the frame's dt.
// Actions are built with the factory functions at the end of this header and composed into
// chains: sequence(wait(0.4), call([this] { ... })).

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

// An action with a known duration, driven by its progress t in [0, 1]. Composite and eased
// actions drive their parts through update(t), so a whole chain can be eased as one.
class FiniteTimeAction : public Action {
public:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0.f ? 0.f : duration) {}
    float duration() const { return duration_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    // Sets the state at progress t (0 at the start, 1 at the end).
    virtual void update(float t) = 0;
    // Time stepped beyond the end (carried into the next action of a repeat).
    double overshoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0; }

protected:
    float duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

using ActionRef = Ref<FiniteTimeAction>;

// ---------------------------------------------------------------- instant actions

class CallFunc : public FiniteTimeAction {
public:
    explicit CallFunc(std::function<void()> fn) : FiniteTimeAction(0.f), fn_(std::move(fn)) {}
    void update(float t) override;
private:
    std::function<void()> fn_;
};

class Show : public FiniteTimeAction {
public:
    Show() : FiniteTimeAction(0.f) {}
    void update(float) override;
};

class Hide : public FiniteTimeAction {
public:
    Hide() : FiniteTimeAction(0.f) {}
    void update(float) override;
};

class RemoveSelf : public FiniteTimeAction {
public:
    RemoveSelf() : FiniteTimeAction(0.f) {}
    void update(float) override;
};

class Place : public FiniteTimeAction {
public:
    explicit Place(Vec2 p) : FiniteTimeAction(0.f), p_(p) {}
    void update(float) override;
private:
    Vec2 p_;
};

// ---------------------------------------------------------------- interval actions

class DelayTime : public FiniteTimeAction {
public:
    using FiniteTimeAction::FiniteTimeAction;
    void update(float) override {}
};

// What a property animation changes, and the numbers it has: position (x, y in design points),
// scale (x, y), rotation (degrees, clockwise), opacity (0-255), color (red, green, blue, 0-255).
enum class Property { Position, Scale, Rotation, Opacity, Color };

// Takes one property of the node in a straight line from its value at the start to a value
// given as the end (To) or against the start (By: an offset; for the scale, a factor). A To
// ends on its value exactly, and a rotation To turns the short way round (at most 180 degrees).
// Opacity and color go in whole steps (rounded). Moves by an offset stack: a position By running
// beside other position changes (another move-by, a bob) adds its own offset to wherever the
// node is moved meanwhile. The factories below (moveTo, scaleBy, fadeIn, tintTo, ...) make them.
class PropertyAnimation : public FiniteTimeAction {
public:
    enum class Mode { To, By };
    // The property's numbers in its order; those it does not have are unused.
    using Values = std::array<float, 3>;

    PropertyAnimation(float duration, Property property, Mode mode, Values values)
        : FiniteTimeAction(duration), property_(property), mode_(mode), given_(values) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Values read() const;
    void write(const Values& v);

    Property property_;
    Mode mode_;
    Values given_;
    Values from_{}, delta_{}, end_{};  // set at the start; end_: where a To lands
    Values last_{};                    // what the last update set (for stacking moves)
};

// ---------------------------------------------------------------- composites

// Runs its actions one after another; the time left over by one goes to the next.
class Sequence : public FiniteTimeAction {
public:
    explicit Sequence(std::vector<ActionRef> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    std::vector<ActionRef> actions_;
    std::vector<float> starts_;  // start time of each action within the sequence
    int current_ = -1;           // the action last updated
    bool currentStarted_ = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    explicit Spawn(std::vector<ActionRef> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    std::vector<ActionRef> actions_;
    std::vector<bool> finished_;
};

// Runs an action `times` times.
class Repeat : public FiniteTimeAction {
public:
    Repeat(ActionRef inner, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    ActionRef inner_;
    unsigned times_;
    unsigned cycle_ = 0;
};

// Runs an action again and again until it is stopped.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionRef inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
private:
    ActionRef inner_;
};

// ---------------------------------------------------------------- easing

enum class Curve {
    Linear,
    BounceIn, BounceOut, BounceInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    BackIn, BackOut, BackInOut,
    SineIn, SineOut, SineInOut,
};

// The curve at progress t; every curve maps 0 to 0 and 1 to 1 exactly.
float ease(Curve curve, float t);

class EaseAction : public FiniteTimeAction {
public:
    EaseAction(Curve curve, ActionRef inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    Curve curve_;
    ActionRef inner_;
};

// ---------------------------------------------------------------- factories

namespace act {

inline ActionRef wait(float seconds) { return std::make_shared<DelayTime>(seconds); }
inline ActionRef call(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
inline ActionRef show() { return std::make_shared<Show>(); }
inline ActionRef hide() { return std::make_shared<Hide>(); }
inline ActionRef removeSelf() { return std::make_shared<RemoveSelf>(); }
inline ActionRef place(Vec2 p) { return std::make_shared<Place>(p); }
inline ActionRef animate(float d, Property p, PropertyAnimation::Mode m, PropertyAnimation::Values v) {
    return std::make_shared<PropertyAnimation>(d, p, m, v);
}
inline ActionRef moveTo(float d, Vec2 p) { return animate(d, Property::Position, PropertyAnimation::Mode::To, {p.x, p.y}); }
inline ActionRef moveBy(float d, Vec2 p) { return animate(d, Property::Position, PropertyAnimation::Mode::By, {p.x, p.y}); }
inline ActionRef scaleTo(float d, float sx, float sy) {
    return animate(d, Property::Scale, PropertyAnimation::Mode::To, {sx, sy});
}
inline ActionRef scaleTo(float d, float s) { return scaleTo(d, s, s); }
inline ActionRef scaleBy(float d, float s) { return animate(d, Property::Scale, PropertyAnimation::Mode::By, {s, s}); }
inline ActionRef rotateTo(float d, float deg) { return animate(d, Property::Rotation, PropertyAnimation::Mode::To, {deg}); }
inline ActionRef rotateBy(float d, float deg) { return animate(d, Property::Rotation, PropertyAnimation::Mode::By, {deg}); }
inline ActionRef fadeTo(float d, unsigned char o) {
    return animate(d, Property::Opacity, PropertyAnimation::Mode::To, {static_cast<float>(o)});
}
inline ActionRef fadeIn(float d) { return fadeTo(d, 255); }
inline ActionRef fadeOut(float d) { return fadeTo(d, 0); }
inline ActionRef tintTo(float d, unsigned char r, unsigned char g, unsigned char b) {
    return animate(d, Property::Color, PropertyAnimation::Mode::To,
                   {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)});
}
template <class... A> ActionRef sequence(A... actions) {
    return std::make_shared<Sequence>(std::vector<ActionRef>{std::move(actions)...});
}
inline ActionRef sequenceOf(std::vector<ActionRef> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}
template <class... A> ActionRef spawn(A... actions) {
    return std::make_shared<Spawn>(std::vector<ActionRef>{std::move(actions)...});
}
inline ActionRef repeat(ActionRef a, unsigned times) { return std::make_shared<Repeat>(std::move(a), times); }
inline Ref<Action> repeatForever(ActionRef a) { return std::make_shared<RepeatForever>(std::move(a)); }
inline ActionRef eased(Curve c, ActionRef a) { return std::make_shared<EaseAction>(c, std::move(a)); }

}  // namespace act
}  // namespace engine
