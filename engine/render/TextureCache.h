#pragma once
// Depends on: core, platform.
//
// The texture cache: every picture is decoded once and shared by all sprites that show it. Every
// screen empties the cache (the game's view of it) when it is built; below it, the decoded
// pictures of earlier screens are kept within a byte budget (DecodedPictures), so a picture seen
// before is taken from there instead of being decoded again.
//
// Density: on a frame of at least 1.5 times the design size in both directions the cache takes
// a picture's 2x file ("home@2x.png" beside "home.png", made by the asset build from the same
// source) when there is one, and the picture keeps the size in points of its 1x file. Whoever
// sizes the frame tells the cache (setFrame). The game's own built assets are decoded without
// checksum checks; other files (downloads) keep them.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DecodedPictures.h"
#include "engine/render/Texture.h"

namespace engine {

class FileUtils;

class TextureCache {
public:
    // The running engine's cache; null when no engine runs.
    static TextureCache* current();
    // Pictures are found through `files`, which must outlive the cache.
    explicit TextureCache(const FileUtils& files) : files_(&files) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The picture under this name (bare or relative, resolved through the search paths), loaded
    // on first use; null (and a "missing" report) when it cannot be found or decoded.
    Ref<Texture> get(std::string_view name);
    // Loads the pictures not yet cached, decoding them in parallel on worker threads, and returns
    // when all are in the cache. Returns how many of `names` are cached afterwards; each one
    // that cannot be found or decoded is reported as "missing", as get() would.
    size_t preload(const std::vector<std::string>& names);
    // As preload, but a picture that cannot be found or decoded is left out silently, for get()
    // to report when it is asked for (a scene file's pictures, before its nodes ask).
    void preloadQuietly(const std::vector<std::string>& names);
    // Starts decoding the pictures not yet cached on worker threads and returns at once, for a
    // screen that will show them a little later; get() or preload() of one of them waits for
    // its decoding instead of starting another. What is prefetched outlives the next
    // removeAll() (the screen being built empties the cache first) but not the one after.
    void prefetch(const std::vector<std::string>& names);
    // Adds or replaces a picture under a name (for pictures made at run time).
    void put(std::string name, Ref<Texture> texture);
    // As put, but for the whole run: removeAll leaves it (downloaded pictures, decoded once off
    // the main thread and shown by later screens).
    void keep(std::string name, Ref<Texture> texture);
    bool contains(std::string_view name) const;
    // Empties the cache; pictures still shown by sprites stay alive until those let go, and
    // decoded pictures stay below it within their budget.
    void removeAll();
    // Empties it of everything, the pictures kept for the run and the decoded pictures too (and
    // the counts of decodes), once prefetches are done.
    void clear();
    size_t size() const { return textures_.size(); }

    // The decoded pictures kept across screens.
    void setDecodedBudget(std::size_t bytes) { decoded_.setBudget(bytes); }
    std::size_t decodedBytes() const { return decoded_.bytes(); }
    void forgetDecoded() { decoded_.clear(); }
    // Decodes so far, and the distinct names they were for.
    std::size_t decodes() const { return decodes_; }
    std::size_t distinctDecoded() const { return decodedNames_.size(); }
    // The frame's size in pixels and the design size in points, from whoever sizes the frame
    // (the director); until told, the cache takes the 1x pictures.
    void setFrame(Size pixels, Size designPoints);
    // Pixels a point of the pictures taken now: 2 on a frame of at least 1.5 times the design
    // size in both directions, else 1; at most the limit (2 unless set: 1 keeps every picture
    // at 1x, for a device short of memory or to compare the two).
    int density() const { return densityLimit_ < 2 ? 1 : frameDensity_; }
    void setDensityLimit(int pixelsAPoint) { densityLimit_ = pixelsAPoint >= 2 ? 2 : 1; }

    // Decodes a PNG file into a premultiplied texture; null when it is not a readable PNG.
    static Ref<Texture> decodePng(const std::string& path, std::string name);
    // As decodePng, but silent: the reason of a failure goes to `error` (safe on any thread).
    static Ref<Texture> decodePngQuietly(const std::string& path, std::string name, std::string& error);
    // One of the game's own built pictures, `scale` pixels a point: as decodePngQuietly, but
    // without checksum checks where libpng allows it (safe on any thread).
    static Ref<Texture> decodeBuiltPng(const std::string& path, std::string name, int scale, std::string& error);

    // The PNG decoders of this build, the one decodePng uses first: libpng, which decodes our
    // pictures as fast as libspng with its checksums on (bench/DecodeBench.cpp); libspng only
    // when the build found it. Both give the same pixels.
    enum class Decoder { Spng, Libpng };
    static std::vector<Decoder> decoders();
    static Ref<Texture> decodePngWith(Decoder decoder, const std::string& path, std::string name, std::string& error);

private:
    // The file a name is decoded from.
    struct Source {
        std::string path;  // empty: not found
        int scale = 1;
        bool built = false;  // one of the game's own assets
        DecodedPictures::Stamp stamp;
    };
    struct Batch;
    Source sourceFor(const std::string& name) const;
    static Ref<Texture> decode(const Source& source, std::string name, std::string& error);
    // Takes a picture decoded before from the decoded pictures into the cache; false if none.
    bool reuse(const std::string& name, const Source& source);
    void adopt(const std::string& name, const Source& source, Ref<Texture> texture);
    // Waits for the prefetch of `name`, if one is running, and caches what it decoded.
    void adoptPrefetched(const std::string& name);
    size_t load(const std::vector<std::string>& names, bool report);

    const FileUtils* files_;
    std::unordered_map<std::string, std::shared_ptr<Batch>> prefetching_;
    unsigned emptied_ = 0;  // removeAll() calls so far
    std::unordered_map<std::string, Ref<Texture>> textures_;
    std::unordered_map<std::string, Ref<Texture>> kept_;
    DecodedPictures decoded_;
    int frameDensity_ = 1;
    int densityLimit_ = 2;
    std::size_t decodes_ = 0;
    std::unordered_set<std::string> decodedNames_;
};

// The picture `name` from the running engine's cache (TextureCache::get); null when no engine
// runs.
Ref<Texture> findPicture(std::string_view name);

}  // namespace engine
