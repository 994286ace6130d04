#include "engine/render/TextureCache.h"

#include <png.h>
#ifdef LUMI_HAVE_SPNG
#include <spng.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <atomic>
#include <future>
#include <thread>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngHeader.h"

namespace engine {

TextureCache* TextureCache::current() { return Context::find<TextureCache>(); }

Ref<Texture> findPicture(std::string_view name) {
    TextureCache* cache = TextureCache::current();
    return cache ? cache->get(name) : nullptr;
}

Ref<Texture> TextureCache::get(std::string_view name) {
    if (name.empty()) return nullptr;
    std::string key(name);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (auto it = kept_.find(key); it != kept_.end()) return it->second;
    adoptPrefetched(key);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const std::string path = files_->fullPathForFilename(key);
    Ref<Texture> texture = path.empty() ? nullptr : decodePng(path, key);
    if (!texture) {
        reportMissing("picture", key);
        return nullptr;
    }
    textures_.emplace(std::move(key), texture);
    return texture;
}

void TextureCache::put(std::string name, Ref<Texture> texture) {
    textures_[std::move(name)] = std::move(texture);
}

void TextureCache::keep(std::string name, Ref<Texture> texture) {
    textures_.erase(name);
    kept_[std::move(name)] = std::move(texture);
}

bool TextureCache::contains(std::string_view name) const {
    const std::string key(name);
    return textures_.find(key) != textures_.end() || kept_.find(key) != kept_.end() ||
           prefetching_.find(key) != prefetching_.end();
}

// A prefetch: its pictures, decoded by workers that each take the next job left.
struct TextureCache::Batch {
    struct Job {
        std::string name;
        std::string path;
        Ref<Texture> texture;
        std::string error;
    };
    std::vector<Job> jobs;
    std::atomic<size_t> next{0};
    std::vector<std::future<void>> workers;
    unsigned emptied = 0;  // removeAll() calls when it started
    void work() {
        for (size_t i = next++; i < jobs.size(); i = next++)
            if (!jobs[i].path.empty()) jobs[i].texture = decodePngQuietly(jobs[i].path, jobs[i].name, jobs[i].error);
    }
    void wait() {
        for (auto& w : workers)
            if (w.valid()) w.get();
    }
};

void TextureCache::removeAll() {
    textures_.clear();
    ++emptied_;
    // Prefetches from before the previous emptying were for a screen that has come and gone.
    for (auto it = prefetching_.begin(); it != prefetching_.end();) {
        if (it->second->emptied + 1 < emptied_) {
            it->second->wait();
            it = prefetching_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::clear() {
    for (auto& [name, batch] : prefetching_) batch->wait();
    prefetching_.clear();
    textures_.clear();
    kept_.clear();
    emptied_ = 0;
}

TextureCache::~TextureCache() { clear(); }

void TextureCache::prefetch(const std::vector<std::string>& names) {
    auto batch = std::make_shared<Batch>();
    batch->emptied = emptied_;
    for (const auto& name : names) {
        if (name.empty() || contains(name)) continue;
        if (std::any_of(batch->jobs.begin(), batch->jobs.end(), [&](const Batch::Job& j) { return j.name == name; }))
            continue;
        // Paths are resolved here, on the main thread: the workers only read files and decode.
        batch->jobs.push_back({name, files_->fullPathForFilename(name), nullptr, {}});
    }
    if (batch->jobs.empty()) return;
    if (!kHasThreads) {
        // Decoded now, on the one thread: std::async would wait for ever for a thread.
        batch->work();
        for (const auto& job : batch->jobs) prefetching_.emplace(job.name, batch);
        return;
    }
    const size_t workers = std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u), batch->jobs.size());
    for (size_t i = 0; i < workers; ++i)
        batch->workers.push_back(std::async(std::launch::async, [b = batch.get()] { b->work(); }));
    for (const auto& job : batch->jobs) prefetching_.emplace(job.name, batch);
}

void TextureCache::adoptPrefetched(const std::string& name) {
    const auto it = prefetching_.find(name);
    if (it == prefetching_.end()) return;
    const std::shared_ptr<Batch> batch = it->second;
    batch->wait();
    // The whole prefetch is done: everything it decoded joins the cache. A picture that failed
    // is left to the caller, which tries and reports it as for any picture.
    for (auto& job : batch->jobs) {
        prefetching_.erase(job.name);
        if (job.texture) textures_.emplace(job.name, std::move(job.texture));
    }
}

size_t TextureCache::preload(const std::vector<std::string>& names) {
    struct Job {
        std::string name;
        std::string path;
        Ref<Texture> texture;
        std::string error;
    };
    // Paths are resolved here, on the main thread: the workers only read files and decode.
    std::vector<Job> jobs;
    for (const auto& name : names) adoptPrefetched(name);
    for (const auto& name : names) {
        if (name.empty() || contains(name)) continue;
        if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.name == name; })) continue;
        jobs.push_back({name, files_->fullPathForFilename(name), nullptr, {}});
    }
    const size_t workers =
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::atomic<size_t> next{0};
    auto work = [&jobs, &next] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            if (!job.path.empty()) job.texture = decodePngQuietly(job.path, job.name, job.error);
        }
    };
    std::vector<std::future<void>> running;
    for (size_t i = 1; kHasThreads && i < std::min(workers, jobs.size()); ++i) running.push_back(std::async(std::launch::async, work));
    work();
    for (auto& f : running) f.get();

    for (auto& job : jobs) {
        if (!job.texture) {
            if (!job.error.empty()) warn(job.error);
            reportMissing("picture", job.name);
            continue;
        }
        textures_.emplace(job.name, std::move(job.texture));
    }
    return static_cast<size_t>(std::count_if(names.begin(), names.end(), [this](const std::string& n) {
        return contains(n);
    }));
}

