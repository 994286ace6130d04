// The compositor's benchmark scene: a full-frame background and 150 sprites of 128 x 128
// design points, turned, scaled and tinted, upright but scaled and tinted, or only moved, drawn
// at 960 x 640 and 2560 x 1600. Each is reported with its floors: the frame's memcpy, the best
// plain blend of the same pixels (the background and each sprite at its size in the frame,
// untransformed), and for the turned and the upright scaled scenes the same number of bilinear
// samples blended upright through pixman. The upright scaled scene is drawn as it is when the
// sprites keep their scale (sampled once into copies at the frame's scale, then blended) and as
// when their scale animates (sampled on every frame: BM_CompositeUprightScaledSampled).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "FrameTiming.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"

namespace {

using engine::Affine;
using engine::DrawList;
using engine::DrawQuad;
using engine::Texture;

constexpr int kW = 960, kH = 640, kSprite = 128, kSprites = 150;

// An opaque gradient for the background; a soft disc (transparent corners) for the sprites.
std::vector<std::uint32_t> gradient(int w, int h) {
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] = 0xff000000u | (static_cast<std::uint32_t>(x * 255 / w) << 16) |
                                                 (static_cast<std::uint32_t>(y * 255 / h) << 8) | 0x80u;
    return px;
}

std::vector<std::uint32_t> disc(int side) {
    std::vector<std::uint32_t> px(static_cast<size_t>(side) * side);
    const double c = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - c, y - c) / (side / 2.0);
            const std::uint32_t a = d >= 1.0 ? 0u : static_cast<std::uint32_t>(255 * std::min(1.0, (1.0 - d) * 4));
            const std::uint32_t r = 250 * a / 255, g = (x * 255 / side) * a / 255, b = (y * 255 / side) * a / 255;
            px[static_cast<size_t>(y) * side + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return px;
}

struct Scene {
    std::shared_ptr<Texture> bg = std::make_shared<Texture>(kW, kH, gradient(kW, kH), "bg");
    std::shared_ptr<Texture> sprite = std::make_shared<Texture>(kSprite, kSprite, disc(kSprite), "disc");
    struct Place {
        float x, y, scale;  // corner in design points (y up), scale
    };
    std::vector<Place> places;
    DrawList list;

    enum class Kind { Turned, Upright, Moved };
    explicit Scene(Kind kind) {
        const bool turned = kind == Kind::Turned;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0.f, 1.f);
        DrawQuad q;
        q.texture = bg.get();
        q.source = {0.f, 0.f, float(kW), float(kH)};
        q.size = {float(kW), float(kH)};
        list.add(q);
        for (int i = 0; i < kSprites; ++i) {
            const int x = static_cast<int>(u(rng) * (kW - kSprite)), y = static_cast<int>(u(rng) * (kH - kSprite));
            DrawQuad s;
            s.texture = sprite.get();
            s.source = {0.f, 0.f, float(kSprite), float(kSprite)};
            s.size = {float(kSprite), float(kSprite)};
            s.color = {255, 200, 160};
            float scale = 1.f;
            if (turned) {
                // Anchored at the centre: move, turn clockwise, scale 0.8..1.2.
                const float angle = u(rng) * 6.2831853f;
                scale = 0.8f + 0.4f * u(rng);
                const float cs = std::cos(angle) * scale, sn = std::sin(angle) * scale, h = kSprite / 2.f;
                s.world = {cs, -sn, sn, cs, x + h - (cs * h + sn * h), y + h - (-sn * h + cs * h)};
            } else if (kind == Kind::Upright) {
                scale = 0.8f + 0.4f * u(rng);
                const float h = kSprite / 2.f;
                s.world = {scale, 0.f, 0.f, scale, x + h - scale * h, y + h - scale * h};
            } else {
                s.world = Affine::translation(float(x), float(y));
            }
            places.push_back({float(x), float(y), scale});
            list.add(s);
        }
    }
};

// The floors of a scene at a frame size: the blend of the same pixels, and for the turned
// scene the same bilinear samples.
struct SceneFloors {
    std::vector<std::uint32_t> bgPixels;
    std::vector<std::vector<std::uint32_t>> spritePixels;
    std::vector<std::pair<std::string, double>> floors;

    SceneFloors(const Scene& scene, int w, int h, bool turned) : bgPixels(gradient(w, h)) {
        const double sx = w / double(kW), sy = h / double(kH);
        std::vector<bench::Blit> blits{{bgPixels.data(), w, h, 0, 0}};
        std::vector<bench::Samples> samples;
        for (const auto& p : scene.places) {
            const int side = static_cast<int>(std::lround(kSprite * p.scale * sx));
            spritePixels.push_back(disc(side));
            const int x = std::clamp(static_cast<int>(p.x * sx), 0, w - side);
            const int y = std::clamp(static_cast<int>(h - (p.y + kSprite) * sy), 0, h - side);
            blits.push_back({spritePixels.back().data(), side, side, x, y});
            // A turned sprite's sampler runs over the frame pixels its picture covers.
            samples.push_back({scene.sprite->pixels(), kSprite, static_cast<long>(side) * side});
        }
        floors.emplace_back(std::string("blend_") + bench::blendFloorKind(), bench::blendFloorMs(w, h, blits));
        if (turned) floors.emplace_back("bilinear", bench::bilinearFloorMs(w, h, samples));
    }
};

void compositeFrame(benchmark::State& state, Scene::Kind kind, bool copies = true) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Scene scene(kind);
    const SceneFloors floors(scene, w, h, kind != Scene::Kind::Moved);
    engine::Compositor compositor;
    if (!copies) compositor.setCopyBudget(0);
    if (const char* t = std::getenv("LUMI_BENCH_THREADS")) compositor.setThreads(static_cast<unsigned>(std::atoi(t)));
    compositor.resize(w, h);
    bench::timeFrames(state, w, h, [&] {
        compositor.draw(scene.list);
        benchmark::DoNotOptimize(compositor.pixels());
        benchmark::ClobberMemory();
    }, floors.floors);
}

void BM_CompositeRotatedScaledTinted(benchmark::State& state) { compositeFrame(state, Scene::Kind::Turned); }
void BM_CompositeUprightScaled(benchmark::State& state) { compositeFrame(state, Scene::Kind::Upright); }
void BM_CompositeUprightScaledSampled(benchmark::State& state) { compositeFrame(state, Scene::Kind::Upright, false); }
void BM_CompositeUnrotatedTinted(benchmark::State& state) { compositeFrame(state, Scene::Kind::Moved); }

}  // namespace

BENCHMARK(BM_CompositeRotatedScaledTinted)->Args({960, 640})->Args({2560, 1600})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeUprightScaled)->Args({960, 640})->Args({2560, 1600})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeUprightScaledSampled)->Args({960, 640})->Args({2560, 1600})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeUnrotatedTinted)->Args({960, 640})->Args({2560, 1600})->Unit(benchmark::kMillisecond);
