/*
 * Starts the game, pauses and resumes its frame loop, and takes it down again. Launch prepares the
 * view, the resolution, the search paths, the bridge and the routes, and only then runs the first
 * scene, which may need them. shutDownGame clears the process-wide singletons, so a later launch
 * in the same process begins anew.
 */
#include "app/GameApplication.h"

#include "ads/NativeBridge.h"
#include "ads/Promotion.h"
#include "engine/audio/AudioEngine.h"
#include "app/ScreensByName.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Capture.h"
#include "engine/storage/Settings.h"
#include "app/Routing.h"
#include "menus/Policy.h"

using namespace engine;

namespace {
constexpr float kDesignWidth = 960.f;
constexpr float kDesignHeight = 640.f;
}  // namespace

GraphicsAttributes GameApplication::graphicsAttributes() const { return {8, 8, 8, 8, 24, 8}; }

bool GameApplication::applicationDidFinishLaunching() {
    auto& director = Director::instance();
    // A view that is already set is kept; one is created only when there is none.
    if (!director.view()) director.setView(View{"thisGame"});
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 30);
    // ExactFit stretches each axis on its own, so layouts can count on 960 x 640 but shapes may
    // distort: a 1920 x 1080 screen scales x by 2 and y by 1.6875.
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"})
        director.files().addSearchPath(path);
    NativeBridge::instance().install();
    installRoutes();
    director.runWithScene(Policy::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() { Director::instance().stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { Director::instance().startAnimation(); }

Ref<Scene> GameApplication::createSceneNamed(std::string_view name) { return createScreenNamed(name); }

std::unique_ptr<Application> createGameApplication() {
    log("main: creating the application");
    return std::make_unique<GameApplication>();
}

void shutDownGame() {
    // A capture still being written reports to this game; it finishes first.
    waitForCaptureWrites();
    // The feed goes before the HTTP client, so a list answer that still arrives finds it expired
    // and is ignored.
    Promotion::destroyInstance();
    HttpClient::destroyInstance();
    NativeBridge::instance().clear();
    auto& director = Director::instance();
    director.reset();
    director.host().setHost(nullptr);
    director.host().setReceiver(nullptr);
    director.setUrlOpener(nullptr);
    director.files().clearSearchPaths();
    AudioEngine::install(std::make_unique<SilentAudioEngine>());
    Settings::instance().close();
    resetMissingCount();
    log("main: the game has ended");
}
