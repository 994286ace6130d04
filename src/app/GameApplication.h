#pragma once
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

// The platform's start-up hook: creates the application object once per process.
std::unique_ptr<engine::Application> createGameApplication();
// The platform's tear-down hook (an activity that is destroyed): ends the game and puts every
// engine and game singleton back as at start-up (scenes, listeners, queued tasks, bridge
// callbacks and transport, promotion feed, HTTP client, sound, stored settings file, search
// paths), after the capture writers are done, so a new application object starts a clean game.
void shutDownGame();
