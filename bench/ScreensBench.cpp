// Every screen of the game built from the built assets and drawn at 960 x 640 and 2560 x 1600:
// the splash, the main menu, the map, each level with its loading screen up and after it, the
// level-up popup over a level, and the back key's exit dialog over the map. Each is reported
// with its ratio to the memcpy of a frame of that size (x_memcpy).
//
// Also a level's first frame: the main thread's time for making the level and for the frame in
// which it shows (its loading screen and exit dialog are built then), composed included.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "FrameTiming.h"
#include "app/Game.h"
#include "app/GameApplication.h"
#include "app/Routing.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Events.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "levels/LevelRegistry.h"
#include "menus/GamePlaySceneSelection.h"
#include "menus/LevelUp.h"
#include "menus/MainMenu.h"
#include "menus/Splash.h"
#include "screen/Animations.h"
#include "screen/loadAd.h"
#include "settings/SettingsKeys.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// A fresh game over the built assets, made by the game's start-up at a frame size and not
// launched (the benchmarks build the screens), with the game's search paths.
class BenchGame {
public:
    BenchGame(int width, int height) : data_(fs::temp_directory_path() / ("lumi-bench-screens-" + std::to_string(getpid()))) {
        setLogToStderr(false);
        fs::create_directories(data_);
        GameConfig config;
        config.engine.assets = LUMI_ASSETS_DIR;
        config.engine.data = data_;
        config.engine.settingsInMemory = true;
        config.engine.frame = {float(width), float(height)};
        config.engine.seed = 1;
        game_ = std::make_unique<::Game>(std::move(config));
        addGameSearchPaths();
        keys::writeAll(keys::launchValues());
        installRoutes();
    }
    ~BenchGame() {
        game_.reset();
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    void run(Ref<Scene> scene) {
        director().runWithScene(std::move(scene));
        backend_.start();
    }
    void advance(double seconds) { backend_.runUntil(director().time() + seconds); }
    void frame() { backend_.stepFrame(); }
    Node* layer() const {
        const auto& children = director().runningScene()->children();
        return children.empty() ? nullptr : children.front().get();
    }
    // Plays until the level's loading screen has gone (at most `seconds`).
    void untilLoaded(double seconds = 20.0) {
        auto* screen = dynamic_cast<Animations*>(layer());
        const loadAd* level = screen ? screen->interstitial() : nullptr;
        const double end = engine::director().time() + seconds;
        while (level && level->isLoadingScreenUp() && engine::director().time() < end) frame();
    }

private:
    fs::path data_;
    std::unique_ptr<::Game> game_;
    HeadlessBackend backend_;
};

// Draws the running screen as the window would, once an iteration.
void drawScreen(benchmark::State& state, const std::function<void(BenchGame&)>& build) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    BenchGame game(w, h);
    build(game);
    Compositor compositor;
    compositor.setDesignSize(director().designSize());
    compositor.resize(w, h);
    DrawList list;
    bench::timeFrames(state, w, h, [&] {
        list.clear();
        director().buildDrawList(list);
        compositor.draw(list);
        benchmark::DoNotOptimize(compositor.pixels());
    });
    state.counters["quads"] = static_cast<double>(list.quads().size());
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({960, 640})->Args({2560, 1600})->Unit(benchmark::kMillisecond)->MinTime(0.2);
}

void BM_Splash(benchmark::State& s) {
    drawScreen(s, [](BenchGame& g) { g.run(Splash::createScene()), g.advance(1.5); });
}
void BM_MainMenu(benchmark::State& s) {
    drawScreen(s, [](BenchGame& g) { g.run(MainMenu::createScene()), g.advance(3.0); });
}
void BM_Map(benchmark::State& s) {
    drawScreen(s, [](BenchGame& g) { g.run(GamePlaySceneSelection::createScene()), g.advance(4.0); });
}
void BM_ExitDialogOverMap(benchmark::State& s) {
    drawScreen(s, [](BenchGame& g) {
        g.run(GamePlaySceneSelection::createScene());
        g.advance(4.0);
        director().queueInput(KeyInput{KeyCode::Back, true});
        director().queueInput(KeyInput{KeyCode::Back, false});
        g.advance(1.5);
    });
}

// Level n (1-10) with its loading screen up, one second in.
void BM_LoadingScreen(benchmark::State& s) {
    const auto n = static_cast<unsigned>(s.range(2));
    s.SetLabel(std::string(levelClassName(n)));
    drawScreen(s, [n](BenchGame& g) { g.run(createLevelScene(n)), g.advance(1.0); });
}
// Level n once its loading screen has gone.
void BM_Level(benchmark::State& s) {
    const auto n = static_cast<unsigned>(s.range(2));
    s.SetLabel(std::string(levelClassName(n)));
    drawScreen(s, [n](BenchGame& g) {
        g.run(createLevelScene(n));
        g.untilLoaded();
        g.advance(2.0);
    });
}
// The level-up popup, entered, over level 4.
void BM_LevelUpPopup(benchmark::State& s) {
    drawScreen(s, [](BenchGame& g) {
        g.run(createLevelScene(4));
        g.untilLoaded();
        Node* level = g.layer();
        auto popup = LevelUp::createLevelUp(nullptr, level, 4);
        if (!popup) return;
        level->addChild(popup, 20);
        popup->showLevel();
        g.advance(2.5);
    });
}

void Levels(benchmark::internal::Benchmark* b) {
    for (int n = 1; n <= 10; ++n) b->Args({960, 640, n});
    for (int n = 1; n <= 10; ++n) b->Args({2560, 1600, n});
    b->Unit(benchmark::kMillisecond)->MinTime(0.2);
}

// A level made and shown from the map, as a tap on its button does: the making, then the frame
// in which it shows (its loading screen and exit dialog are built on entering), drawn at
// 960 x 640. The pictures are decoded anew each time (each screen empties the texture cache).
void BM_LevelFirstFrame(benchmark::State& state) {
    const auto n = static_cast<unsigned>(state.range(0));
    state.SetLabel(std::string(levelClassName(n)));
    BenchGame game(960, 640);
    game.run(GamePlaySceneSelection::createScene());
    game.advance(1.0);
    Compositor compositor;
    compositor.resize(960, 640);
    DrawList list;
    std::vector<double> make, first;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto scene = createLevelScene(n);
        const auto t1 = std::chrono::steady_clock::now();
        director().replaceScene(scene, 0.f);
        game.frame();
        list.clear();
        director().buildDrawList(list);
        compositor.draw(list);
        const auto t2 = std::chrono::steady_clock::now();
        make.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        first.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.PauseTiming();
        director().replaceScene(GamePlaySceneSelection::createScene(), 0.f);
        game.frame();
        state.ResumeTiming();
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["make_ms"] = median(make);
    state.counters["first_frame_ms"] = median(first);
}

}  // namespace

BENCHMARK(BM_Splash)->Apply(Sizes);
BENCHMARK(BM_MainMenu)->Apply(Sizes);
BENCHMARK(BM_Map)->Apply(Sizes);
BENCHMARK(BM_ExitDialogOverMap)->Apply(Sizes);
BENCHMARK(BM_Level)->Apply(Levels);
BENCHMARK(BM_LoadingScreen)->Apply(Levels);
BENCHMARK(BM_LevelUpPopup)->Apply(Sizes);
BENCHMARK(BM_LevelFirstFrame)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(15);
