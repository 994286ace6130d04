#include "engine/runtime/Engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <mutex>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Capture.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Transfer.h"
#include "engine/storage/Settings.h"
#include "engine/timeline/SceneReader.h"

namespace engine {
namespace {

// Pictures are large: the C library is asked to map blocks of 1 MB and more on their own and
// give them back to the system when freed (glibc otherwise raises that threshold with every
// large block freed, and freed pictures pile up in the heap). A setting of the process, made
// once, by the first engine.
void mapLargeBlocksApart() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 1 << 20); });
#endif
}

}  // namespace

Engine* Engine::current() { return dynamic_cast<Engine*>(Context::current()); }

Engine::Engine(EngineConfig config)
    : settings_(std::make_unique<Settings>()),
      director_(std::make_unique<Director>()),
      scenes_(std::make_unique<SceneCache>()),
      captures_(std::make_unique<CaptureWriters>()),
      network_(std::make_unique<net::Worker>()),
      http_(std::make_unique<HttpClient>()) {
    mapLargeBlocksApart();
    Director& d = *director_;
    provide(&d);
    provide(&d.stage());
    provide(&d.eventDispatcher());
    provide(&d.files());
    provide(&d.textureCache());
    provide(&d.host());
    provide(&d.random());
    provide(scenes_.get());
    provideOnFirstUse<AudioEngine>([this] {
        audio_ = std::make_unique<AudioEngine>();
        return audio_.get();
    });
    provide(settings_.get());
    provide(captures_.get());
    provide(network_.get());
    provide(http_.get());
    trace::setClock([&d] { return d.time(); });
    resetMissingCount();

    if (!config.logFile.empty()) ownsLogFile_ = openLogFile(config.logFile);
    d.files().setDefaultRoot(config.assets);
    if (!config.data.empty()) {
        d.files().setWritablePath(config.data);
        if (!config.settingsInMemory) settings_->open(config.data / "settings.db");
    }
    d.random().seed(config.seed);
    d.setFrameSize(config.frame);
    d.setAnimationInterval(config.frameStep);
    d.host().setHost(std::move(config.sendToHost));
    d.setUrlOpener(std::move(config.openUrl));
}

AudioEngine& Engine::audio() { return *partOf<AudioEngine>(); }

Engine::~Engine() {
    // A capture still being written reports to this game; it finishes first.
    captures_->waitAll();
    // The running scene exits while every part is still there.
    director_->reset();
    releaseOwnedParts();
    provide<HttpClient>(nullptr);
    http_.reset();
    // What is still running is told it was cancelled, on the director's queue, which goes next.
    provide<net::Worker>(nullptr);
    network_.reset();
    captures_->waitAll();
    director_->reset();
    trace::setClock(nullptr);
    // From here on nothing finds this engine's parts (a node that outlives it finds none).
    unlistAll();
    director_.reset();
    audio_.reset();
    settings_->close();
    settings_.reset();
    resetMissingCount();
    if (ownsLogFile_) closeLogFile();
}

}  // namespace engine
