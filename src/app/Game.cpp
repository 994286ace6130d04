/*
 * Brings up the engine first and the application on top of it, then passes the host's launch and
 * foreground calls on. At each foreground change the sound is switched before the application's
 * own hook runs.
 */
#include "app/Game.h"

#include "ads/NativeBridge.h"
#include "ads/ParentalGate.h"
#include "ads/Promotion.h"
#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/Settings.h"

Game::Game(GameConfig config)
    : standIn_(config.standIn), engine_(std::make_unique<engine::Engine>(std::move(config.engine))) {
    engine_->emplace<NativeBridge>();
    Promotion::setServer(std::move(config.promotionServer));
    if (config.parentalGate && ParentalGate::isOn() != *config.parentalGate)
        engine::settings().setBool(ParentalGate::kKey, *config.parentalGate);
    // Made last, so a factory that reaches for the engine, the bridge or the stored gate finds
    // them in place.
    app_ = config.application ? config.application() : createGameApplication();
}

Game::~Game() {
    // Ends the engine while app_ still exists and before the closing log line.
    engine_.reset();
    engine::log("main: the game has ended");
}

bool Game::launch() {
    if (app_ && app_->applicationDidFinishLaunching()) return true;
    engine::log("main: the application did not start");
    return false;
}

void Game::toBackground() {
    engine_->audio().pause();
    app_->applicationDidEnterBackground();
}

void Game::toForeground() {
    engine_->audio().resume();
    app_->applicationWillEnterForeground();
}
