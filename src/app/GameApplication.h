#pragma once
// The game's search paths below the asset root, added at launch (and by a host that builds
// screens without launching, like the bench).
void addGameSearchPaths();

// The game's application object: sets up the view, the design resolution and the asset search
// paths, runs the first screen, and stops and restarts the frame loop around the background.

#include <memory>

#include "engine/platform/Application.h"

class GameApplication : public engine::Application {
public:
    engine::GraphicsAttributes graphicsAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    engine::Ref<engine::Scene> createSceneNamed(std::string_view name) override;
};

// The game's search paths below the asset root, added at launch (and by a host that builds
// screens without launching, like the bench).
void addGameSearchPaths();

// The game's application object (the start-up, app/Game.h, makes it).
std::unique_ptr<engine::Application> createGameApplication();
