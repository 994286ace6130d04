// The compositor's shortcuts and its bands: a frame drawn on several threads is the frame drawn
// on one, a one-colour picture drawn as a fill is the picture drawn, and pictures hidden under
// an opaque full-frame picture leave no trace.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"

using namespace engine;

namespace {

// A picture with varied colours and alpha; `holeAt` >= 0 makes that pixel transparent.
Ref<Texture> pattern(int w, int h, bool opaque, int holeAt = -1) {
    // The colours are premultiplied: each channel is scaled by a / 255. Without `opaque`, alpha is
    // 0 on a scattered set of pixels and 90 to 255 elsewhere. For x = 1, y = 0 alpha is 91, red 9
    // * 91 / 255 = 3, green 0 and blue 3 * 91 / 255 = 1.
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = opaque ? 255 : (x * 3 + y * 5) % 7 == 0 ? 0 : 90 + (x + y) % 166;
            const std::uint32_t r = (x * 9) % 256 * a / 255, g = (y * 13) % 256 * a / 255, b = ((x ^ y) * 3) % 256 * a / 255;
            px[static_cast<size_t>(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    // `holeAt` is an index, row * width + column. A premultiplied transparent pixel has zero
    // colour too, so the whole word is cleared.
    if (holeAt >= 0) px[static_cast<size_t>(holeAt)] = 0;
    return std::make_shared<Texture>(w, h, std::move(px));
}

// The colour is stored as given, so the caller must already have multiplied it by its alpha.
Ref<Texture> solid(int w, int h, std::uint32_t premultiplied) {
    return std::make_shared<Texture>(w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, premultiplied));
}

// Shows the whole picture by default; a null texture gives a plain rectangle in `color`. The quad
// keeps a raw pointer, so the caller's Ref must outlive each list the quad is added to.
DrawQuad quad(const Texture* t, Size size, Affine world, float opacity = 1.f, Color3B color = {}) {
    DrawQuad q;
    q.texture = t;
    if (t) q.source = {0.f, 0.f, float(t->width()), float(t->height())};
    q.size = size;
    q.world = world;
    q.opacity = opacity;
    q.color = color;
    return q;
}

// Rotation and even scaling, with (x, y) as the offset. With 90 degrees and scale 2, c is about 0
// and s is 2, giving {0, -2, 2, 0, x, y}.
Affine turned(float x, float y, float degrees, float scale) {
    const float r = degrees * 3.14159265f / 180.f, c = std::cos(r) * scale, s = std::sin(r) * scale;
    return {c, -s, s, c, x, y};
}

// Each call uses a new compositor, so no pixels carry over from another frame. The result is a
// copy because the compositor's buffer goes away with it.
std::vector<std::uint32_t> frameOf(const DrawList& list, int w, int h, unsigned threads) {
    Compositor c;
    c.setThreads(threads);
    c.resize(w, h);
    c.draw(list);
    return {c.pixels(), c.pixels() + static_cast<size_t>(w) * h};
}

}  // namespace

TEST(CompositorBandsTest, ThreadedBandsDrawTheSamePixelsAsOneThread) {
    const auto bg = pattern(300, 200, true), sprite = pattern(37, 23, false), sheet = pattern(64, 64, false);
    const auto dimmer = solid(100, 64, 0xff000000u);
    DrawList list;
    list.add(quad(bg.get(), {700.f, 500.f}, Affine::translation(100.f, 60.f)));  // stretched, upright
    // Spreads 40 turned sprites over the frame so that many cross a band's edge wherever the bands
    // are cut. Every third is tinted, every fourth is drawn at opacity 0.6, and the scale runs
    // from 0.7 to 3.1.
    for (int i = 0; i < 40; ++i) {
        const Color3B tint = i % 3 ? Color3B{} : Color3B{255, 180, 120};
        list.add(quad(sprite.get(), {37.f, 23.f}, turned(40.f + i * 21.f, 30.f + (i * 37) % 560, i * 17.f, 0.7f + (i % 5) * 0.6f),
                      i % 4 ? 1.f : 0.6f, tint));
    }
    // Shows only a 30 x 20 part of the sheet, stretched to 90 x 70, so each band must find its own
    // place within the part.
    DrawQuad part = quad(sheet.get(), {90.f, 70.f}, Affine::translation(333.f, 222.f), 0.8f, {200, 255, 90});
    part.source = {5.f, 7.f, 30.f, 20.f};
    list.add(part);
    list.add(quad(sprite.get(), {37.f, 23.f}, Affine::translation(611.f, 402.f)));  // a whole-pixel copy
    DrawQuad glow = quad(sprite.get(), {80.f, 50.f}, turned(500.f, 100.f, 30.f, 1.f));
    glow.additive = true;
    list.add(glow);
    list.add(quad(nullptr, {120.f, 90.f}, Affine::translation(50.f, 400.f), 0.5f, {20, 90, 200}));
    list.add(quad(nullptr, {120.f, 90.f}, turned(700.f, 300.f, 25.f, 1.f), 0.7f, {250, 30, 30}));
    list.add(quad(dimmer.get(), {960.f, 640.f}, {}, 0.59f));

    // 1000 x 700 against the 960 x 640 design: every picture is resampled.
    const auto one = frameOf(list, 1000, 700, 1);
    for (unsigned threads : {2u, 5u}) {
        SCOPED_TRACE(threads);
        const auto many = frameOf(list, 1000, 700, threads);
        // Counts unequal pixels, so a failure reports how many of the 700,000 differ.
        size_t differing = 0;
        for (size_t i = 0; i < one.size(); ++i) differing += one[i] != many[i];
        EXPECT_EQ(differing, 0u);
    }
}

TEST(CompositorBandsTest, AOneColourPictureIsDrawnAsThePictureWouldBe) {
    // The same colour as part of a sheet (a different pixel outside the part shown) goes the
    // picture's way; on its own it is a fill. Both must give the same pixels.
    struct Case {
        const char* what;
        std::uint32_t colour;
        float opacity;
        Color3B tint;
        bool additive;
    } cases[] = {
        {"the popup's dimmer", 0xff000000u, 0.59f, {}, false},
        {"translucent, tinted", 0x80604020u, 0.8f, {200, 120, 255}, false},
        {"opaque", 0xff3366ccu, 1.f, {}, false},
        {"additive", 0x40404040u, 0.5f, {}, true},
    };
    // A varied background makes a wrong blend visible at many different colours, not just one.
    const auto under = pattern(50, 40, true);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto plain = solid(100, 64, k.colour);
        std::vector<std::uint32_t> px(101 * 64, k.colour);
        px[100] = 0xff00ff00u;  // first row, last column: outside the part shown
        const auto sheet = std::make_shared<Texture>(101, 64, std::move(px));
        auto frame = [&](const Texture* t) {
            DrawList list;
            list.add(quad(under.get(), {960.f, 640.f}, {}));
            // The offsets 30.5 and 17.25 put the edges between pixels, so the fill must match the
            // picture at its borders as well as inside.
            DrawQuad q = quad(t, {880.f, 600.f}, Affine::translation(30.5f, 17.25f), k.opacity, k.tint);
            // Limits both textures to 100 x 64. This is all of `plain` but leaves out the sheet's
            // last column, where the odd pixel sits; quad() alone would have shown the sheet's
            // full width of 101.
            q.source = {0.f, 0.f, 100.f, 64.f};
            q.additive = k.additive;
            list.add(q);
            return frameOf(list, 960, 640, 1);
        };
        EXPECT_EQ(frame(plain.get()), frame(sheet.get()));
    }
}

