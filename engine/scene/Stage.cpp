/*
 * Keeps the list of nodes whose actions are stepped each frame. Unlisting empties a node's slot
 * instead of erasing it, so indices hold while a pass runs; the end of the pass closes the gaps.
 */
#include "engine/scene/Stage.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/scene/Node.h"

namespace engine {

Stage* Stage::current() { return Context::find<Stage>(); }

void Stage::stepActions(float dt) {
    steppingPass_ = true;
    const size_t count = stepping_.size();  // nodes that start during the pass wait a frame
    for (size_t i = 0; i < count; ++i) {
        Node* node = stepping_[i];
        if (!node) continue;
        node->stepActions(dt);
        // An action may have unlisted the node, so the slot is compared before the node is touched
        // again.
        if (stepping_[i] == node && !node->hasActions()) unlist(node);
    }
    steppingPass_ = false;
    // Closes gaps in order and renumbers: [A, null, C] becomes [A, C], and C's index goes from 2
    // to 1.
    size_t out = 0;
    for (Node* node : stepping_) {
        if (!node) continue;
        node->steppingIndex_ = out;
        stepping_[out++] = node;
    }
    stepping_.resize(out);
}

void Stage::list(Node* node) {
    if (node->stepping_) return;
    node->stepping_ = true;
    node->steppingIndex_ = stepping_.size();
    stepping_.push_back(node);
}

void Stage::unlist(Node* node) {
    if (!node->stepping_) return;
    node->stepping_ = false;
    if (node->steppingIndex_ < stepping_.size() && stepping_[node->steppingIndex_] == node) {
        stepping_[node->steppingIndex_] = nullptr;
    } else {
        std::replace(stepping_.begin(), stepping_.end(), node, static_cast<Node*>(nullptr));
    }
    // Never shrinks during a pass, whose loop still counts on the starting length.
    if (!steppingPass_ && !stepping_.empty() && stepping_.back() == nullptr) stepping_.pop_back();
}

void Stage::clear() {
    for (Node* n : stepping_)
        if (n) n->stepping_ = false;
    stepping_.clear();
}

}  // namespace engine
