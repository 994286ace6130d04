// The compositor: where and how sprites land in the frame, exact fit, and the fade's veil.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "TestGame.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The colour the tests expect wherever no sprite covers the frame. rowExtent() and the reference
// sampler also count on it, so it has to match the background the compositor really draws.
constexpr std::uint32_t kCream = 0xfffff4e0u;
constexpr std::uint32_t kRed = 0xffff0000u;
constexpr std::uint32_t kBlue = 0xff0000ffu;
constexpr std::uint32_t kWhite = 0xffffffffu;

// A picture whose top `topRows` rows are `top` and the rest `bottom` (premultiplied ARGB).
Ref<Texture> twoTone(int w, int h, int topRows, std::uint32_t top, std::uint32_t bottom) {
    // The cast comes before the product, so the size is worked out in size_t and not in int.
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    // Row 0 is the top of the picture. Passing topRows equal to h gives a picture of one colour,
    // which is how the opacity and exact fit tests use it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = y < topRows ? top : bottom;
    return std::make_shared<Texture>(w, h, std::move(px));
}

// Compares the four 8-bit channels one by one, alpha included. With the default tolerance 0x80
// against 0x7e passes (2 apart) and 0x80 against 0x7d fails (3 apart). The channels become signed
// ints before the subtraction, since an unsigned difference would wrap instead of going negative.
bool close(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

}  // namespace

class RenderTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        scene_ = Scene::create();
        runScene(scene_);
    }
    // A sprite of `texture` with its bottom-left corner at `p` (design points).
    Sprite* place(const Ref<Texture>& texture, Vec2 p, const std::string& name = "pic") {
        // The sprite finds its picture by name, so the texture must be in the cache before
        // Sprite::create() runs. Tests that show two different pictures pass a name for the second
        // one, as both would otherwise go in under "pic".
        director().textureCache().put(name, texture);
        auto s = Sprite::create(name);
        // With the anchor at zero the position is the bottom-left corner. Tests that rotate move
        // the anchor to the middle afterwards and set the position again.
        s->setAnchorPoint({0.f, 0.f});
        s->setPosition(p);
        scene_->addChild(s);
        // The local reference ends here, so the pointer is good only while the scene keeps the
        // sprite as a child.
        return s.get();
    }
    // Draws the director's current state from scratch and returns the member compositor, not a
    // copy: a later call draws over the frame an earlier reference looks at. Call it after the
    // last change to the sprites.
    const Compositor& compose() {
        const Size f = director().frameSize();
        // The size is taken anew at each call because a test may change the frame size after
        // SetUp().
        compositor_.resize(static_cast<int>(f.width), static_cast<int>(f.height));
        DrawList list;
        director().buildDrawList(list);
        compositor_.draw(list);
        return compositor_;
    }
    // The coloured pixels' extent along a frame row: {first, last} x, or {-1, -1}.
    std::pair<int, int> rowExtent(int y, int fromX) const {
        // A pixel that differs from the cream background at all counts as coloured, blended edges
        // included. fromX lets a caller pass over sprites further left, and a gap inside the shape
        // does not end the extent, because last moves on with each coloured pixel found.
        int first = -1, last = -1;
        for (int x = fromX; x < compositor_.width(); ++x)
            if (compositor_.pixel(x, y) != kCream) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }

    Ref<Scene> scene_;
    Compositor compositor_;
};

// The frame is 640 rows high, so the lower edge at y 200 is the line under row 439 and the upper
// edge at y 210 the line above row 430 (640 - 210).
TEST_F(RenderTest, SpriteLandsWhereItIsWithTheDesignYAxisUp) {
    // Red top rows, blue bottom rows, bottom-left corner at (100, 200): the frame's rows go down,
    // so the picture spans rows 430..439 with red on top.
    place(twoTone(10, 10, 5, kRed, kBlue), {100.f, 200.f});
    const Compositor& c = compose();
    // The coloured probes sit on the outer columns 100 and 109 and on both sides of the colour
    // change between rows 434 and 435. The cream probes lie one pixel beyond the four sides, so a
    // shift of a single pixel in either direction fails.
    EXPECT_EQ(c.pixel(100, 430), kRed);
    EXPECT_EQ(c.pixel(109, 434), kRed);
    EXPECT_EQ(c.pixel(100, 435), kBlue);
    EXPECT_EQ(c.pixel(109, 439), kBlue);
    for (auto [x, y] : {std::pair{99, 435}, {110, 435}, {105, 429}, {105, 440}})
        EXPECT_EQ(c.pixel(x, y), kCream) << x << "," << y;
}

