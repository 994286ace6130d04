/*
 * Builds scenes and layers sized to the running stage, and announces each scene's phases to the
 * trace before handing over to Node.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/scene/Stage.h"

namespace engine {
namespace {
// The running engine's design size (960 x 640 when none runs).
Size designSize() {
    const Stage* stage = Stage::current();
    return stage ? stage->designSize() : Stage::kDefaultDesignSize;
}
}  // namespace

// Keeps only a weak reference, so a listed box does not hold its node alive; a null node gives an
// empty one.
void PhysicsWorld::addEdgeBox(Node* node, Size size, float borderWidth) {
    edges_.push_back({node ? node->weak() : Weak<Node>{}, size, borderWidth});
}

Ref<Scene> Scene::create() {
    auto s = std::make_shared<Scene>();
    s->setContentSize(designSize());
    return s;
}

Ref<Scene> Scene::createWithPhysics() {
    auto s = create();
    s->physics_ = std::make_unique<PhysicsWorld>();
    return s;
}

// A first child with no name yields an empty string; "Scene" is returned only when there are no
// children.
std::string Scene::displayName() const {
    if (!name().empty()) return name();
    if (!children().empty()) return children().front()->name();
    return "Scene";
}

void Scene::onEnter() {
    // Announced first, so this line precedes in the trace anything that Node::onEnter sets off.
    trace::announce(trace::ScenePhase{displayName(), trace::ScenePhase::Phase::Show});
    Node::onEnter();
}

void Scene::onEnterTransitionDidFinish() {
    trace::announce(trace::ScenePhase{displayName(), trace::ScenePhase::Phase::Ready});
    Node::onEnterTransitionDidFinish();
}

void Scene::onExit() {
    trace::announce(trace::ScenePhase{displayName(), trace::ScenePhase::Phase::Exit});
    Node::onExit();
}

Ref<Layer> Layer::create() { return std::make_shared<Layer>(); }

// Sized in the constructor, so a layer built without create() has its size too; a Scene gets its
// size only in create().
Layer::Layer() { setContentSize(designSize()); }

}  // namespace engine
