// Frames drawn by the compositor are the same to the bit on every processor the game is built
// for: a set of frames that takes every sampling path (turned pictures four at a time, one at a
// time and at their edges; tinted, faded and part-of-a-sheet pictures; the upright sampler
// (enlarged, shrunk, mirrored, a picture made at 2x); pixman's nearest and additive paths; solid
// and turned fills; two frame sizes) is hashed and compared with the
// hashes in data/reference-frames.txt, which the x86-64 and the aarch64 builds must both match.
//
// The transforms are written out as numbers (rotations from Pythagorean triples) so that no
// maths library enters the frames. When a hash differs the frame is written as a PNG next to the
// test's working folder; LUMI_UPDATE_REFERENCE_FRAMES=1 rewrites the file (only for a change
// of the drawing meant to change pixels, made on x86-64 and then checked on aarch64).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

const std::filesystem::path kReferenceFile = std::filesystem::path(LUMI_SOURCE_DIR) / "tests/engine/data/reference-frames.txt";

// FNV-1a over the pixels' bytes in a fixed order (little-endian ARGB words).
std::uint64_t hashFrame(const Compositor& c) {
    std::uint64_t h = 14695981039346656037ull;
    const std::uint32_t* p = c.pixels();
    for (size_t i = 0, n = static_cast<size_t>(c.width()) * c.height(); i < n; ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            h ^= (p[i] >> shift) & 0xffu;
            h *= 1099511628211ull;
        }
    return h;
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// A premultiplied picture whose pixel (x, y) is `f(x, y)` as straight ARGB, `scale` pixels a point.
Ref<Texture> picture(int w, int h, const std::function<std::uint32_t(int, int)>& f, int scale = 1) {
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = f(x, y), a = v >> 24;
            auto pm = [a](std::uint32_t ch) { return (ch * a + 127) / 255; };
            px[static_cast<size_t>(y) * w + x] =
                (a << 24) | (pm((v >> 16) & 0xff) << 16) | (pm((v >> 8) & 0xff) << 8) | pm(v & 0xff);
        }
    return std::make_shared<Texture>(w, h, std::move(px), "", scale);
}

struct Turn {
    float cos, sin;
};
// Exact rotations (the cosines and sines of Pythagorean triples) and a few plain ones.
constexpr Turn kNone{1.f, 0.f}, kQuarter{0.f, 1.f}, kHalf{-1.f, 0.f};
constexpr Turn kT345{0.6f, 0.8f}, kT51213{5.f / 13.f, 12.f / 13.f}, kT81517{8.f / 17.f, -15.f / 17.f},
    kT72425{-7.f / 25.f, 24.f / 25.f}, kT202129{20.f / 29.f, 21.f / 29.f}, kSmall{0.99f, 0.14106736f};

struct Pictures {
    Ref<Texture> pattern = picture(37, 23, [](int x, int y) {
        const std::uint32_t a = (x + y) % 5 == 0 ? 96 : (x * y) % 7 == 0 ? 0 : 255;
        return (a << 24) | ((x * 7) % 256 << 16) | ((y * 11) % 256 << 8) | ((x ^ y) * 5) % 256;
    });
    Ref<Texture> opaque = picture(64, 48, [](int x, int y) {
        return 0xff000000u | static_cast<std::uint32_t>(x * 4) << 16 | static_cast<std::uint32_t>(y * 5) << 8 |
               static_cast<std::uint32_t>((x * y) & 0xff);
    });
    Ref<Texture> soft = picture(29, 31, [](int x, int y) {
        const int dx = x - 14, dy = y - 15;
        const int a = std::max(0, 255 - (dx * dx + dy * dy) * 255 / 225);
        return static_cast<std::uint32_t>(a) << 24 | 0x00ff80c0u;
    });
    Ref<Texture> column = picture(1, 9, [](int, int y) { return 0xff102030u + static_cast<std::uint32_t>(y * 0x1c0000); });
    Ref<Texture> line = picture(9, 1, [](int x, int) { return 0xc0ffffffu - static_cast<std::uint32_t>(x * 0x1c1c1c); });
    Ref<Texture> checker = picture(2, 2, [](int x, int y) { return (x + y) % 2 ? 0xffff2000u : 0x8000c0ffu; });
    Ref<Texture> sharp = picture(58, 62, [](int x, int y) {  // 29 x 31 points
        const int dx = x - 29, dy = y - 31;
        const int a = std::max(0, 255 - (dx * dx + dy * dy) * 255 / 900);
        return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(x * 4) << 16 | 0x000080c0u;
    }, 2);
};