TEST(CompositorBandsTest, OnlyAnOpaqueFullFramePictureHidesWhatIsUnder) {
    const auto low = pattern(64, 64, false), opaque = pattern(96, 64, true);
    // The hole is at row 30, column 40. Drawn ten times larger, it becomes a patch of about 10 x
    // 10 that lies over both shapes underneath, so they can show through.
    const auto holed = pattern(96, 64, true, 96 * 30 + 40);
    const auto top = pattern(20, 20, false);
    // Draws two shapes, then the full-frame pictures, then a small sprite on top. `alone` below
    // leaves out the two shapes, so equal frames mean that they left no trace. The sprite shows
    // that what comes after the covering picture is still drawn.
    auto frame = [&](std::vector<const Texture*> full, float opacity) {
        DrawList list;
        list.add(quad(low.get(), {500.f, 400.f}, Affine::translation(100.f, 100.f)));
        list.add(quad(nullptr, {300.f, 300.f}, Affine::translation(200.f, 50.f), 1.f, {10, 200, 10}));
        for (const Texture* t : full) list.add(quad(t, {960.f, 640.f}, {}, opacity));
        list.add(quad(top.get(), {60.f, 60.f}, turned(300.f, 300.f, 20.f, 1.f)));
        return frameOf(list, 960, 640, 3);
    };
    auto alone = [&](const Texture* t, float opacity) {
        DrawList list;
        list.add(quad(t, {960.f, 640.f}, {}, opacity));
        list.add(quad(top.get(), {60.f, 60.f}, turned(300.f, 300.f, 20.f, 1.f)));
        return frameOf(list, 960, 640, 3);
    };
    EXPECT_EQ(frame({opaque.get()}, 1.f), alone(opaque.get(), 1.f));
    // Not hidden: what is under shows through a transparent pixel and through a faded picture.
    EXPECT_NE(frame({holed.get()}, 1.f), alone(holed.get(), 1.f));
    // The texture is still opaque here and only the quad's opacity is below 1, so looking at the
    // texture alone is not enough to decide that it hides what is under.
    EXPECT_NE(frame({opaque.get()}, 0.9f), alone(opaque.get(), 0.9f));
}

