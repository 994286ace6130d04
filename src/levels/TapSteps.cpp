/*
 * Takes a tap through a table of rows. The setters fill a row in and return it, so calls can be
 * strung together; add copies the row, and tap then asks answers and lets run act before it tests
 * the next row, so a flag changed by one row's run is already seen by the rows after it. The flags
 * are the caller's own bools, held by pointer, so they must outlive both the table and its running
 * chains.
 */
#include "levels/TapSteps.h"

#include "engine/scene/Node.h"

using namespace engine;

TapStep TapStep::anywhere(bool* ready) {
    TapStep step(nullptr, ready);
    step.anywhere_ = true;
    return step;
}

TapStep& TapStep::when(std::function<bool()> test) {
    when_ = std::move(test);
    return *this;
}

TapStep& TapStep::now(std::function<void()> action) {
    now_ = std::move(action);
    return *this;
}

TapStep& TapStep::chain(Node* runsOn, std::function<std::vector<ActionRef>()> build) {
    runsOn_ = runsOn;
    chain_ = std::move(build);
    return *this;
}

TapStep& TapStep::then(std::vector<bool*> flags) {
    then_ = std::move(flags);
    return *this;
}

TapSteps::TapSteps(Node& fallback, std::function<void()> beforeEach)
    : fallback_(fallback), beforeEach_(std::move(beforeEach)) {}

void TapSteps::add(const TapStep& step) { steps_.push_back(step); }

int TapSteps::tap(Vec2 p, TouchVerdict* verdict) {
    int acted = 0;
    // By index: a step's `now` may add rows to the table.
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (!answers(steps_[i], p)) {
            // A row on the point that waits for its flag or its test: what the touch met.
            const Node* node = steps_[i].node_;
            // Only a row with a node can be reported as met; a waiting row made with anywhere
            // leaves the verdict as it was.
            if (verdict && node && node->boundingBox().containsPoint(p))
                verdict->metNotLive(TouchVerdict::reasonFor(node->name(), TouchVerdict::Waits::Task));
            continue;
        }
        run(steps_[i]);
        ++acted;
        if (verdict) verdict->answered();
    }
    return acted;
}

ActionRef TapSteps::setFlags(std::vector<bool*> flags) {
    return act::call([flags = std::move(flags)] {
        for (bool* f : flags)
            if (f) *f = true;
    });
}

bool TapSteps::answers(const TapStep& step, Vec2 p) const {
    if (step.node_) {
        if (!step.node_->boundingBox().containsPoint(p)) return false;
    } else if (!step.anywhere_) {
        return false;
    }
    if (step.ready_ && !*step.ready_) return false;
    return !step.when_ || step.when_();
}

void TapSteps::run(TapStep& step) {
    // Cleared before the callbacks, so now may set the flag again to keep the row open.
    if (step.ready_) *step.ready_ = false;
    if (beforeEach_) beforeEach_();
    if (step.now_) step.now_();
    if (!step.chain_) {
        for (bool* f : step.then_)
            if (f) *f = true;
        return;
    }
    std::vector<ActionRef> actions = step.chain_();
    actions.push_back(setFlags(step.then_));
    Node* on = step.runsOn_ ? step.runsOn_ : &fallback_;
    on->runAction(act::sequenceOf(std::move(actions)));
}