// One quad of a frame, said step by step: Q(picture).at(x, y).scaled(2.f).turned(kT345)...
struct QuadSpec {
    const Texture* texture = nullptr;  // null: a solid fill
    Rect source;                       // empty: the whole picture
    Size size;                         // empty: the source's size
    float cx = 480.f, cy = 320.f, scale = 1.f;
    Turn turn = kNone;
    bool mirror = false;
    float opacity = 1.f;
    Color3B color;
    bool additive = false;

    QuadSpec& at(float x, float y) { return cx = x, cy = y, *this; }
    QuadSpec& part(Rect r) { return source = r, *this; }
    QuadSpec& scaled(float k) { return scale = k, *this; }
    QuadSpec& turned(Turn t) { return turn = t, *this; }
    QuadSpec& mirrored() { return mirror = true, *this; }
    QuadSpec& faded(float o) { return opacity = o, *this; }
    QuadSpec& tinted(Color3B c) { return color = c, *this; }
    QuadSpec& added() { return additive = true, *this; }
};
QuadSpec Q(const Ref<Texture>& t) {
    QuadSpec q;
    q.texture = t.get();
    return q;
}
QuadSpec Fill(Size s, Color3B c) {
    QuadSpec q;
    q.size = s;
    q.color = c;
    return q;
}

// The quad centred on (cx, cy), turned and scaled about its centre.
DrawQuad quad(const QuadSpec& q) {
    DrawQuad d;
    d.texture = q.texture;
    d.source = q.source;
    if (q.texture && q.source.size.width <= 0.f)
        d.source = Rect{0.f, 0.f, static_cast<float>(q.texture->width()), static_cast<float>(q.texture->height())};
    d.size = q.size.width > 0.f ? q.size : d.source.size;
    const float m = q.mirror ? -1.f : 1.f;
    const float a = q.scale * q.turn.cos * m, b = q.scale * q.turn.sin * m;
    const float c = -q.scale * q.turn.sin, dd = q.scale * q.turn.cos;
    const float hw = d.size.width / 2.f, hh = d.size.height / 2.f;
    d.world = Affine{a, b, c, dd, q.cx - (a * hw + c * hh), q.cy - (b * hw + dd * hh)};
    d.opacity = q.opacity;
    d.color = q.color;
    d.additive = q.additive;
    return d;
}

DrawList listOf(const std::vector<QuadSpec>& specs) {
    DrawList list;
    for (const QuadSpec& s : specs) list.add(quad(s));
    return list;
}

}  // namespace

class ReferenceFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(kReferenceFile);
        std::string name, hash;
        while (in >> name >> hash) expected_[name] = hash;
    }
    static void TearDownTestSuite() {
        if (!updating() || got_.empty()) return;
        std::map<std::string, std::string> all = expected_;
        for (const auto& [name, hash] : got_) all[name] = hash;
        std::ofstream out(kReferenceFile);
        for (const auto& [name, hash] : all) out << name << ' ' << hash << '\n';
    }
    static bool updating() {
        const char* v = std::getenv("LUMI_UPDATE_REFERENCE_FRAMES");
        return v && std::string(v) == "1";
    }

    // Draws `list` on a `w` x `h` frame and holds its hash against the reference named `name`.
    void check(const std::string& name, const DrawList& list, int w = 960, int h = 640) {
        Compositor c;
        c.resize(w, h);
        c.draw(list);
        const std::string got = hex(hashFrame(c));
        got_[name] = got;
        if (updating()) return;
        const auto it = expected_.find(name);
        ASSERT_NE(it, expected_.end()) << "no reference for frame " << name << " (it hashes to " << got << ")";
        if (it->second != got) {
            const std::filesystem::path png = std::filesystem::current_path() / ("reference-frame-" + name + ".png");
            c.writePng(png);
            ADD_FAILURE() << "frame " << name << " hashes to " << got << ", the reference is " << it->second
                          << "; the frame is in " << png;
        }
    }

    Pictures pics_;
    static inline std::map<std::string, std::string> expected_;
    static inline std::map<std::string, std::string> got_;
};

// Whole pictures turned by many angles and scales: four at a time along long spans, the
// last few one at a time, and the edge pixels sampled against transparency.
std::vector<QuadSpec> turnedWhole(const Pictures& p) {
    return {
        Q(p.opaque).at(180.3f, 200.7f).scaled(2.5f).turned(kT345),
        Q(p.pattern).at(420.f, 180.f).scaled(3.1f).turned(kT51213),
        Q(p.pattern).at(700.55f, 420.25f).scaled(4.f).turned(kT81517),
        Q(p.pattern).at(300.f, 480.f).scaled(0.6f).turned(kT72425),
        Q(p.soft).at(560.125f, 300.375f).scaled(5.5f).turned(kT202129),
        Q(p.soft).at(820.f, 150.f).scaled(1.3f).turned(kSmall),
        Q(p.opaque).at(130.f, 520.f).turned(kSmall).mirrored(),
        Q(p.checker).at(640.f, 560.f).scaled(40.f).turned(kT345),
        Q(p.column).at(880.f, 500.f).scaled(7.f).turned(kT51213),
        Q(p.line).at(60.f, 330.f).scaled(6.f).turned(kT72425),
        Q(p.pattern).at(20.f, 20.f).scaled(3.f).turned(kT202129),  // off the frame's corner
        Q(p.opaque).at(950.f, 630.f).scaled(2.f).turned(kT81517),  // and the opposite one
    };
}

