#pragma once
// Depends on: core, platform.
//
// The texture cache: every picture is decoded once and shared by all sprites that show it, until
// the cache is emptied (every screen empties it when it is built).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // Empties the cache; pictures still shown by sprites stay alive until those let go.
    void removeAll();
    // Empties it of everything, the pictures kept for the run too, once prefetches are done.
    void clear();
    size_t size() const { return textures_.size(); }
    // Decodes a PNG file into a premultiplied texture; null when it is not a readable PNG.
    static Ref<Texture> decodePng(const std::string& path, std::string name);
    // As decodePng, but silent: the reason of a failure goes to `error` (safe on any thread).
    static Ref<Texture> decodePngQuietly(const std::string& path, std::string name, std::string& error);

    // The PNG decoders of this build, the one decodePng uses first: libpng, which decodes our
    // pictures as fast as libspng with its checksums on (bench/DecodeBench.cpp); libspng only
    // when the build found it. Both give the same pixels.
    enum class Decoder { Spng, Libpng };
    static std::vector<Decoder> decoders();
    static Ref<Texture> decodePngWith(Decoder decoder, const std::string& path, std::string name, std::string& error);

private:
    struct Batch;
    // Waits for the prefetch of `name`, if one is running, and caches what it decoded.
    void adoptPrefetched(const std::string& name);

    const FileUtils* files_;
    std::unordered_map<std::string, std::shared_ptr<Batch>> prefetching_;
    unsigned emptied_ = 0;  // removeAll() calls so far
    std::unordered_map<std::string, Ref<Texture>> textures_;
    std::unordered_map<std::string, Ref<Texture>> kept_;
};

// The picture `name` from the running engine's cache (TextureCache::get); null when no engine
// runs.
Ref<Texture> findPicture(std::string_view name);

}  // namespace engine
