// Every screen of the game built from the built assets and drawn at 960 x 640 and 2560 x 1600:
// the splash, the main menu, the map, each level with its loading screen up and after it, the
// level-up popup over a level, and the back key's exit dialog over the map. Each is reported
// with its ratio to the memcpy of a frame of that size (x_memcpy).
//
// Also a level's first frame: the main thread's time for making the level and for the frame in
// which it shows (its loading screen and exit dialog are built then), composed included.
//
// And what the 2x pictures give and cost (BM_MakeUpCloseUpSharpness): the make-up level's
// close-up of the face at 2560 x 1600 with the 2x pictures and with the 1x ones, each against the
// 960 x 640 frame blown up to 2560 x 1600 (bilinear): the ratio of their edges' gradient energy
// (the sum of squared differences of neighbouring pixels' luma); and the memory of the screen's
// decoded pictures at both densities.

#include <unistd.h>

#include <pixman.h>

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
#include "engine/render/TextureCache.h"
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
// 960 x 640. The pictures are decoded anew each time, as on a level's first visit (the decoded
// pictures kept across screens are let go between iterations).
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
        director().textureCache().forgetDecoded();
        state.ResumeTiming();
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["make_ms"] = median(make);
    state.counters["first_frame_ms"] = median(first);
}

// The make-up level at a frame size and density, once its loading screen has gone: the frame,
// and the bytes of the pictures decoded for it.
std::vector<std::uint32_t> makeUpFrame(int w, int h, int densityLimit, double* decodedBytes = nullptr) {
    BenchGame game(w, h);
    director().textureCache().setDensityLimit(densityLimit);
    game.run(createLevelScene(6));
    game.untilLoaded();
    game.advance(2.0);
    Compositor compositor;
    compositor.setDesignSize(director().designSize());
    compositor.resize(w, h);
    DrawList list;
    director().buildDrawList(list);
    compositor.draw(list);
    if (decodedBytes) *decodedBytes = static_cast<double>(director().textureCache().decodedBytes());
    return {compositor.pixels(), compositor.pixels() + static_cast<size_t>(w) * h};
}

// The frame stretched to w x h, bilinear (pixman's upright scaled path).
std::vector<std::uint32_t> blownUp(std::vector<std::uint32_t> small, int sw, int sh, int w, int h) {
    std::vector<std::uint32_t> out(static_cast<size_t>(w) * h);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, sw, sh, small.data(), sw * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, out.data(), w * 4);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(sw / double(w)), pixman_double_to_fixed(sh / double(h)));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return out;
}

// The sum of squared luma differences between horizontal and vertical neighbours.
double gradientEnergy(const std::vector<std::uint32_t>& px, int w, int h) {
    auto luma = [](std::uint32_t p) {
        return 0.299 * ((p >> 16) & 0xff) + 0.587 * ((p >> 8) & 0xff) + 0.114 * (p & 0xff);
    };
    double e = 0;
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            const double c = luma(px[static_cast<size_t>(y) * w + x]);
            const double dx = luma(px[static_cast<size_t>(y) * w + x + 1]) - c;
            const double dy = luma(px[static_cast<size_t>(y + 1) * w + x]) - c;
            e += dx * dx + dy * dy;
        }
    return e;
}

void BM_MakeUpCloseUpSharpness(benchmark::State& state) {
    constexpr int W = 2560, H = 1600;
    double bytes1 = 0, bytes2 = 0, sharp = 0, soft = 0;
    for (auto _ : state) {
        const double reference = gradientEnergy(blownUp(makeUpFrame(960, 640, 2), 960, 640, W, H), W, H);
        sharp = gradientEnergy(makeUpFrame(W, H, 2, &bytes2), W, H) / reference;
        soft = gradientEnergy(makeUpFrame(W, H, 1, &bytes1), W, H) / reference;
    }
    state.counters["x_energy_2x"] = sharp;
    state.counters["x_energy_1x"] = soft;
    state.counters["decoded_MB_2x"] = bytes2 / 1e6;
    state.counters["decoded_MB_1x"] = bytes1 / 1e6;
}

// The built pictures' files: bytes at 1x and at 2x.
void BM_PictureFiles(benchmark::State& state) {
    double one = 0, two = 0, n = 0;
    for (auto _ : state) {
        one = two = n = 0;
        for (const auto& e : fs::recursive_directory_iterator(LUMI_ASSETS_DIR)) {
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file() || e.path().extension() != ".png" || e.path().string().find("/.src/") != std::string::npos)
                continue;
            const bool dense = name.size() > 7 && name.compare(name.size() - 7, 7, "@2x.png") == 0;
            (dense ? two : one) += static_cast<double>(e.file_size());
            n += dense ? 0 : 1;
        }
    }
    state.counters["pictures"] = n;
    state.counters["files_MB_1x"] = one / 1e6;
    state.counters["files_MB_2x"] = two / 1e6;
}

}  // namespace

BENCHMARK(BM_MakeUpCloseUpSharpness)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFiles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Splash)->Apply(Sizes);
BENCHMARK(BM_MainMenu)->Apply(Sizes);
BENCHMARK(BM_Map)->Apply(Sizes);
BENCHMARK(BM_ExitDialogOverMap)->Apply(Sizes);
BENCHMARK(BM_Level)->Apply(Levels);
BENCHMARK(BM_LoadingScreen)->Apply(Levels);
BENCHMARK(BM_LevelUpPopup)->Apply(Sizes);
BENCHMARK(BM_LevelFirstFrame)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(15);
