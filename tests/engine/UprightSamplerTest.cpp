// The upright sampler: every processor path gives the plain C++ path's pixels, and a picture
// sampled once into a copy at the frame's scale and blended later gives the frame the pixels
// of sampling it there.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/render/UprightSampler.h"

using namespace engine;

namespace {

// Varied colours and alpha, with opaque and transparent runs (the blends' shortcuts).
Ref<Texture> pattern(int w, int h, int scale = 1) {
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = x < w / 3 ? 255 : y % 5 == 0 ? 0 : 40 + (x * 7 + y * 3) % 216;
            const std::uint32_t r = (x * 9) % 256 * a / 255, g = (y * 13) % 256 * a / 255, b = ((x ^ y) * 3) % 256 * a / 255;
            px[static_cast<size_t>(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return std::make_shared<Texture>(w, h, std::move(px), "", scale);
}

DrawQuad upright(const Texture* t, float x, float y, float sx, float sy, float opacity = 1.f, Color3B tint = {}) {
    DrawQuad q;
    q.texture = t;
    q.source = {0.f, 0.f, float(t->width()), float(t->height())};
    q.size = q.source.size;
    q.world = {sx, 0.f, 0.f, sy, x, y};
    q.opacity = opacity;
    q.color = tint;
    return q;
}

struct Scene {
    Ref<Texture> big = pattern(301, 203), small = pattern(37, 23), line = pattern(1, 9), dot = pattern(2, 1);
    Ref<Texture> sharp = pattern(96, 64, 2);  // a 2x picture: 48 x 32 points
    DrawList list(float wobble) const {
        DrawList l;
        l.add(upright(big.get(), 0.f, 0.f, 960.f / 301.f, 640.f / 203.f));  // the background, stretched
        l.add(upright(small.get(), 100.3f, 200.7f, 2.5f + wobble, 2.5f));
        l.add(upright(small.get(), 400.f, 100.f, -1.7f, 3.1f, 0.6f, {255, 128, 40}));  // mirrored, faded, tinted
        l.add(upright(small.get(), 700.f, 500.f, 0.45f, -0.6f));                      // shrunk, upside down
        l.add(upright(big.get(), 820.f, 560.f, 1.5f, 1.5f, 0.9f));                     // off the frame's corner
        l.add(upright(line.get(), 50.f, 400.f, 30.f, 8.f));
        l.add(upright(dot.get(), 300.f, 500.f, 40.5f, 33.f, 0.5f));
        l.add(upright(sharp.get(), 600.25f, 300.5f, 1.f, 1.f));  // at its points' size: half its pixels
        l.add(upright(small.get(), 611.f, 402.f, 1.f, 1.f, 0.7f));  // a faded plain copy
        return l;
    }
};

std::vector<std::uint32_t> draw(Compositor& c, const DrawList& list) {
    c.draw(list);
    return {c.pixels(), c.pixels() + static_cast<size_t>(c.width()) * c.height()};
}

class UprightSamplerTest : public ::testing::Test {
protected:
    void TearDown() override { setSamplerPath(samplerPaths().front()); }
};

}  // namespace

TEST_F(UprightSamplerTest, EveryPathGivesThePlainPathsPixels) {
    const Scene scene;
    const DrawList list = scene.list(0.f);
    setSamplerPath(SamplerPath::Portable);
    Compositor plain;
    plain.resize(1001, 703);
    plain.setCopyBudget(0);
    const auto want = draw(plain, list);
    for (SamplerPath path : samplerPaths()) {
        SCOPED_TRACE(static_cast<int>(path));
        setSamplerPath(path);
        Compositor c;
        c.resize(1001, 703);
        c.setThreads(3);
        // Sampled, then made into copies, then blended from them: the same pixels each time.
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(draw(c, list), want) << "frame " << frame;
        EXPECT_GT(c.copyBytes(), 0u);
    }
}

TEST_F(UprightSamplerTest, OnlyPicturesKeepingTheirScaleAreCopied) {
    const Scene scene;
    Compositor c;
    c.resize(960, 640);
    draw(c, scene.list(0.f));
    EXPECT_EQ(c.copyBytes(), 0u) << "a picture seen once is sampled";
    for (int frame = 1; frame < 5; ++frame) draw(c, scene.list(0.01f * frame));  // one picture's scale moves
    const size_t withMoving = c.copyBytes();
    EXPECT_GT(withMoving, 0u);
    Compositor still;
    still.resize(960, 640);
    for (int frame = 0; frame < 4; ++frame) draw(still, scene.list(0.f));
    EXPECT_GT(still.copyBytes(), withMoving) << "the moving picture is sampled every frame, never copied";

    // A budget too small for any copy: sampled every frame, to the same pixels.
    Compositor none;
    none.resize(960, 640);
    none.setCopyBudget(100);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(draw(none, scene.list(0.f)), draw(still, scene.list(0.f)));
    EXPECT_EQ(none.copyBytes(), 0u);
    still.setCopyBudget(0);
    EXPECT_EQ(still.copyBytes(), 0u);
}