TEST_F(RenderTest, TextureRectAndMirrorPickTheRightPixels) {
    // The bottom half of the picture only, then mirrored in x with a left-red picture.
    auto s = place(twoTone(10, 10, 5, kRed, kBlue), {100.f, 200.f});
    // The rectangle counts y from the top of the picture, so y 5 with height 5 takes the blue
    // rows. The sprite shrinks to 5 points with its bottom-left corner in place: it covers rows
    // 435..439, and row 434 is background.
    s->setTextureRect({0.f, 5.f, 10.f, 5.f});
    std::vector<std::uint32_t> px(20 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 20; ++x) px[y * 20 + x] = x < 10 ? kRed : kBlue;
    auto m = place(std::make_shared<Texture>(20, 4, px), {300.f, 300.f}, "lr");
    // The mirrored picture covers columns 300..319 and rows 336..339. Column 300 then shows
    // picture column 19, which is blue, and column 319 shows picture column 0, which is red.
    m->setFlippedX(true);
    const Compositor& c = compose();
    EXPECT_EQ(c.pixel(100, 435), kBlue);
    EXPECT_EQ(c.pixel(109, 439), kBlue);
    EXPECT_EQ(c.pixel(105, 434), kCream);
    EXPECT_EQ(c.pixel(300, 337), kBlue);
    EXPECT_EQ(c.pixel(319, 337), kRed);
}

TEST_F(RenderTest, RotationIsClockwiseAndCoversTheTurnedBox) {
    // A quarter turn clockwise brings the red top to the right side.
    auto q = place(twoTone(20, 20, 10, kRed, kBlue), {0.f, 0.f}, "q");
    // The anchor is the point the sprite turns about, so the square stays centred on (200, 320)
    // and covers columns 190..209 before and after the quarter turn. The probes at 189 and 210 are
    // the first columns outside.
    q->setAnchorPoint({0.5f, 0.5f});
    q->setPosition(200.f, 320.f);
    q->setRotation(90.f);
    // 45 degrees: a diamond reaching 20 / sqrt(2) = 14.1 pixels either side of its centre.
    auto d = place(twoTone(20, 20, 20, kWhite, kWhite), {0.f, 0.f}, "d");
    d->setAnchorPoint({0.5f, 0.5f});
    d->setPosition(600.f, 320.f);
    d->setRotation(45.f);
    const Compositor& c = compose();
    EXPECT_EQ(c.pixel(205, 320), kRed);
    EXPECT_EQ(c.pixel(194, 320), kBlue);
    EXPECT_EQ(c.pixel(189, 320), kCream);
    EXPECT_EQ(c.pixel(210, 320), kCream);

    // The scan starts at column 400 to pass over the square around x 200. One pixel of slack on
    // both ends allows for blended edge pixels.
    const auto [first, last] = rowExtent(320, 400);
    EXPECT_NEAR(first, 600 - 14, 1);
    EXPECT_NEAR(last, 600 + 13, 1);
    EXPECT_EQ(c.pixel(600, 320), kWhite);
    EXPECT_EQ(c.pixel(600, 320 - 13), kWhite) << "the top corner of the diamond";
    // The pixel's centre is 9.5 right of and 8.5 above the middle. Their sum, 18, is more than the
    // diamond's reach of 14.1, while both distances alone are less, so the pixel is inside the
    // upright box that the turned sprite fills only in part.
    EXPECT_EQ(c.pixel(609, 320 - 9), kCream) << "outside the diamond, inside its box";
}

TEST_F(RenderTest, OpacityAndTintMultiplyIn) {
    struct Case {
        const char* what;
        // Premultiplied ARGB: in 0x80000080 the blue is already scaled by the alpha of 0x80.
        std::uint32_t picture;
        unsigned char opacity;
        Color3B color;
        // Worked out as source plus background times (1 - alpha). For white at opacity 128 over
        // cream, green is 128 + 244 * 127 / 255 = 249.5, near 0xfa, and blue is 128 + 224 * 127 /
        // 255 = 239.6, near 0xf0.
        std::uint32_t expected;
    } cases[] = {
        {"opaque white", kWhite, 255, {255, 255, 255}, kWhite},
        {"half white over cream", kWhite, 128, {255, 255, 255}, 0xfffffaf0u},
        {"white tinted red", kWhite, 255, {255, 0, 0}, kRed},
        {"grey tinted half green", 0xff808080u, 255, {255, 128, 0}, 0xff804000u},
        {"red tint at quarter opacity", kWhite, 64, {255, 0, 0}, 0xffffb7a8u},
        {"half-transparent blue picture", 0x80000080u, 255, {255, 255, 255}, 0xff7f7af0u},
    };
    // The sprites are 8 wide and 20 apart, so they do not touch. The checking loop below must take
    // the same steps over the same table to meet the sprite that belongs to its case.
    float x = 10.f;
    for (const auto& k : cases) {
        // The case's text doubles as the texture name, which gives each picture its own entry in
        // the cache.
        auto s = place(twoTone(8, 8, 8, k.picture, k.picture), {x, 100.f}, k.what);
        s->setOpacity(k.opacity);
        s->setColor(k.color);
        x += 20.f;
    }
    const Compositor& c = compose();
    x = 10.f;
    for (const auto& k : cases) {
        // Four points in from the left and from the bottom, which is the middle of the 8 x 8
        // sprite and clear of its edges.
        const std::uint32_t got = c.pixel(static_cast<int>(x) + 4, 640 - 104);
        EXPECT_TRUE(close(got, k.expected)) << k.what << ": got " << std::hex << got << " expected " << k.expected;
        x += 20.f;
    }
}

