#pragma once
// Depends on: none.
//
// What a node runs: the interface of every timed action. The actions themselves, and the
// factory functions that make them, are in engine/actions/Action.h.

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // (Re)starts the action on a target; captures start values.
    virtual void startWithTarget(Node* target) {
        target_ = target;
        halted_ = false;
        ++generation_;
    }
    // Advances the action by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action ends or is stopped.
    virtual void stop() {}
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
    bool halted_ = false;      // stopped (a composite stops stepping its parts)
    unsigned generation_ = 0;  // counts restarts, so a part can tell it was restarted
};

}  // namespace engine
