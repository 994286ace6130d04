#pragma once
// What every level's create / createScene / init shares: the level made, named and initialised,
// the scene with its physics world around the level's layer, and the frame's touch handlers
// bound to the level's own onTouchBegan / onTouchMoved / onTouchEnded / onTouchCancelled, plus
// onScreenShot for the levels that take photos.

#include <memory>
#include <string>

#include "engine/events/Events.h"
#include "engine/scene/Scene.h"
#include "levels/MiniGameFrame.h"

// A new level named className and initialised on world; null when its init fails.
template <class Level>
engine::Ref<Level> createLevel(const char* className, engine::PhysicsWorld* world) {
    auto level = std::make_shared<Level>();
    level->setName(className);
    if (!level->init(world)) return nullptr;
    return level;
}

// The frame's touch handlers (and the screenshot handler, where the level has one) bound to
// the level.
template <class Level>
MiniGameFrame::Handlers levelHandlers(Level* level) {
    MiniGameFrame::Handlers h;
    h.began = [level](engine::Touch& t) { return level->onTouchBegan(t); };
    h.moved = [level](engine::Touch& t) { level->onTouchMoved(t); };
    h.ended = [level](engine::Touch& t) { level->onTouchEnded(t); };
    h.cancelled = [level](engine::Touch& t) { level->onTouchCancelled(t); };
    if constexpr (requires(bool ok, const std::string& path) { level->onScreenShot(ok, path); })
        h.screenShot = [level](bool ok, const std::string& path) { level->onScreenShot(ok, path); };
    return h;
}

// A scene with a physics world holding a new level built by Level::create(world).
template <class Level>
engine::Ref<engine::Scene> levelScene() {
    auto scene = engine::Scene::createWithPhysics();
    if (auto level = Level::create(scene->physicsWorld())) scene->addChild(level, 0);
    return scene;
}
