#pragma once
// Depends on: audio, core, director, net, storage, timeline.
//
// The engine object: everything one running game shares, made at start-up and destroyed at the
// end. It owns the director (with its scheduler, event dispatcher, files, texture cache, host
// bridge and random source), the scene-file cache, the audio engine, the settings store, the
// network worker with the HTTP client, and the capture writers, and lists each in its Context
// so the folders below find them (engine::director(), engine::audio(), ...). The game lists its
// own parts in the same Context (Context::emplace). Making it is the whole start-up of the
// engine, and destroying it the whole tear-down: a new engine made afterwards starts clean.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Geometry.h"

namespace engine {

class AudioEngine;
class CaptureWriters;
class Director;
class HttpClient;
class SceneCache;
class Settings;
namespace net {
class Worker;
}

struct EngineConfig {
    // The asset root (pictures, scene files, sounds); names are resolved below it.
    std::filesystem::path assets;
    // The writable folder (settings store "settings.db", captures, downloads), made when
    // missing; empty: none, and the settings live in memory for the run.
    std::filesystem::path data;
    // The settings live in memory for the run even with a data folder (tests).
    bool settingsInMemory = false;
    // The log file, replaced at start-up (empty: none).
    std::filesystem::path logFile;
    // The frame in pixels (the design area is stretched onto it).
    Size frame{960.f, 640.f};
    // The seed of the game's random draws.
    std::uint64_t seed = 1;
    // Seconds a frame.
    double frameStep = 1.0 / 30.0;
    // The host's ends: bridge texts for the host, and links to open. Null: nowhere.
    std::function<void(const std::string& json)> sendToHost;
    std::function<void(const std::string& url)> openUrl;
};

class Engine : public Context {
public:
    // Sets everything up from `config`, in this order: log file, files, settings store, random
    // seed, frame, host ends (the audio engine on first use); the trace is stamped with this engine's
    // clock from now.
    explicit Engine(EngineConfig config);
    // Ends the game: capture files being written finish, the running scene exits, the game's
    // parts go, then the HTTP client, the network worker, the director, audio and the store.
    ~Engine() override;

    // The running engine; null when none runs.
    static Engine* current();

    Director& director() { return *director_; }
    // The sound: what the game plays, mixed; a host pulls the frames from audio().mixer().
    AudioEngine& audio();
    Settings& settings() { return *settings_; }
    HttpClient& http() { return *http_; }
    net::Worker& network() { return *network_; }
    CaptureWriters& captures() { return *captures_; }
    SceneCache& scenes() { return *scenes_; }

private:
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<SceneCache> scenes_;
    std::unique_ptr<CaptureWriters> captures_;
    std::unique_ptr<net::Worker> network_;
    std::unique_ptr<HttpClient> http_;
    bool ownsLogFile_ = false;
};

}  // namespace engine
