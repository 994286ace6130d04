// The texture cache: one copy per picture, emptied and refilled, and parallel preloading.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "TestGame.h"
#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace engine;
namespace fs = std::filesystem;

class TextureCacheTest : public TestGame {
protected:
    // Writes a w x h PNG whose pixels depend on `seed`, some of them half transparent, and
    // returns its absolute path (absolute names are taken as they are).
    std::string writePicture(const std::string& name, int w, int h, unsigned seed) {
        std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < px.size(); ++i) {
            const std::uint32_t v = static_cast<std::uint32_t>(i * 2654435761u + seed * 40503u);
            const std::uint32_t a = (i % 3 == 0) ? 128 : 255;
            auto c = [a](std::uint32_t x) { return (x & 0xff) * a / 255; };
            px[i] = (a << 24) | (c(v >> 16) << 16) | (c(v >> 8) << 8) | c(v);
        }
        const fs::path path = dataDir() / name;
        EXPECT_TRUE(Compositor::writePngFile(path, px.data(), w, h));
        return path.string();
    }
    TextureCache& cache() { return director().textureCache(); }
};

TEST_F(TextureCacheTest, KeepsOneCopyPerPictureUntilEmptied) {
    const std::string path = writePicture("a.png", 16, 8, 1);
    auto first = Sprite::create(path);
    auto second = Sprite::create(path);
    ASSERT_TRUE(first->texture());
    EXPECT_EQ(first->texture(), second->texture());
    EXPECT_EQ(cache().size(), 1u);

    cache().removeAll();
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_TRUE(first->texture()) << "a sprite keeps its picture after the cache lets go";
    const Ref<Texture> again = cache().get(path);
    ASSERT_TRUE(again);
    EXPECT_NE(again, first->texture()) << "decoded afresh";
    EXPECT_EQ(std::memcmp(again->pixels(), first->texture()->pixels(), 16 * 8 * 4), 0);
    EXPECT_EQ(missingCount(), 0);
}

TEST_F(TextureCacheTest, PngRoundTripKeepsPremultipliedPixels) {
    // Straight alpha in the file, premultiplied in memory: a half-transparent pixel survives.
    const std::uint32_t px[2] = {0x80400020u, 0xff123456u};
    const fs::path path = dataDir() / "two.png";
    ASSERT_TRUE(Compositor::writePngFile(path, px, 2, 1));
    const Ref<Texture> t = TextureCache::decodePng(path.string(), "two");
    ASSERT_TRUE(t);
    for (int i = 0; i < 2; ++i)
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR((t->pixels()[i] >> shift) & 0xff, (px[i] >> shift) & 0xff, 1) << i << " " << shift;
}

TEST_F(TextureCacheTest, PreloadDecodesInParallelToTheSamePixels) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < 12; ++i) names.push_back(writePicture(std::string("p") + std::to_string(i) + ".png", 64 + i, 48, i));
    const std::string broken = (dataDir() / "broken.png").string();
    std::ofstream(broken) << "not a png";
    cache().put("made", std::make_shared<Texture>(1, 1, std::vector<std::uint32_t>{0xff000000u}));
    const Ref<Texture> made = cache().get("made");

    std::vector<std::string> asked = names;
    asked.push_back(names[0]);  // twice in the list: decoded once
    asked.push_back("made");    // already cached: kept as it is
    asked.push_back("nowhere.png");
    asked.push_back(broken);
    EXPECT_EQ(cache().preload(asked), asked.size() - 2);
    EXPECT_EQ(cache().size(), names.size() + 1);
    EXPECT_EQ(cache().get("made"), made);
    EXPECT_EQ(missingCount(), 2);
    EXPECT_FALSE(cache().contains("nowhere.png"));

    for (const auto& name : names) {
        const Ref<Texture> preloaded = cache().get(name);
        const Ref<Texture> direct = TextureCache::decodePng(name, name);
        ASSERT_TRUE(preloaded && direct) << name;
        ASSERT_EQ(preloaded->width(), direct->width());
        EXPECT_EQ(preloaded->name(), name);
        EXPECT_EQ(std::memcmp(preloaded->pixels(), direct->pixels(),
                              static_cast<size_t>(direct->width()) * direct->height() * 4), 0) << name;
    }
}

TEST_F(TextureCacheTest, PrefetchedPicturesServeTheNextScreenOnly) {
    const std::string a = writePicture("a.png", 40, 30, 1), b = writePicture("b.png", 41, 31, 2);
    const std::string broken = (dataDir() / "broken.png").string();
    std::ofstream(broken) << "not a png";

    // Prefetched, then the screen being built empties the cache: the pictures are still there,
    // decoded to the same pixels, and a broken one is reported when asked for, as ever.
    cache().prefetch({a, b, broken, a});
    EXPECT_TRUE(cache().contains(a));
    cache().removeAll();
    const Ref<Texture> got = cache().get(a);
    const Ref<Texture> direct = TextureCache::decodePng(a, a);
    ASSERT_TRUE(got && direct);
    EXPECT_EQ(got->name(), a);
    EXPECT_EQ(std::memcmp(got->pixels(), direct->pixels(), 40 * 30 * 4), 0);
    EXPECT_EQ(cache().preload({b}), 1u);
    EXPECT_EQ(missingCount(), 0);
    EXPECT_EQ(cache().get(broken), nullptr);
    EXPECT_EQ(missingCount(), 1);

    // Never asked for: kept through the screen it was for, gone with the one after.
    cache().removeAll();
    cache().prefetch({a});
    cache().removeAll();
    EXPECT_TRUE(cache().contains(a));
    cache().removeAll();
    EXPECT_FALSE(cache().contains(a));
    EXPECT_EQ(cache().size(), 0u);
}
