#pragma once
// Depends on: core.
//
// What the nodes of one engine share: the design size every screen is laid out in, the running
// nodes whose actions are stepped each frame, and who is told when a node goes (the touch
// dispatcher forgets its listeners). The director owns the stage and steps it; nodes reach it
// through the running engine (Context), and a node made with no engine running has none.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;

class Stage {
public:
    static constexpr Size kDefaultDesignSize{960.f, 640.f};

    // Design points (default kDefaultDesignSize).
    Size designSize() const { return designSize_; }
    void setDesignSize(Size size) { designSize_ = size; }

    // Steps the actions of every listed node by dt; a node listed during the pass waits for the
    // next frame, and a node left with no actions is unlisted.
    void stepActions(float dt);
    // A running node with actions is listed; one that stops running is unlisted.
    void list(Node* node);
    void unlist(Node* node);
    // Unlists every node (the director's reset).
    void clear();

    // Told when a node is destroyed.
    void setNodeGoneObserver(std::function<void(Node*)> observer) { nodeGone_ = std::move(observer); }
    void nodeGone(Node* node) {
        if (nodeGone_) nodeGone_(node);
    }

    // The running engine's stage; null when no engine runs.
    static Stage* current();

private:
    Size designSize_ = kDefaultDesignSize;
    std::vector<Node*> stepping_;
    bool steppingPass_ = false;
    std::function<void(Node*)> nodeGone_;
};

}  // namespace engine
