#pragma once
// Depends on: core.
//
// A scene: the root of a screen's node tree, run by the director. A scene may carry a physics
// world (gravity, edge-box bodies and contact listeners; the game's bodies never collide).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// A static edge box around a node's content (the levels' frame of the screen).
struct EdgeBox {
    Weak<Node> node;
    Size size;
    float borderWidth = 1.f;
};

class PhysicsWorld {
public:
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g) { gravity_ = g; }
    void addEdgeBox(Node* node, Size size, float borderWidth = 1.f);
    const std::vector<EdgeBox>& edgeBoxes() const { return edges_; }
    // Contact callbacks; called when two bodies touch (none ever do: the game has no colliding
    // bodies), kept so the game's handlers are registered the way it expects.
    std::function<bool()> onContactBegin;

private:
    Vec2 gravity_{0.f, -98.f};
    std::vector<EdgeBox> edges_;
};

class Scene : public Node {
public:
    static Ref<Scene> create();
    static Ref<Scene> createWithPhysics();
    const char* typeName() const override { return "scene"; }

    PhysicsWorld* physicsWorld() const { return physics_.get(); }
    // The name traces and scripts use: the scene's own name, or that of its first child (the
    // screen's layer, named after its class).
    std::string displayName() const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

private:
    std::unique_ptr<PhysicsWorld> physics_;
};

// A layer fills the design area: content size 960 x 640 at the origin.
class Layer : public Node {
public:
    static Ref<Layer> create();
    Layer();
    const char* typeName() const override { return "layer"; }
};

}  // namespace engine
