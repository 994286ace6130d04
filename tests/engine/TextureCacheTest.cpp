// The texture cache: one copy per picture, emptied and refilled, and parallel preloading.

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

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

TEST_F(TextureCacheTest, KeepsOneCopyPerPictureAndDecodesItOnceAcrossScreens) {
    const std::string path = writePicture("a.png", 16, 8, 1);
    auto first = Sprite::create(path);
    auto second = Sprite::create(path);
    ASSERT_TRUE(first->texture());
    EXPECT_EQ(first->texture(), second->texture());
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(cache().decodes(), 1u);

    // The next screen empties the game's view of the cache, but the picture is not decoded again.
    cache().removeAll();
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_FALSE(cache().contains(path));
    EXPECT_TRUE(first->texture()) << "a sprite keeps its picture after the cache lets go";
    EXPECT_EQ(cache().get(path), first->texture());
    EXPECT_EQ(cache().decodes(), 1u);

    // A file changed on disk is decoded again; so is everything once the budget is spent.
    writePicture("a.png", 17, 8, 2);
    cache().removeAll();
    const Ref<Texture> changed = cache().get(path);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->width(), 17);
    cache().setDecodedBudget(0);
    cache().removeAll();
    const Ref<Texture> again = cache().get(path);
    ASSERT_TRUE(again);
    EXPECT_NE(again, changed) << "decoded afresh";
    EXPECT_EQ(std::memcmp(again->pixels(), changed->pixels(), 17 * 8 * 4), 0);
    EXPECT_EQ(cache().decodes(), 3u);
    EXPECT_EQ(cache().distinctDecoded(), 1u);
    EXPECT_EQ(missingCount(), 0);
}

TEST_F(TextureCacheTest, AFrameOfOneAndAHalfTimesTheDesignTakesThe2xPictures) {
    // Built assets of their own: "b.png" with its 2x file, "c.png" without, "odd.png" whose 2x
    // file has odd sides.
    const fs::path assets = dataDir().parent_path() / (dataDir().filename().string() + "-assets");
    fs::create_directories(assets);
    std::vector<std::uint32_t> one(10 * 6, 0xff0000ffu), two(20 * 12, 0xff00ff00u), odd(21 * 12, 0xff00ff00u);
    ASSERT_TRUE(Compositor::writePngFile(assets / "b.png", one.data(), 10, 6));
    ASSERT_TRUE(Compositor::writePngFile(assets / "b@2x.png", two.data(), 20, 12));
    ASSERT_TRUE(Compositor::writePngFile(assets / "c.png", one.data(), 10, 6));
    ASSERT_TRUE(Compositor::writePngFile(assets / "odd.png", one.data(), 10, 6));
    ASSERT_TRUE(Compositor::writePngFile(assets / "odd@2x.png", odd.data(), 21, 12));
    director().files().setDefaultRoot(assets);
    struct Case {
        float w, h;
        int scale;
    } cases[] = {{960.f, 640.f, 1}, {1439.f, 960.f, 1}, {1440.f, 959.f, 1}, {1440.f, 960.f, 2}, {2560.f, 1600.f, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.w);
        director().setFrameSize({k.w, k.h});
        cache().removeAll();
        const Ref<Texture> b = cache().get("b.png"), c = cache().get("c.png"), o = cache().get("odd.png");
        ASSERT_TRUE(b && c && o);
        EXPECT_EQ(b->scale(), k.scale);
        EXPECT_EQ(b->pixelWidth(), 10 * k.scale);
        EXPECT_EQ(b->pixels()[0], k.scale == 2 ? 0xff00ff00u : 0xff0000ffu);
        EXPECT_EQ(c->scale(), 1) << "a picture without a 2x file keeps its one size";
        EXPECT_EQ(o->scale(), 1) << "a 2x file with odd sides is not taken";
        for (const Ref<Texture>& t : {b, c, o}) {
            EXPECT_EQ(t->width(), 10);  // the size in points stays
            EXPECT_EQ(t->height(), 6);
        }
    }
    std::error_code ec;
    fs::remove_all(assets, ec);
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

TEST_F(TextureCacheTest, BuiltPicturesDecodeToTheSamePixelsWithoutChecksumChecks) {
    // RGBA and RGB files as the asset build writes them, and a palette file for the fallback.
    std::vector<std::string> files = {writePicture("rgba.png", 33, 17, 3)};
    for (auto [name, format] : {std::pair<const char*, unsigned>{"rgb.png", PNG_FORMAT_RGB}, {"grey.png", PNG_FORMAT_GRAY}}) {
        std::vector<unsigned char> px(33 * 17 * 3);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 37);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 33;
        image.height = 17;
        image.format = format;
        const fs::path path = dataDir() / name;
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr));
        files.push_back(path.string());
    }
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        std::string error;
        const Ref<Texture> checked = TextureCache::decodePngQuietly(file, "x", error);
        const Ref<Texture> built = TextureCache::decodeBuiltPng(file, "x", 1, error);
        ASSERT_TRUE(checked && built) << error;
        ASSERT_EQ(built->pixelWidth(), 33);
        EXPECT_EQ(std::memcmp(built->pixels(), checked->pixels(), 33 * 17 * 4), 0);
    }
    // A damaged checksum: a download is refused, a built picture is taken as it is.
    std::string bytes;
    {
        std::ifstream in(files[0], std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const auto length = static_cast<size_t>(static_cast<unsigned char>(bytes[idat - 2]) << 8 |
                                            static_cast<unsigned char>(bytes[idat - 1]));
    bytes[idat + 4 + length] ^= 0x55;  // the chunk's CRC
    const std::string damaged = (dataDir() / "damaged.png").string();
    std::ofstream(damaged, std::ios::binary) << bytes;
    std::string error;
    EXPECT_FALSE(TextureCache::decodePngQuietly(damaged, "x", error));
    const auto got = TextureCache::decodeBuiltPng(damaged, "x", 1, error);
    EXPECT_TRUE(got) << error;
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

    // Never asked for: kept through the screen it was for, gone with the one after (a picture
    // decoded before is not prefetched at all: it is taken from the decoded pictures).
    cache().forgetDecoded();
    cache().removeAll();
    cache().prefetch({a});
    cache().removeAll();
    EXPECT_TRUE(cache().contains(a));
    cache().removeAll();
    EXPECT_FALSE(cache().contains(a));
    EXPECT_EQ(cache().size(), 0u);
}
