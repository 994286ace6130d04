// The compositor: one frame of a 960 x 640 background and 150 sprites of 128 x 128, against a
// floor of plain SSE2 source-over blending of the same pixel count with no transform at all.

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"

namespace {

using engine::Affine;
using engine::DrawList;
using engine::DrawQuad;
using engine::Texture;

constexpr int kW = 960, kH = 640, kSprite = 128, kSprites = 150;

// An opaque gradient for the background; a soft disc (transparent corners) for the sprites.
std::shared_ptr<Texture> background() {
    std::vector<std::uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[y * kW + x] = 0xff000000u | (static_cast<std::uint32_t>(x * 255 / kW) << 16) |
                             (static_cast<std::uint32_t>(y * 255 / kH) << 8) | 0x80u;
    return std::make_shared<Texture>(kW, kH, std::move(px), "bg");
}

std::shared_ptr<Texture> disc() {
    std::vector<std::uint32_t> px(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const double d = std::hypot(x - 63.5, y - 63.5) / 64.0;
            const std::uint32_t a = d >= 1.0 ? 0u : static_cast<std::uint32_t>(255 * std::min(1.0, (1.0 - d) * 4));
            const std::uint32_t r = 250 * a / 255, g = (x * 2) * a / 255, b = (y * 2) * a / 255;
            px[y * kSprite + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return std::make_shared<Texture>(kSprite, kSprite, std::move(px), "disc");
}

struct Scene {
    std::shared_ptr<Texture> bg = background();
    std::shared_ptr<Texture> sprite = disc();
    std::vector<std::pair<int, int>> places;  // sprite corners in frame pixels, for the floor
    DrawList list;

    explicit Scene(bool turned) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0.f, 1.f);
        DrawQuad q;
        q.texture = bg.get();
        q.source = {0.f, 0.f, float(kW), float(kH)};
        q.size = {float(kW), float(kH)};
        list.add(q);
        for (int i = 0; i < kSprites; ++i) {
            const int x = static_cast<int>(u(rng) * (kW - kSprite)), y = static_cast<int>(u(rng) * (kH - kSprite));
            places.emplace_back(x, kH - kSprite - y);
            DrawQuad s;
            s.texture = sprite.get();
            s.source = {0.f, 0.f, float(kSprite), float(kSprite)};
            s.size = {float(kSprite), float(kSprite)};
            s.color = {255, 200, 160};
            if (turned) {
                // Anchored at the centre: move, turn clockwise, scale 0.8..1.2.
                const float angle = u(rng) * 6.2831853f, scale = 0.8f + 0.4f * u(rng);
                const float cs = std::cos(angle) * scale, sn = std::sin(angle) * scale, h = kSprite / 2.f;
                s.world = {cs, -sn, sn, cs, x + h - (cs * h + sn * h), y + h - (-sn * h + cs * h)};
            } else {
                s.world = Affine::translation(float(x), float(y));
            }
            list.add(s);
        }
    }
};

void compositeFrame(benchmark::State& state, bool turned) {
    Scene scene(turned);
    engine::Compositor compositor;
    compositor.resize(kW, kH);
    for (auto _ : state) {
        compositor.draw(scene.list);
        benchmark::DoNotOptimize(compositor.pixels());
        benchmark::ClobberMemory();
    }
}

void BM_CompositeRotatedScaledTinted(benchmark::State& state) { compositeFrame(state, true); }
void BM_CompositeUnrotatedTinted(benchmark::State& state) { compositeFrame(state, false); }

// dst = src + dst * (255 - src.alpha) / 255, four premultiplied pixels at a time.
inline __m128i over4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i x255 = _mm_set1_epi16(255), x128 = _mm_set1_epi16(128), x257 = _mm_set1_epi16(257);
    auto half = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(x255, a)), x128);
        return _mm_add_epi16(s, _mm_mulhi_epu16(t, x257));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    return _mm_packus_epi16(lo, hi);
}

void blendRect(std::uint32_t* dst, int dstStride, const std::uint32_t* src, int w, int h) {
    for (int y = 0; y < h; ++y) {
        std::uint32_t* d = dst + static_cast<size_t>(y) * dstStride;
        const std::uint32_t* s = src + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; x += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), over4(sv, dv));
        }
    }
}

void BM_FloorSse2SourceOver(benchmark::State& state) {
    Scene scene(false);
    std::vector<std::uint32_t> frame(kW * kH);
    for (auto _ : state) {
        blendRect(frame.data(), kW, scene.bg->pixels(), kW, kH);
        for (auto [x, y] : scene.places) blendRect(frame.data() + y * kW + x, kW, scene.sprite->pixels(), kSprite, kSprite);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_FloorSse2SourceOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeRotatedScaledTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeUnrotatedTinted)->Unit(benchmark::kMillisecond);
