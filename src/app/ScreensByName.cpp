/*
 * Turns a name into a new scene by searching a fixed menu table first and then the class names of
 * the numbered levels.
 */
#include "app/ScreensByName.h"

#include "levels/LevelRegistry.h"
#include "menus/GamePlaySceneSelection.h"
#include "menus/MainMenu.h"
#include "menus/Policy.h"
#include "menus/Splash.h"

engine::Ref<engine::Scene> createScreenNamed(std::string_view name) {
    struct Menu {
        std::string_view name;
        engine::Ref<engine::Scene> (*createScene)();
    };
    static constexpr Menu kMenus[] = {
        {"Policy", &Policy::createScene},
        {"Splash", &Splash::createScene},
        {"MainMenu", &MainMenu::createScene},
        {"GamePlaySceneSelection", &GamePlaySceneSelection::createScene},
    };
    for (const Menu& m : kMenus)
        if (m.name == name) return m.createScene();
    // Levels count from 1 and kLevelCount is itself a level, so the loop includes it; an unknown
    // name passes through to null.
    for (unsigned n = 1; n <= kLevelCount; ++n)
        if (levelClassName(n) == name) return createLevelScene(n);
    return nullptr;
}