Ref<Texture> TextureCache::decodePng(const std::string& path, std::string name) {
    std::string error;
    Ref<Texture> texture = decodePngQuietly(path, std::move(name), error);
    if (!texture) warn(error);
    return texture;
}

Ref<Texture> TextureCache::decodePngQuietly(const std::string& path, std::string name, std::string& error) {
    return decodePngWith(decoders().front(), path, std::move(name), error);
}

std::vector<TextureCache::Decoder> TextureCache::decoders() {
#ifdef LUMI_HAVE_SPNG
    return {Decoder::Libpng, Decoder::Spng};
#else
    return {Decoder::Libpng};
#endif
}

namespace {

// Straight-alpha pixels (the channels at the given byte offsets) to premultiplied ARGB32.
void premultiply(const unsigned char* in, std::uint32_t* out, size_t n, int r, int g, int b) {
    for (size_t i = 0; i < n; ++i, in += 4) {
        const std::uint32_t a = in[3];
        std::uint32_t pr = in[r], pg = in[g], pb = in[b];
        if (a != 255) {
            pr = pr * a / 255;
            pg = pg * a / 255;
            pb = pb * a / 255;
        }
        out[i] = (a << 24) | (pr << 16) | (pg << 8) | pb;
    }
}

Ref<Texture> decodeWithLibpng(const std::string& path, std::string name, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "picture " + path + ": not a readable PNG (" + image.message + ")";
        return nullptr;
    }
    // libpng writes BGRA bytes, which is ARGB32 in a little-endian word.
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = "picture " + path + ": decoding failed (" + image.message + ")";
        png_image_free(&image);
        return nullptr;
    }
    auto* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
    premultiply(bytes, pixels.data(), pixels.size(), 2, 1, 0);
    return std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height),
                                     std::move(pixels), std::move(name));
}

#ifdef LUMI_HAVE_SPNG
Ref<Texture> decodeWithSpng(const std::string& path, std::string name, std::string& error) {
    std::vector<unsigned char> file;
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!f) {
            error = "picture " + path + ": not a readable PNG (cannot be opened)";
            return nullptr;
        }
        unsigned char chunk[65536];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;) file.insert(file.end(), chunk, chunk + n);
    }
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), &spng_ctx_free);
    spng_ihdr ihdr{};
    int rc = ctx ? spng_set_png_buffer(ctx.get(), file.data(), file.size()) : SPNG_EMEM;
    if (rc == 0) rc = spng_set_image_limits(ctx.get(), kAssetPictureLimits.maxWidth, kAssetPictureLimits.maxHeight);
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (rc != 0) {
        error = "picture " + path + ": not a readable PNG (" + spng_strerror(rc) + ")";
        return nullptr;
    }
    const size_t n = static_cast<size_t>(ihdr.width) * ihdr.height;
    std::vector<unsigned char> rgba(n * 4);
    rc = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (rc != 0) {
        error = "picture " + path + ": decoding failed (" + spng_strerror(rc) + ")";
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(n);
    premultiply(rgba.data(), pixels.data(), n, 0, 1, 2);
    return std::make_shared<Texture>(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), std::move(pixels),
                                     std::move(name));
}
#endif

}  // namespace

Ref<Texture> TextureCache::decodePngWith(Decoder decoder, const std::string& path, std::string name,
                                         std::string& error) {
    // The declared size is checked before any pixel memory is taken.
    if (std::string why = checkPngFile(path, kAssetPictureLimits); !why.empty()) {
        error = "picture " + path + ": " + why;
        return nullptr;
    }
#ifdef LUMI_HAVE_SPNG
    if (decoder == Decoder::Spng) return decodeWithSpng(path, std::move(name), error);
#endif
    (void)decoder;
    return decodeWithLibpng(path, std::move(name), error);
}

}  // namespace engine
