#pragma once
// The game's one start-up, used by every host (the desktop runner, the JNI library, the tests'
// game, the bench, the browser page): a config in, a running game out. A Game is the engine
// object made from the config, with the game's parts listed in it (the bridge, the promotion
// server) and the host's word on the parental gate stored, plus the application object.
// Destroying it ends the game; a Game made afterwards starts clean. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Engine.h"

namespace engine {
class Application;
}

struct GameConfig {
    // Assets, data folder, log file, frame, seed, frame step, the host's ends, the sound backend.
    engine::EngineConfig engine;
    // The promotion feed's base address; empty: the feed stays offline.
    std::string promotionServer;
    // The host's word on the adult check in front of links out of the game, stored (and so
    // traced) only when it differs from the stored one; none: the stored value stands.
    std::optional<bool> parentalGate;
    // What a host answers when it plays the Java side itself (the desktop runner's stand-in,
    // the browser page).
    struct StandIn {
        int bannerHeight = 100;          // pixels, the banner-size report; 0: never answers
        double interstitialClose = 1.0;  // seconds until the interstitial reports closed; < 0: never
    } standIn;
    // The application; null: the game's own.
    std::function<std::unique_ptr<engine::Application>()> application;
};

class Game {
public:
    explicit Game(GameConfig config);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The application's launch: the first screen runs on the next frame. False (with a log
    // line) when it did not start.
    bool launch();
    // The app leaves the foreground and comes back, as every host reports it: the platform's
    // part (the sound pauses and resumes, as a phone's audio does for an app out of sight),
    // then the application's own hook.
    void toBackground();
    void toForeground();

    engine::Engine& engine() { return *engine_; }
    engine::Application& application() { return *app_; }
    const GameConfig::StandIn& standIn() const { return standIn_; }

private:
    GameConfig::StandIn standIn_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<engine::Engine> engine_;
};
