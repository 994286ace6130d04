/*
 * Keeps the scene tree in order: children sorted for drawing, lookup by name, transforms up to the
 * world, timed actions, and the hooks run on entering and leaving the running scene. Entering goes
 * from a node down to its children and lists nodes that hold actions with the current Stage;
 * leaving takes them off again. Parents own children through Ref while parent_ is a plain pointer,
 * so the code that detaches a child also clears that pointer. Hooks and action callbacks may
 * change the tree or the action list, so the loops that call them work on copies or check again
 * after each call.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

namespace engine {

Ref<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
    if (Stage* stage = Stage::current()) {
        if (stepping_) stage->unlist(this);
        stage->nodeGone(this);
    }
    // A child may outlive its parent when someone else holds a Ref to it, so its plain parent
    // pointer must not be left dangling.
    for (auto& child : children_) child->parent_ = nullptr;
}

// ---------------------------------------------------------------- tree

void Node::addChild(const Ref<Node>& child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(const Ref<Node>& child, int localZOrder) {
    if (!child) return;
    // A node has one parent at a time; to move it, remove it from the old one first.
    if (child->parent_) {
        warn("addChild: the node already has a parent; ignored");
        return;
    }
    child->localZOrder_ = localZOrder;
    child->arrival_ = nextArrival_++;
    child->parent_ = this;
    insertChild(child);
    // Entering comes last, so the child's onEnter() already finds its parent and its place among
    // the siblings.
    if (running_) child->setRunningTree(true, true);
}

void Node::addChild(const Ref<Node>& child, int localZOrder, std::string name) {
    if (!child) return;
    child->setName(std::move(name));
    addChild(child, localZOrder);
}

void Node::insertChild(const Ref<Node>& child) {
    // The binary search relies on children_ being sorted by z, then arrival. With z values -1, 0,
    // 0, 2, a newly added child of z 0 goes in at index 3, after its equals.
    auto at = std::upper_bound(children_.begin(), children_.end(), child,
                               [](const Ref<Node>& a, const Ref<Node>& b) {
                                   if (a->localZOrder_ != b->localZOrder_)
                                       return a->localZOrder_ < b->localZOrder_;
                                   return a->arrival_ < b->arrival_;
                               });
    children_.insert(at, child);
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    if (!parent_) return;
    Node* p = parent_;
    // The new z may already break the sorting here, so the search is linear. The node is taken out
    // before insertChild() searches the list again. Its arrival number stays, so a node sent to z
    // 5 and back to 0 regains its old place among equals.
    auto it = std::find_if(p->children_.begin(), p->children_.end(),
                           [this](const Ref<Node>& c) { return c.get() == this; });
    if (it == p->children_.end()) return;
    Ref<Node> keep = *it;
    p->children_.erase(it);
    p->insertChild(keep);
}

void Node::removeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ref<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    Ref<Node> keep = *it;  // alive until the exit hooks have run
    // The exit hooks run while the child is still attached, so they can reach the parent and
    // siblings.
    if (keep->running_) keep->setRunningTree(false, true);
    // The hooks may have changed the list; find the child again.
    it = std::find(children_.begin(), children_.end(), keep);
    // A hook may have removed the child already; then nothing is left to erase.
    if (it != children_.end()) children_.erase(it);
    keep->parent_ = nullptr;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    std::vector<Ref<Node>> old;
    // Emptying the list first lets exit hooks add or remove children without disturbing the loop.
    // Children that a hook adds here go into the new list and stay.
    old.swap(children_);
    for (auto& c : old) {
        if (c->running_) c->setRunningTree(false, true);
        c->parent_ = nullptr;
    }
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        // A match deep below an earlier child wins over a direct child further on in the list.
        if (c->name_ == name) return c.get();
        if (Node* found = c->findDescendant(name)) return found;
    }
    return nullptr;
}

Node* Node::findPath(std::string_view path) const {
    const Node* at = this;
    while (!path.empty()) {
        // For "a/b" the first round takes "a" and leaves "b", the second takes "b" and leaves
        // nothing. Empty parts are skipped, so "a//b" equals "a/b", and an empty path gives this
        // node itself.
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        Node* next = at->findDescendant(part);
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Node*>(at);
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Only the topmost node is tested, so a tree whose root is not a Scene gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

Node* findChild(const Node* root, std::string_view name) {
    if (!root) {
        reportMissing("child", name);
        return nullptr;
    }
    Node* found = root->findDescendant(name);
    if (!found) reportMissing("child", name);
    return found;
}

// ---------------------------------------------------------------- geometry

Affine Node::nodeToParentTransform() const {
    // translate(position) * rotate * scale * translate(-anchor in points)
    const float radians = -rotation_ * std::numbers::pi_v<float> / 180.f;  // clockwise
    // The negated angle makes positive rotation clockwise with y upwards: at 90 degrees cr is 0
    // and sr is -1, so the node's x axis points down.
    const float cr = std::cos(radians), sr = std::sin(radians);
    const float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    Affine t;
    t.a = cr * scaleX_;
    t.b = sr * scaleX_;
    t.c = -sr * scaleY_;
    t.d = cr * scaleY_;
    // Places the anchor exactly on position_. Size 100x50, anchor (0.5, 0.5), position (200, 100),
    // no scale or rotation: ax is 50, ay is 25, and the origin lands at (150, 75).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0.f, 0.f, contentSize_.width, contentSize_.height});
}

float Node::displayedOpacity() const {
    float o = opacity_;
    // Each ancestor scales by its share of 255: 128 under a parent of 128 gives about 64.
    for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255.f;
    return o;
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Ref<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    actions_.push_back(std::move(action));
    raw->startWithTarget(this);
    // On a node that is not running the action is started but only stored; onEnter() registers it
    // for stepping later.
    if (running_) registerForStepping();
    return raw;
}

void Node::registerForStepping() {
    if (stepping_ || actions_.empty()) return;
    if (Stage* stage = Stage::current()) stage->list(this);
}

void Node::stopAllActions() {
    auto old = std::move(actions_);
    actions_.clear();
    // Tells a stepActions() in progress to break off. List and counter are settled before the
    // stop() calls, so an action started from one of them is kept.
    ++actionGeneration_;
    for (auto& a : old) a->stop();
}

void Node::stopAction(Action* action) {
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [action](const Ref<Action>& a) { return a.get() == action; });
    if (it == actions_.end()) return;
    Ref<Action> keep = *it;
    actions_.erase(it);
    keep->stop();
}

void Node::stopActionByTag(int tag) {
    if (Action* a = getActionByTag(tag)) stopAction(a);
}

Action* Node::getActionByTag(int tag) const {
    // A finished action stays listed until the sweep at the end of stepActions(), so it is passed
    // over here.
    for (const auto& a : actions_)
        if (a->tag() == tag && !a->isDone()) return a.get();
    return nullptr;
}

int Node::numberOfRunningActions() const {
    return static_cast<int>(std::count_if(actions_.begin(), actions_.end(),
                                          [](const Ref<Action>& a) { return !a->isDone(); }));
}

void Node::stepActions(float dt) {
    if (actions_.empty()) return;
    Ref<Node> keep = shared_from_this();  // a callback may remove this node from its parent
    const unsigned generation = actionGeneration_;
    const size_t count = actions_.size();  // actions started during this step wait a frame
    // The second bound is needed because a step may stop other actions and shorten the list.
    for (size_t i = 0; i < count && i < actions_.size(); ++i) {
        Action* a = actions_[i].get();
        if (a->isDone()) continue;
        // The action may remove itself from the list during its step; this reference keeps it
        // alive until the step returns.
        Ref<Action> hold = actions_[i];
        a->step(dt);
        if (generation != actionGeneration_ || !running_) break;
    }
    // Finished actions leave the list before stop() is called, so that callback sees a list
    // without them. After an erase the index stays, since the next action has moved into its
    // place.
    for (size_t i = 0; i < actions_.size();) {
        if (actions_[i]->isDone()) {
            Ref<Action> done = actions_[i];
            actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(i));
            done->stop();
        } else {
            ++i;
        }
    }
}

// ---------------------------------------------------------------- lifecycle

void Node::setRunningTree(bool running, bool callHooks) {
    // running_ is set by Node::onEnter() and Node::onExit() themselves, so overrides must call the
    // base hook.
    if (running) {
        if (callHooks) onEnter();
    } else {
        if (callHooks) onExit();
    }
}

void Node::onEnter() {
    running_ = true;
    registerForStepping();
    // Copy: a child's hook may add or remove siblings.
    auto kids = children_;
    // Skips children that a sibling's hook detached, and those added meanwhile, which addChild()
    // has already entered because running_ is set.
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // Cleared first, so a child added by an exit hook is not entered. The actions stay in actions_
    // and are registered again on the next onEnter().
    running_ = false;
    if (stepping_)
        if (Stage* stage = Stage::current()) stage->unlist(this);
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

// ---------------------------------------------------------------- drawing

void Node::draw(DrawList&, const Affine&, float) {}

void Node::visitInDrawOrder(const std::function<void(Node&, const Affine&)>& visitor,
                            bool visibleOnly) {
    // Starting from the parent's world transform gives correct world positions for a subtree too.
    // The visibility of ancestors is not checked.
    const Affine parentWorld = parent_ ? parent_->nodeToWorldTransform() : Affine::identity();
    visit(visitor, parentWorld, visibleOnly);
}

void Node::visit(const std::function<void(Node&, const Affine&)>& visitor, const Affine& parent,
                 bool visibleOnly) {
    if (visibleOnly && !visible_) return;
    const Affine world = parent.after(nodeToParentTransform());
    size_t i = 0;
    // The list is sorted by z, so negative values form its front part and one index serves both
    // loops: with z -1, 0, 3 the order is -1, this node, 0, 3.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(visitor, world, visibleOnly);
    visitor(*this, world);
    for (; i < children_.size(); ++i) children_[i]->visit(visitor, world, visibleOnly);
}

}  // namespace engine