TEST_F(RenderTest, ExactFitStretchesTheDesignAreaOntoA1920x1080Frame) {
    // The two axes scale apart: 1920 / 960 = 2 across and 1080 / 640 = 1.6875 down, so 96 x 64
    // points become 192 x 108 pixels.
    director().setFrameSize({1920.f, 1080.f});
    // 96 x 64 points at the bottom-left: 192 x 108 pixels at the frame's bottom-left.
    place(twoTone(96, 64, 64, kRed, kRed), {0.f, 0.f});
    // Starts at 864 * 2 = 1728 across and 576 * 1.6875 = 972 up, so it fills columns 1728..1919
    // and rows 0..107, right into the frame's corner. The probes near its inner edges keep two or
    // three pixels away from them.
    place(twoTone(96, 64, 64, kBlue, kBlue), {864.f, 576.f}, "top-right");
    const Compositor& c = compose();
    ASSERT_EQ(c.width(), 1920);
    ASSERT_EQ(c.height(), 1080);
    EXPECT_EQ(c.pixel(1, 1078), kRed);
    EXPECT_EQ(c.pixel(190, 974), kRed);
    EXPECT_EQ(c.pixel(194, 1000), kCream);
    EXPECT_EQ(c.pixel(100, 970), kCream);
    EXPECT_EQ(c.pixel(1919, 0), kBlue);
    EXPECT_EQ(c.pixel(1730, 105), kBlue);
    EXPECT_EQ(c.pixel(1725, 50), kCream);
}

TEST_F(RenderTest, FadeVeilIsBlackAtItsMidpoint) {
    place(twoTone(960, 640, 640, kWhite, kWhite), {0.f, 0.f});
    auto next = Scene::create();
    // Half a second in all: the old scene darkens during the first 0.25 s and the new one clears
    // during the second.
    director().replaceScene(next, 0.5f);
    frame();  // the fade starts
    // Steps that land on the quarter and the midpoint of the fade exactly.
    director().advance(0.125f);
    EXPECT_TRUE(close(compose().pixel(480, 320), 0xff808080u, 2)) << "half way to black";
    director().advance(0.125f);
    for (auto [x, y] : {std::pair{0, 0}, {480, 320}, {959, 639}})
        EXPECT_EQ(compose().pixel(x, y), 0xff000000u) << x << "," << y;
    // Together with the two steps of 0.125 s this makes 0.55 s, past the end of the fade.
    advance(0.3);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(compose().pixel(480, 320), kCream) << "the new scene, empty";
}

