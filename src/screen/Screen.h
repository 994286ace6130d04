#pragma once
// The static create / createScene convention of every screen: create() builds the object, runs
// its set-up step (init) and hands it to shared ownership, or gives null when set-up fails;
// createScene() wraps the layer in a scene (with a physics world for the main menu and levels).
// The layer is named after its class, so traces and scripts can name it.

#include <string_view>

#include "engine/scene/Scene.h"

template <class T>
engine::Ref<T> createScreen(std::string_view className) {
    auto screen = std::make_shared<T>();
    screen->setName(std::string(className));
    if (!screen->init()) return nullptr;
    return screen;
}

template <class T>
engine::Ref<engine::Scene> wrapInScene(engine::Ref<T> layer, bool withPhysics = false) {
    auto scene = withPhysics ? engine::Scene::createWithPhysics() : engine::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}
