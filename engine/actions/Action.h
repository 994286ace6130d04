#pragma once
// Depends on: core, scene.
//
// Timed actions: small objects a node runs to change itself over time. Durations are in seconds
// of virtual time; the director steps the actions of every running node by the frame's dt.
// Actions are built with the factory functions at the end of this header and composed into
// chains: sequence(wait(0.4), call([this] { ... })).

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

class MoveTo : public FiniteTimeAction {
public:
    MoveTo(float d, Vec2 to) : FiniteTimeAction(d), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    Vec2 from_, to_;
};

// Moves by an offset. Moves stack: a move-by running beside other position changes (another
// move-by, a bob) adds its own offset to wherever the node is moved meanwhile.
class MoveBy : public FiniteTimeAction {
public:
    MoveBy(float d, Vec2 by) : FiniteTimeAction(d), by_(by) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    Vec2 from_, by_, last_;
};

class ScaleTo : public FiniteTimeAction {
public:
    ScaleTo(float d, float sx, float sy) : FiniteTimeAction(d), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float fromX_ = 1.f, fromY_ = 1.f, toX_, toY_;
};

class ScaleBy : public ScaleTo {
public:
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
private:
    float byX_, byY_;
};

class RotateTo : public FiniteTimeAction {
public:
    RotateTo(float d, float degrees) : FiniteTimeAction(d), to_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float from_ = 0.f, to_;
};

class RotateBy : public FiniteTimeAction {
public:
    RotateBy(float d, float degrees) : FiniteTimeAction(d), by_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float from_ = 0.f, by_;
};

class FadeTo : public FiniteTimeAction {
public:
    FadeTo(float d, unsigned char to) : FiniteTimeAction(d), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    unsigned char from_ = 255, to_;
};

class TintTo : public FiniteTimeAction {
public:
    TintTo(float d, Color3B to) : FiniteTimeAction(d), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    Color3B from_, to_;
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
inline ActionRef moveTo(float d, Vec2 p) { return std::make_shared<MoveTo>(d, p); }
inline ActionRef moveBy(float d, Vec2 p) { return std::make_shared<MoveBy>(d, p); }
inline ActionRef scaleTo(float d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
inline ActionRef scaleTo(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
inline ActionRef scaleBy(float d, float s) { return std::make_shared<ScaleBy>(d, s, s); }
inline ActionRef rotateTo(float d, float deg) { return std::make_shared<RotateTo>(d, deg); }
inline ActionRef rotateBy(float d, float deg) { return std::make_shared<RotateBy>(d, deg); }
inline ActionRef fadeTo(float d, unsigned char o) { return std::make_shared<FadeTo>(d, o); }
inline ActionRef fadeIn(float d) { return fadeTo(d, 255); }
inline ActionRef fadeOut(float d) { return fadeTo(d, 0); }
inline ActionRef tintTo(float d, unsigned char r, unsigned char g, unsigned char b) {
    return std::make_shared<TintTo>(d, Color3B{r, g, b});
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
