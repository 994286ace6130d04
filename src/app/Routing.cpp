/*
 * Builds one set of callables for the map, a level and the popup, and moves it into handInRoutes.
 */
#include "app/Routing.h"

#include "levels/LevelRegistry.h"
#include "menus/GamePlaySceneSelection.h"
#include "menus/LevelUp.h"
#include "screen/Routes.h"

void installRoutes() {
    Routes r;
    r.levelMap = [] { return GamePlaySceneSelection::createScene(); };
    r.level = [](unsigned n) { return createLevelScene(n); };
    r.levelPopup = [](engine::Node* level, unsigned n) {
        Routes::Popup popup;
        if (engine::Ref<LevelUp> made = LevelUp::createLevelUp(nullptr, level, n)) {
            // show holds a plain pointer, so it works only while popup.node keeps the LevelUp
            // alive.
            LevelUp* shown = made.get();
            popup.show = [shown] { shown->showLevel(); };
            popup.node = std::move(made);
        }
        return popup;
    };
    handInRoutes(std::move(r));
}