// Turned sprites take their own sampling loop; here it is held against a plain bilinear
// sampler in doubles (transparent around the picture) over the cream background.
TEST_F(RenderTest, TurnedSpritesMatchAReferenceSampler) {
    constexpr int w = 37, h = 23;  // odd sizes: rows end in partial groups of four
    std::vector<std::uint32_t> px(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels on every fifth diagonal are translucent, so the blend with the background is
            // tested inside the picture as well as at its edges.
            const std::uint32_t a = (x + y) % 5 == 0 ? 96 : 255;
            // The colours are multiplied by alpha here, which keeps them from exceeding it. At x
            // 10, y 0 alpha is 96, red 70 * 96 / 255 = 26, green 0 and blue 50 * 96 / 255 = 18.
            const std::uint32_t r = (x * 7) % 256 * a / 255, g = (y * 11) % 256 * a / 255, b = ((x ^ y) * 5) % 256 * a / 255;
            px[y * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    auto texture = std::make_shared<Texture>(w, h, px);
    struct Case {
        const char* what;
        float rotation, scale;
        unsigned char opacity;
        Color3B color;
        Rect rect;  // empty: the whole picture
        bool flip;
    } cases[] = {
        {"turned and enlarged", 30.f, 2.5f, 255, {255, 255, 255}, {}, false},
        {"tinted and faded", -70.f, 1.7f, 140, {200, 120, 255}, {}, false},
        {"part of a sheet", 145.f, 2.f, 255, {255, 255, 255}, {5.f, 3.f, 20.f, 15.f}, false},
        {"mirrored and shrunk", 10.f, 0.6f, 255, {255, 255, 255}, {}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Without this the sprite of the previous case would still be drawn under the new one.
        scene_->removeAllChildren();
        Sprite* s = place(texture, {480.f, 320.f}, "g");
        s->setAnchorPoint({0.5f, 0.5f});
        if (k.rect.size.width > 0) s->setTextureRect(k.rect);
        s->setRotation(k.rotation);
        s->setScale(k.scale);
        s->setOpacity(k.opacity);
        s->setColor(k.color);
        s->setFlippedX(k.flip);
        const Compositor& c = compose();

        const Rect src = k.rect.size.width > 0 ? k.rect : Rect{0.f, 0.f, float(w), float(h)};
        // Must be read after the position, rotation and scale are set, as it depends on them. The
        // frame has the size of the design area here, so a pixel is one point wide.
        const Affine toNode = s->worldToNodeTransform();
        // One channel of one picture pixel, tinted. Coordinates count from the corner of src and
        // give 0 outside it, so with a part of a sheet the neighbouring pixels do not bleed in at
        // the edge. For the rectangle at (5, 3), tap(0, 0, ...) reads px[3 * 37 + 5].
        auto tap = [&](int x, int y, int shift) -> double {
            if (x < 0 || y < 0 || x >= src.size.width || y >= src.size.height) return 0.0;
            const std::uint32_t p = px[(y + int(src.origin.y)) * w + x + int(src.origin.x)];
            const double v = (p >> shift) & 0xff;
            // In the order of the shifts 0, 8, 16 and 24. Alpha has the factor 255, since a tint
            // leaves it alone.
            const unsigned char tint[4] = {k.color.b, k.color.g, k.color.r, 255};
            return v * tint[shift / 8] / 255.0;
        };
        int worst = 0, covered = 0;
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 960; ++x) {
                // Samples at the pixel's centre and turns the row into a height: pixel (480, 320)
                // becomes the point (480.5, 319.5).
                Vec2 n = toNode.apply({x + 0.5f, 640.f - (y + 0.5f)});
                if (k.flip) n.x = src.size.width - n.x;
                // Node y goes up while picture rows go down. The half is taken off because picture
                // pixel i has its centre at i + 0.5: at n.x 0.5, u is 0 and column 0 gets the full
                // weight.
                const double u = n.x - 0.5, v = (src.size.height - n.y) - 0.5;
                // This far out none of the four neighbours is inside the picture. The pixels
                // skipped here are not compared at all.
                if (u < -1.5 || v < -1.5 || u > src.size.width + 0.5 || v > src.size.height + 0.5) continue;
                // Rounds down rather than towards zero: u -0.3 must give column -1 with weight 0.7
                // for column 0. A plain cast would give column 0 and a negative weight.
                const int ix = int(std::floor(u)), iy = int(std::floor(v));
                const double fx = u - ix, fy = v - iy;
                double out[4];
                for (int ch = 0; ch < 4; ++ch) {
                    const int shift = ch * 8;
                    out[ch] = ((tap(ix, iy, shift) * (1 - fx) + tap(ix + 1, iy, shift) * fx) * (1 - fy) +
                               (tap(ix, iy + 1, shift) * (1 - fx) + tap(ix + 1, iy + 1, shift) * fx) * fy) *
                              k.opacity / 255.0;
                }
                const std::uint32_t got = c.pixel(x, y);
                for (int ch = 0; ch < 3; ++ch) {
                    const double under = (kCream >> (ch * 8)) & 0xff;
                    // The channels are premultiplied, so the sprite's part is added as it is and
                    // the background shines through by what alpha leaves.
                    const double expected = out[ch] + under * (1 - out[3] / 255.0);
                    const int err = int(std::lround(std::abs(expected - ((got >> (ch * 8)) & 0xff))));
                    worst = std::max(worst, err);
                }
                covered += out[3] > 0;
            }
        // Makes sure the comparison saw the sprite, since a picture that covered nothing would
        // pass with a worst error of 0. The limit of 4 levels out of 255 applies to the single
        // worst channel, not to an average.
        EXPECT_GT(covered, 100);
        EXPECT_LE(worst, 4);
    }
}