// Faded, tinted, mirrored and part-of-a-sheet pictures, turned, over each other.
std::vector<QuadSpec> turnedStyled(const Pictures& p) {
    return {
        Q(p.opaque).at(480.f, 320.f).scaled(6.f).turned(kT345),
        Q(p.pattern).at(300.f, 260.f).scaled(3.7f).turned(kT72425).faded(0.55f).tinted({200, 120, 255}),
        Q(p.soft).at(520.f, 330.f).scaled(4.2f).turned(kT81517).mirrored().faded(0.2f).tinted({255, 0, 0}),
        Q(p.opaque).part({5.f, 3.f, 20.f, 15.f}).at(650.f, 230.f).scaled(5.f).turned(kT51213),
        Q(p.pattern).part({10.f, 4.f, 2.f, 2.f}).at(200.f, 500.f).scaled(30.f).turned(kT202129).faded(0.8f),
        Q(p.pattern).part({3.f, 1.f, 1.f, 12.f}).at(760.f, 520.f).scaled(8.f).turned(kSmall),
        Q(p.soft).part({3.f, 2.f, 20.f, 25.f}).at(800.f, 300.f).scaled(2.9f).turned(kT345).mirrored().faded(0.66f)
            .tinted({120, 255, 90}),
        Q(p.pattern).at(420.f, 470.f).scaled(2.2f).turned(kHalf).faded(0.9f),  // a half turn is upright
    };
}

TEST_F(ReferenceFrameTest, TurnedPicturesAreTheSameOnEveryProcessor) {
    check("turned-whole", listOf(turnedWhole(pics_)));
    check("turned-styled", listOf(turnedStyled(pics_)));
}

TEST_F(ReferenceFrameTest, UprightPicturesAndFillsAreTheSameOnEveryProcessor) {
    const Pictures& p = pics_;
    check("upright", listOf({
                         Q(p.opaque).at(480.f, 320.f),                                   // a plain copy
                         Q(p.opaque).part({8.f, 8.f, 30.f, 20.f}).at(100.f, 100.f),      // part of it
                         Q(p.pattern).at(300.4f, 200.6f).scaled(2.5f),                   // enlarged, bilinear
                         Q(p.soft).at(700.f, 200.f).scaled(0.6f).faded(0.5f),            // shrunk and faded
                         Q(p.pattern).at(600.5f, 450.5f).turned(kQuarter),               // a quarter turn, nearest
                         Q(p.opaque).at(250.f, 480.f).scaled(3.f).turned(kHalf).mirrored().tinted({255, 128, 0}),
                         Q(p.soft).at(820.f, 480.f).scaled(3.f).turned(kT345).faded(0.7f).added(),  // additive
                         Q(p.soft).at(860.f, 560.f).scaled(2.f).added(),
                         Q(p.sharp).at(120.f, 560.f).scaled(1.5f),                       // made at 2x
                         Q(p.sharp).at(40.5f, 580.25f).faded(0.8f),
                         Q(p.pattern).at(380.f, 580.f).scaled(-1.5f),                    // mirrored both ways
                     }));
    check("fills", listOf({
                       Fill({300.f, 200.f}, {40, 90, 200}).at(300.f, 300.f).faded(0.7f),
                       Fill({200.f, 120.f}, {250, 20, 60}).at(520.f, 330.f).turned(kT51213).faded(0.8f),
                       Fill({90.f, 90.f}, {20, 200, 40}).at(700.f, 200.f).faded(0.5f).added(),
                       Q(p.pattern).at(520.f, 330.f).scaled(4.f).turned(kT345),
                       Fill({960.f, 640.f}, {0, 0, 0}).faded(0.3f),  // the fade's veil
                   }));
}

TEST_F(ReferenceFrameTest, FramesOfAnotherSizeAreTheSameOnEveryProcessor) {
    // The design area stretched unevenly onto a wide frame.
    std::vector<QuadSpec> specs = turnedWhole(pics_);
    const std::vector<QuadSpec> styled = turnedStyled(pics_);
    specs.insert(specs.end(), styled.begin(), styled.end());
    check("wide-frame", listOf(specs), 1280, 720);
}
