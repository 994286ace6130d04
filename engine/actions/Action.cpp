/*
 * Turns frame time into changes on a node. A finite action's step() adds up dt, converts the sum
 * to progress t and calls update(t), which sets the state for that progress. Sequences, spawns,
 * repeats and eases work out a progress for their parts and call update() on them directly, so the
 * parts' own clocks stand still; the endless repeat has no total length and steps its part by time
 * instead. A part has to be started before it is updated, since starting is when a property
 * animation reads the values it departs from.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Virtual time is summed from frame steps; an action counts as ended when it is this close.
constexpr double kEndSlack = 1e-5;

}  // namespace

// ---------------------------------------------------------------- FiniteTimeAction

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

void FiniteTimeAction::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    float t = 1.f;
    // With a duration of 2, an elapsed time of 0.5 gives t = 0.25, while 1.999995 is within the
    // slack and counts as the end. A zero duration skips the division and ends on its first step.
    if (duration_ > 0.f && elapsed_ < duration_ - kEndSlack)
        t = static_cast<float>(elapsed_ / duration_);
    if (t >= 1.f) done_ = true;  // before update: a callback may restart this action
    update(t);
}

// ---------------------------------------------------------------- instant

void CallFunc::update(float) {
    // Instants ignore t and act on every update, so whoever drives them must limit the calls:
    // step() does it with done_, Spawn with finished_.
    if (fn_) fn_();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent();
}
void Place::update(float) {
    if (target_) target_->setPosition(p_);
}

// ---------------------------------------------------------------- interval

PropertyAnimation::Values PropertyAnimation::read() const {
    // Slots a property does not use come back as zero, which lets the loops below run over all
    // three numbers whatever the property.
    switch (property_) {
    case Property::Position: return {target_->position().x, target_->position().y};
    case Property::Scale: return {target_->scaleX(), target_->scaleY()};
    case Property::Rotation: return {target_->rotation()};
    case Property::Opacity: return {static_cast<float>(target_->opacity())};
    case Property::Color: {
        const Color3B c = target_->color();
        return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
    }
    }
    return {};
}

void PropertyAnimation::write(const Values& v) {
    // Eased progress can fall below 0 and push a value out of range. Fading out from 255 at t =
    // -0.088 gives about 277, which must be clamped before it is narrowed to a byte.
    const auto byte = [](float f) { return static_cast<unsigned char>(std::clamp(std::round(f), 0.f, 255.f)); };
    switch (property_) {
    case Property::Position: target_->setPosition({v[0], v[1]}); break;
    case Property::Scale: target_->setScale(v[0], v[1]); break;
    case Property::Rotation: target_->setRotation(v[0]); break;
    case Property::Opacity: target_->setOpacity(byte(v[0])); break;
    case Property::Color: target_->setColor({byte(v[0]), byte(v[1]), byte(v[2])}); break;
    }
}

void PropertyAnimation::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // last_ begins equal to from_, so the first update of a stacking move counts only shifts made
    // since the start.
    from_ = last_ = read();
    for (size_t i = 0; i < from_.size(); ++i) {
        // A scale of 2 by 1.5 gives end 3 and delta 1; a rotation of 90 by -30 gives end 60 and
        // delta -30.
        if (mode_ == Mode::By) {
            // A scale by is a factor; every other By an offset.
            end_[i] = property_ == Property::Scale ? from_[i] * given_[i] : from_[i] + given_[i];
            delta_[i] = property_ == Property::Scale ? end_[i] - from_[i] : given_[i];
        } else if (property_ == Property::Rotation) {
            // The short way round.
            float diff = std::fmod(given_[i] - from_[i], 360.f);
            // fmod leaves diff strictly between -360 and 360, so one correction is enough. From
            // 350 to 10 it is -340, which becomes +20, and the end is stored as 370, the same
            // angle as 10.
            if (diff > 180.f) diff -= 360.f;
            if (diff < -180.f) diff += 360.f;
            delta_[i] = diff;
            end_[i] = from_[i] + diff;
        } else {
            end_[i] = given_[i];
            delta_[i] = given_[i] - from_[i];
        }
    }
}

void PropertyAnimation::update(float t) {
    // Moves by an offset count from where the node is, as other moves may have shifted it; the
    // rest land on their end exactly.
    const bool stacks = property_ == Property::Position && mode_ == Mode::By;
    // Whatever the node moved since our last write is added to the origin. With origin 100 and
    // offset 50, t = 0.2 writes 110; if another move makes that 115, the origin becomes 105 and t
    // = 0.4 writes 125.
    if (stacks) {
        const Values now = read();
        for (size_t i = 0; i < from_.size(); ++i) from_[i] += now[i] - last_[i];
    }
    Values v{};
    // end_ was fixed at the start, so a stacking move that landed on it would lose the shifts of
    // the others.
    for (size_t i = 0; i < v.size(); ++i) v[i] = t >= 1.f && !stacks ? end_[i] : from_[i] + delta_[i] * t;
    write(v);
    last_ = v;
}

// ---------------------------------------------------------------- Sequence

namespace {
float totalDuration(const std::vector<ActionRef>& actions) {
    float d = 0.f;
    for (const auto& a : actions) d += a ? a->duration() : 0.f;
    return d;
}
float longestDuration(const std::vector<ActionRef>& actions) {
    float d = 0.f;
    for (const auto& a : actions) d = std::max(d, a ? a->duration() : 0.f);
    return d;
}
}  // namespace

// The base class is initialised before the null entries are erased, which is why the duration
// helpers have to accept nulls.
Sequence::Sequence(std::vector<ActionRef> actions) : FiniteTimeAction(totalDuration(actions)) {
    std::erase(actions, nullptr);
    actions_ = std::move(actions);
    float at = 0.f;
    // Durations 0.4, 0 and 1 give the starts 0, 0.4 and 0.4.
    for (const auto& a : actions_) {
        starts_.push_back(at);
        at += a->duration();
    }
}

// No part is started here. Each starts when its turn comes, so it reads the node as the parts
// before it left it.
void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = -1;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    if (actions_.empty()) return;
    const int n = static_cast<int>(actions_.size());
    const double now = static_cast<double>(t) * duration_;
    // The action that holds `now`: the first one not yet over at that time.
    int goal = n - 1;
    // With durations 0.4, 0 and 1 and now = 0.5, the goal is the third action; the instant in the
    // middle is already over and is run by the catch-up loop below.
    if (t < 1.f) {
        for (int i = 0; i < n; ++i) {
            if (now < starts_[i] + actions_[i]->duration() - kEndSlack) {
                goal = i;
                break;
            }
        }
    }
    if (goal < current_) {  // an eased sequence may run backwards
        current_ = goal;
        currentStarted_ = false;
    }
    const unsigned generation = generation_;
    for (int i = std::max(current_, 0); i < goal; ++i) {
        // The action in progress is only finished, while one skipped whole by a long frame must
        // first be started to take its values.
        if (i != current_ || !currentStarted_) actions_[i]->startWithTarget(target_);
        current_ = i;
        // Cleared before the update, so that a callback which stops this sequence does not also
        // stop this part; the line after the update does that.
        currentStarted_ = false;
        actions_[i]->update(1.f);
        actions_[i]->stop();
        // A callback may have stopped or restarted this sequence: then it has nothing more to do.
        if (halted_ || generation != generation_) return;
        // A node taken out of the scene does nothing more.
        if (!target_->isRunning()) return;
    }
    if (current_ != goal || !currentStarted_) {
        current_ = goal;
        actions_[goal]->startWithTarget(target_);
        currentStarted_ = true;
    }
    const float d = actions_[goal]->duration();
    // The slack can choose an action a moment before its start, which would make the progress
    // slightly negative without the clamp.
    const float local = d > 0.f ? static_cast<float>(std::clamp((now - starts_[goal]) / d, 0.0, 1.0)) : 1.f;
    actions_[goal]->update(t >= 1.f ? 1.f : local);
}

// halted_ is what an update() still on the call stack checks after each finished part. Parts that
// ran to their end there were already stopped, so only a started one is stopped here.
void Sequence::stop() {
    halted_ = true;
    if (current_ >= 0 && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
}

// ---------------------------------------------------------------- Spawn

Spawn::Spawn(std::vector<ActionRef> actions) : FiniteTimeAction(longestDuration(actions)) {
    std::erase(actions, nullptr);
    actions_ = std::move(actions);
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All parts start before any is updated, so they read the node in the same state.
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        const float d = actions_[i]->duration();
        // Parts lasting 1 and 2 at t = 0.25 (now = 0.5) get 0.5 and 0.25. The shorter one stays at
        // 1 once its time is up.
        const float local = (d <= 0.f || t >= 1.f) ? 1.f : static_cast<float>(std::min(1.0, now / d));
        if (d <= 0.f && finished_[i]) continue;  // instants fire once
        actions_[i]->update(local);
        if (local >= 1.f && !finished_[i]) {
            finished_[i] = true;
            actions_[i]->stop();
        } else if (local < 1.f) {
            // Eased progress may run back into a part that had ended; clearing the mark lets it
            // finish, and be stopped, again.
            finished_[i] = false;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_.empty() && !finished_[i]) actions_[i]->stop();
}

// ---------------------------------------------------------------- Repeat

Repeat::Repeat(ActionRef inner, unsigned times)
    : FiniteTimeAction(inner ? inner->duration() * times : 0.f), inner_(std::move(inner)), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    cycle_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (!inner_ || times_ == 0) return;
    if (duration_ <= 0.f) {  // instants: run them all now
        for (unsigned i = cycle_; i < times_; ++i) {
            // startWithTarget() already started the first round, so only the later ones are
            // started here.
            if (i > cycle_) inner_->startWithTarget(target_);
            inner_->update(1.f);
        }
        // Leaves no rounds for a further update to run.
        cycle_ = times_;
        return;
    }
    // Four rounds at t = 0.6 give 2.4: round 2, counted from 0, at progress 0.4. At t = 1 the last
    // round is used with progress 1, as the floor would give a round too many.
    const double total = static_cast<double>(t) * times_;
    unsigned cycle = t >= 1.f ? times_ - 1 : static_cast<unsigned>(std::floor(total));
    cycle = std::min(cycle, times_ - 1);
    if (cycle < cycle_) {
        cycle_ = cycle;
        inner_->startWithTarget(target_);
    }
    // Skipped rounds are played to their end one by one, so that callbacks fire for each and
    // offsets add up from where the round before finished.
    while (cycle_ < cycle) {
        inner_->update(1.f);
        inner_->stop();
        ++cycle_;
        inner_->startWithTarget(target_);
    }
    const float local = t >= 1.f ? 1.f : static_cast<float>(total - cycle);
    inner_->update(local);
}

void Repeat::stop() {
    if (inner_) inner_->stop();
}

// ---------------------------------------------------------------- RepeatForever

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_) return;
    const unsigned generation = generation_;
    inner_->step(dt);
    // Carry the overshoot of each finished cycle into the next one, so cycles keep exact time.
    for (int guard = 0; inner_->isDone() && guard < 64 && !halted_ && generation == generation_; ++guard) {
        // Must be read before the restart, which resets the elapsed time. A part of 0.5 stepped by
        // 0.6 starts its next cycle 0.1 in.
        const double over = inner_->overshoot();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A part without duration would be done again at once, so it runs once per step.
        if (inner_->duration() <= 0.f || over <= kEndSlack) break;
        inner_->step(static_cast<float>(over));
    }
}

void RepeatForever::stop() {
    halted_ = true;
    if (inner_) inner_->stop();
}

// ---------------------------------------------------------------- easing

float ease(Curve curve, float t) {
    using std::numbers::pi_v;
    // The exponential formulas miss the ends slightly (2^-10 instead of 0 at the start), so both
    // ends are returned directly.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // Four parabolas that meet at height 1, with low points at 0, 0.75, 0.9375 and 0.984375.
    auto bounceOut = [](float x) {
        if (x < 1.f / 2.75f) return 7.5625f * x * x;
        if (x < 2.f / 2.75f) { x -= 1.5f / 2.75f; return 7.5625f * x * x + 0.75f; }
        if (x < 2.5f / 2.75f) { x -= 2.25f / 2.75f; return 7.5625f * x * x + 0.9375f; }
        x -= 2.625f / 2.75f;
        return 7.5625f * x * x + 0.984375f;
    };
    constexpr float kBack = 1.70158f;
    switch (curve) {
    case Curve::Linear: return t;
    case Curve::BounceIn: return 1.f - bounceOut(1.f - t);
    case Curve::BounceOut: return bounceOut(t);
    case Curve::BounceInOut:
        return t < 0.5f ? (1.f - bounceOut(1.f - 2.f * t)) * 0.5f : bounceOut(2.f * t - 1.f) * 0.5f + 0.5f;
    case Curve::ExponentialIn: return std::pow(2.f, 10.f * (t - 1.f));
    case Curve::ExponentialOut: return 1.f - std::pow(2.f, -10.f * t);
    case Curve::ExponentialInOut:
        return t < 0.5f ? 0.5f * std::pow(2.f, 10.f * (2.f * t - 1.f))
                        : 0.5f * (2.f - std::pow(2.f, -10.f * (2.f * t - 1.f)));
    // The Back curves leave the range 0 to 1: at t = 0.5 BackIn gives about -0.088 and BackOut
    // about 1.088. Code that receives eased progress has to expect this.
    case Curve::BackIn: return t * t * ((kBack + 1.f) * t - kBack);
    case Curve::BackOut: { const float x = t - 1.f; return x * x * ((kBack + 1.f) * x + kBack) + 1.f; }
    case Curve::BackInOut: {
        constexpr float k = kBack * 1.525f;
        // Each half of t is stretched over its own piece; they meet at t = 0.5 with the value 0.5.
        float x = t * 2.f;
        if (x < 1.f) return 0.5f * (x * x * ((k + 1.f) * x - k));
        x -= 2.f;
        return 0.5f * (x * x * ((k + 1.f) * x + k) + 2.f);
    }
    case Curve::SineIn: return 1.f - std::cos(t * pi_v<float> / 2.f);
    case Curve::SineOut: return std::sin(t * pi_v<float> / 2.f);
    case Curve::SineInOut: return -0.5f * (std::cos(pi_v<float> * t) - 1.f);
    }
    return t;
}

// The base class comes first, so the duration is read before inner is moved away.
EaseAction::EaseAction(Curve curve, ActionRef inner)
    : FiniteTimeAction(inner ? inner->duration() : 0.f), curve_(curve), inner_(std::move(inner)) {}

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

// Time is bent only for the part: this action still ends by its own unbent clock.
void EaseAction::update(float t) {
    if (inner_) inner_->update(ease(curve_, t));
}

void EaseAction::stop() {
    if (inner_) inner_->stop();
}

}  // namespace engine
