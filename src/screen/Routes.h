#pragma once
// Where the screens lead: the application hands these in at launch, so a level names the map,
// the next level and its completion popup, and the map names a level, without including them.
// A route the application has not handed in yet gives null (the screen stays where it is).

#include <functional>

#include "engine/scene/Scene.h"

struct Routes {
    // A level's completion popup over `level` (the level's layer): the popup's node, added to
    // the level, and the step that brings it in.
    struct Popup {
        engine::Ref<engine::Node> node;
        std::function<void()> show;
    };

    std::function<engine::Ref<engine::Scene>()> levelMap;                // the level selection map
    std::function<engine::Ref<engine::Scene>(unsigned n)> level;         // level n; null outside 1 to 10
    std::function<Popup(engine::Node* level, unsigned n)> levelPopup;  // level n's completion popup
};

// The running game's routes, replacing any handed in before (none while no engine runs).
void handInRoutes(Routes routes);
const Routes& routes();

// The three steps a screen takes, each null-safe when the route is missing.
engine::Ref<engine::Scene> levelMapScene();
engine::Ref<engine::Scene> levelScene(unsigned n);
Routes::Popup levelPopup(engine::Node* level, unsigned n);