TEST(CompositorBandsTest, ADrawListsFingerprintChangesWithAnythingItDraws) {
    // The window skips composing a frame whose list has the last frame's fingerprint.
    const auto a = pattern(8, 8, true), b = pattern(8, 8, true);
    // Builds the same two quads on every call and lets `change` alter the second before it is
    // added, so a different fingerprint can only come from that change.
    auto list = [&](auto change) {
        DrawList l;
        l.add(quad(a.get(), {100.f, 50.f}, Affine::translation(10.f, 20.f)));
        DrawQuad q = quad(a.get(), {30.f, 30.f}, turned(200.f, 100.f, 10.f, 1.f), 0.5f, {255, 200, 100});
        change(q);
        l.add(q);
        return l.fingerprint();
    };
    const auto same = list([](DrawQuad&) {});
    // A list built again from equal values must match, or an unchanged frame would never be
    // skipped.
    EXPECT_EQ(same, list([](DrawQuad&) {}));
    // Each entry alters one field, several of them only slightly (opacity 0.5 to 0.51, green 200
    // to 201). `b` has the same pixels as `a`, so the "picture" entry requires different textures
    // to count as different even when they look alike.
    const std::vector<std::pair<const char*, std::function<void(DrawQuad&)>>> changes = {
        {"picture", [&](DrawQuad& q) { q.texture = b.get(); }},
        {"part shown", [](DrawQuad& q) { q.source.origin.x = 1.f; }},
        {"size", [](DrawQuad& q) { q.size.height = 31.f; }},
        {"place", [](DrawQuad& q) { q.world.tx += 0.25f; }},
        {"turn", [](DrawQuad& q) { q.world.b += 0.01f; }},
        {"opacity", [](DrawQuad& q) { q.opacity = 0.51f; }},
        {"tint", [](DrawQuad& q) { q.color.g = 201; }},
        {"blend", [](DrawQuad& q) { q.additive = true; }},
    };
    for (const auto& [what, change] : changes) EXPECT_NE(list(change), same) << what;
    // The empty list is the extreme case of quads having been taken away.
    DrawList shorter;
    EXPECT_NE(shorter.fingerprint(), same);
}
