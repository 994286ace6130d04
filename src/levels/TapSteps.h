#pragma once
// Tap steps: the chained tasks of a level written as one table. Each row says "a tap inside
// this node while this flag is set clears the flag, does this at once, runs this chain on that
// node, and the chain's last step sets these flags". The level lists its rows once, in the order
// its touch handler tests them, and calls tap(p) from its touch-began handler.
//
//   steps_.add(TapStep(comb, &combReady_)
//                  .now([this] { comb->setLocalZOrder(1); playEffect(...); })
//                  .chain(this, [this] { return std::vector<engine::ActionRef>{wait(1.f), call(...)}; })
//                  .then({&bowlReady_}));
//   ...
//   bool onTouchBegan(Touch& t) { ...; steps_.tap(p); return true; }
//
// Rules of a tap (the same for every level that uses it):
// - The rows are tested in the order they were added; every row whose box contains the point
//   and whose condition holds acts, in that same touch. A row may therefore make a later row
//   ready at once (the third flower in the bowl starts the mixing in the same touch).
// - A row acts when its node's bounding box (in its parent's space, which is the layer's space
//   for the children of a scene root at the origin; visibility is not consulted) contains the
//   point (or always, for a step made with `anywhere`); and its `ready` flag is set (when it has
//   one) and its `when` test holds (when it has one).
// - Before `now`, the row's `ready` flag is cleared and the table's `beforeEach` runs (the
//   level's click sound, for example).
// - `chain` is built at the tap, so it sees the state of that moment. It runs on `runsOn`, or on
//   the table's fallback node when `runsOn` is null (a node missing from the scene file is
//   reported where it is looked up; the level still goes on). The flags of `then` are set by one
//   last step after the chain, so the next task answers only once the chain is over. A row with
//   no chain sets its `then` flags at once, after `now`.
// - A row whose node is missing (null) never acts, unless it was made with `anywhere`.

#include <functional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "screen/TouchVerdict.h"

namespace engine {
class Node;
}

// One row of the table, written as a chain of setters:
//   TapStep(comb, &combReady_).now(...).chain(layer, [this] { return std::vector{...}; }).then({&bowlReady_})
class TapStep {
public:
    // Tapped inside `node`'s bounding box while `*ready` is set (`ready` may be null: no flag).
    TapStep(engine::Node* node, bool* ready) : node_(node), ready_(ready) {}
    // A step that answers wherever the touch is, gated by its flag and its `when` test.
    static TapStep anywhere(bool* ready = nullptr);

    // An extra condition, tested after the box and the flag.
    TapStep& when(std::function<bool()> test);
    // Done at once, in the touch.
    TapStep& now(std::function<void()> action);
    // The timed steps after the tap, built at the tap and run on `runsOn`.
    TapStep& chain(engine::Node* runsOn, std::function<std::vector<engine::ActionRef>()> build);
    // The flags the chain's last step sets (at once when there is no chain).
    TapStep& then(std::vector<bool*> flags);

private:
    friend class TapSteps;
    engine::Node* node_ = nullptr;
    bool* ready_ = nullptr;
    bool anywhere_ = false;
    std::function<bool()> when_;
    std::function<void()> now_;
    engine::Node* runsOn_ = nullptr;
    std::function<std::vector<engine::ActionRef>()> chain_;
    std::vector<bool*> then_;
};

class TapSteps {
public:
    // `fallback` runs the chains whose node is missing (the level's layer); `beforeEach` is
    // done first by every step that acts.
    explicit TapSteps(engine::Node& fallback, std::function<void()> beforeEach = {});

    // Adds a row at the end of the table.
    void add(const TapStep& step);
    // Tests every row against p (layer space) in order; returns how many acted. With a verdict,
    // a row that acts answers the touch, and a row whose box holds p but whose flag or test does
    // not is what the touch met.
    int tap(engine::Vec2 p, TouchVerdict* verdict = nullptr);

    // The chain tail that sets flags: call([flags] { each = true; }).
    static engine::ActionRef setFlags(std::vector<bool*> flags);
    size_t size() const { return steps_.size(); }

private:
    bool answers(const TapStep& step, engine::Vec2 p) const;
    void run(TapStep& step);

    engine::Node& fallback_;
    std::function<void()> beforeEach_;
    std::vector<TapStep> steps_;
};
