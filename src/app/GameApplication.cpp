/*
 * Sets the director up at launch and hands it the first scene, the one Policy creates. From then
 * on the background and foreground hooks stop and start the director's frame loop. Requests for a
 * scene by name go straight to createScreenNamed.
 */
#include "app/GameApplication.h"

#include "ads/NativeBridge.h"
#include "app/Routing.h"
#include "app/ScreensByName.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "menus/Policy.h"

using namespace engine;

namespace {
constexpr float kDesignWidth = 960.f;
constexpr float kDesignHeight = 640.f;
}  // namespace

void addGameSearchPaths() {
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"})
        engine::director().files().addSearchPath(path);
}

GraphicsAttributes GameApplication::graphicsAttributes() const { return {8, 8, 8, 8, 24, 8}; }

bool GameApplication::applicationDidFinishLaunching() {
    auto& director = engine::director();
    // A view that is already set is kept; only a missing one is made here.
    if (!director.view()) director.setView(View{"thisGame"});
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 30);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);
    addGameSearchPaths();
    // The bridge and the routes go in before the first scene is created, so that scene and the
    // screens after it can rely on them.
    nativeBridge().install();
    installRoutes();
    director.runWithScene(Policy::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() { engine::director().stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { engine::director().startAnimation(); }

Ref<Scene> GameApplication::createSceneNamed(std::string_view name) { return createScreenNamed(name); }

std::unique_ptr<Application> createGameApplication() {
    log("main: creating the application");
    return std::make_unique<GameApplication>();
}
