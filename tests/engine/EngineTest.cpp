// The engine object: making it is the whole start-up and destroying it the whole tear-down, so
// a second engine in the same process starts clean, and what outlives an engine is safe.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/Events.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Settings.h"

#ifndef LUMI_ASSETS_DIR
#define LUMI_ASSETS_DIR ""
#endif

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Quiet {
    Quiet() { setLogToStderr(false); }
    ~Quiet() { setLogToStderr(true); }
};

// One engine's life: a running scene with an acting, touchable node, a picture in the cache, a
// stored value, queued work; then its end.
void liveAndEnd(Ref<Node>& survivor) {
    EngineConfig config;
    config.assets = LUMI_ASSETS_DIR;
    Engine engine(std::move(config));
    EXPECT_EQ(Context::current(), &engine);
    Director& d = engine.director();
    EXPECT_EQ(&director(), &d);
    auto scene = Scene::create();
    survivor = Sprite::create("misc/adImage.png");
    scene->addChild(survivor);
    survivor->runAction(act::repeatForever(act::rotateBy(1.f, 90.f)));
    d.eventDispatcher().addListenerWithSceneGraphPriority(TouchListener::create(), survivor.get());
    d.runWithScene(scene);
    for (int i = 0; i < 10; ++i) d.advance(1.f / 30.f);
    d.runOnMainThread([] { ADD_FAILURE() << "a task of an engine that has ended ran"; });
    settings().setInt("lives", 1);
    EXPECT_GT(d.textureCache().size(), 0u);
}

TEST(Engine, EachEngineStartsCleanAndWhatOutlivesOneIsSafe) {
    Quiet quiet;
    Ref<Node> survivor;
    liveAndEnd(survivor);
    // No engine runs: nothing finds the old one's parts, and the node it left is safe to use
    // and to let go of.
    EXPECT_EQ(Context::current(), nullptr);
    EXPECT_EQ(Stage::current(), nullptr);
    EXPECT_EQ(TextureCache::current(), nullptr);
    survivor->runAction(act::rotateBy(1.f, 90.f));
    survivor.reset();

    Engine second{EngineConfig{}};
    Director& d = second.director();
    EXPECT_EQ(d.time(), 0.0);
    EXPECT_EQ(d.frameCount(), 0);
    EXPECT_EQ(d.runningScene(), nullptr);
    EXPECT_EQ(d.eventDispatcher().listenerCount(), 0u);
    EXPECT_EQ(d.textureCache().size(), 0u);
    EXPECT_FALSE(settings().has("lives"));
    d.advance(1.f / 30.f);  // the old engine's queued task does not run here
}

TEST(Engine, TheConfigSetsUpFilesStoreSeedAndHostEndsAndEachEngineHasItsOwnSound) {
    Quiet quiet;
    const fs::path data = fs::temp_directory_path() / ("lumi-engine-" + std::to_string(getpid()));
    fs::remove_all(data);
    std::vector<std::string> sent, opened;
    std::vector<nlohmann::json> trace;
    std::vector<std::shared_ptr<Mixer>> mixers;
    std::vector<float> draws;
    for (int life = 0; life < 2; ++life) {
        EngineConfig config;
        config.assets = LUMI_ASSETS_DIR;
        config.data = data / "inner";
        config.frame = {480.f, 320.f};
        config.seed = 7;
        config.sendToHost = [&](const std::string& json) { sent.push_back(json); };
        config.openUrl = [&](const std::string& url) { opened.push_back(url); };
        Engine engine(std::move(config));
        trace::setSink([&](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
        Director& d = engine.director();
        EXPECT_EQ(d.files().writablePath(), data / "inner");
        EXPECT_EQ(d.frameSize(), Size(480.f, 320.f));
        draws.push_back(d.random().unit());
        // Each engine its own sound, which a host may hold past the engine's end.
        mixers.push_back(audio().mixer());
        EXPECT_EQ(mixers.back()->framesMixed(), 0u);
        audio().setBackgroundMusicVolume(0.25f);
        for (int i = 0; i < 3; ++i) d.advance(0.5f);
        d.host().sendToHost("{\"calling_method_name\":\"showAd\"}");
        d.openURL("market://details?id=x");
        if (life == 0) settings().setBool("kept", true);
        else EXPECT_TRUE(settings().getBool("kept"));  // the store is data/settings.db
        trace::setSink(nullptr);
    }
    std::int16_t out[2 * 64];
    mixers[0]->mix(out, 64);
    EXPECT_EQ(mixers[0]->framesMixed(), 64u);
    EXPECT_NE(mixers[0], mixers[1]);
    EXPECT_TRUE(fs::exists(data / "inner" / "settings.db"));
    EXPECT_EQ(draws[0], draws[1]);  // the same seed, the same draws
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=x", "market://details?id=x"}));
    // Stamped with the engine's own clock, which starts again at 0 with the second engine.
    std::vector<double> bridgeTimes;
    for (const auto& e : trace)
        if (e["ev"] == "bridge") bridgeTimes.push_back(e["t"].get<double>());
    EXPECT_EQ(bridgeTimes, (std::vector<double>{1.5, 1.5}));
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
