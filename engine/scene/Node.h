#pragma once
// Depends on: core.
//
// The scene graph node. Nodes are owned by their parent through Ref (shared ownership); a node
// that is not in a tree is owned by whoever created it. Positions and sizes are in design points
// in the parent's space (origin at the parent's bottom-left corner), rotation in degrees
// clockwise, opacity 0-255.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class DrawList;
class Node;

// What a node runs: the interface of every timed action (the actions themselves, and the
// factory functions that make them, are in engine/actions/Action.h).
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


class Node : public std::enable_shared_from_this<Node> {
public:
    static Ref<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The kind shown in node dumps: "node", "sprite", "layer", "scene", "particles", ...
    virtual const char* typeName() const { return "node"; }

    // --- tree
    // Children are kept sorted by local z-order, then by order of addition.
    void addChild(const Ref<Node>& child);
    void addChild(const Ref<Node>& child, int localZOrder);
    void addChild(const Ref<Node>& child, int localZOrder, std::string name);
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* parent() const { return parent_; }
    const std::vector<Ref<Node>>& children() const { return children_; }
    // First direct child with this name, or null.
    Node* getChildByName(std::string_view name) const;
    // First node with this name anywhere below (depth-first, pre-order), or null.
    Node* findDescendant(std::string_view name) const;
    // A path "a/b/c": each name is searched depth-first below the node found for the one before.
    Node* findPath(std::string_view path) const;
    // The scene this node is in, or null.
    Scene* scene() const;
    Ref<Node> self() { return shared_from_this(); }
    Weak<Node> weak() { return weak_from_this(); }

    // --- geometry
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale (scale x; meaningful when both are equal).
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    // The node's content rectangle under its position, anchor, scale and rotation, as an
    // axis-aligned box in the parent's space. Visibility is not consulted.
    Rect boundingBox() const;
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

    // --- appearance
    unsigned char opacity() const { return opacity_; }
    void setOpacity(unsigned char o) { opacity_ = o; }
    // Own opacity times that of every ancestor (opacity cascades to children), 0-255.
    float displayedOpacity() const;
    Color3B color() const { return color_; }
    void setColor(Color3B c) { color_ = c; }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    int localZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);
    float globalZOrder() const { return globalZOrder_; }
    void setGlobalZOrder(float z) { globalZOrder_ = z; }

    // --- actions (stepped by the director while the node is in the running scene)
    // Starts the action on this node; it runs from when the node enters the running scene.
    Action* runAction(Ref<Action> action);
    // Stops this node's own actions (not its children's).
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int numberOfRunningActions() const;
    // Steps this node's actions by dt seconds; called by the director for running nodes.
    void stepActions(float dt);
    bool hasActions() const { return !actions_.empty(); }

    // --- lifecycle (called by the director; screens override the hooks)
    bool isRunning() const { return running_; }
    // The node enters the running scene (a screen's show step).
    virtual void onEnter();
    // The scene's entering transition has finished.
    virtual void onEnterTransitionDidFinish();
    // The node leaves the running scene.
    virtual void onExit();

    // --- drawing and traversal
    // Visits this subtree in drawing order: children with negative z first, then the node, then
    // the others. The visitor gets each node with its world transform; returning false skips
    // the node's children (an invisible subtree is skipped when `visibleOnly`).
    void visitInDrawOrder(const std::function<void(Node&, const Affine&)>& visitor,
                          bool visibleOnly = true);
    // Adds what this node draws (not its children) to the list; plain nodes draw nothing.
    virtual void draw(DrawList& list, const Affine& world, float opacity);

private:
    void insertChild(const Ref<Node>& child);
    void visit(const std::function<void(Node&, const Affine&)>& visitor, const Affine& parent,
               bool visibleOnly);
    void setRunningTree(bool running, bool callHooks);
    void registerForStepping();

    std::string name_;
    int tag_ = -1;
    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    unsigned arrival_ = 0;        // order of addition among siblings
    unsigned nextArrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    unsigned char opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    int localZOrder_ = 0;
    float globalZOrder_ = 0.f;
    bool running_ = false;
    bool stepping_ = false;       // listed with the stage for action stepping
    unsigned actionGeneration_ = 0;  // bumped by stopAllActions
    size_t steppingIndex_ = 0;
    std::vector<Ref<Action>> actions_;

    friend class Scene;
    friend class Stage;
};

// Looks a child up by name below `root` (depth-first); reports a missing child when absent.
Node* findChild(const Node* root, std::string_view name);

}  // namespace engine
