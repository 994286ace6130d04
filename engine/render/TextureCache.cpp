/*
 * Turns picture names into shared textures: a name is resolved to a file, the PNG is decoded to
 * premultiplied ARGB, and the result is held under its name for later requests. Finished pictures
 * go both into the set the game sees and into a second store keyed by name, path and file stamp,
 * so one dropped from the first can come back without decoding. Decoding ahead or in bulk runs in
 * batches of jobs shared between threads; the workers fill in their own jobs, and the name maps
 * are changed by the calling thread after it has waited for them. The decoders at the end take one
 * of three routes by kind of file and build, and all finish in the same premultiplying step.
 */
#include "engine/render/TextureCache.h"

#include <png.h>
#ifdef LUMI_HAVE_SPNG
#include <spng.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <atomic>
#include <future>
#include <thread>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngHeader.h"
#include "engine/render/WorkerPool.h"

namespace engine {

TextureCache* TextureCache::current() { return Context::find<TextureCache>(); }

// Null means either that there is no current cache or that the picture could not be had.
Ref<Texture> findPicture(std::string_view name) {
    TextureCache* cache = TextureCache::current();
    return cache ? cache->get(name) : nullptr;
}

// Both sides must reach 1.5 times the design size: for a 960x640 design, 1440x960 counts as dense
// and 1440x900 does not. A design size of zero gives density 1. Textures already held are not
// touched, so a change of density shows in pictures resolved afterwards.
void TextureCache::setFrame(Size pixels, Size designPoints) {
    const bool dense = designPoints.width > 0.f && designPoints.height > 0.f &&
                       pixels.width >= 1.5f * designPoints.width && pixels.height >= 1.5f * designPoints.height;
    frameDensity_ = dense ? 2 : 1;
}

namespace {

// "a/b.png" -> "a/b@2x.png".
std::string twiceAsDense(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, not to an extension: "art.v2/icon" becomes
    // "art.v2/icon@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

bool isInside(const std::string& path, const std::filesystem::path& folder) {
    if (folder.empty()) return false;
    std::string root = folder.string();
    // The closing slash keeps a sibling with a longer name out: "/game/assets2/a.png" is not
    // inside "/game/assets". The test compares text, so path and folder must be spelt the same
    // way.
    if (root.back() != '/') root += '/';
    return path.compare(0, root.size(), root) == 0;
}

}  // namespace

// An empty path in the result means the name was not found. Otherwise path, scale and stamp all
// describe the one file chosen, which matters because path and stamp together are the key into the
// decoded pictures.
TextureCache::Source TextureCache::sourceFor(const std::string& name) const {
    const FileUtils& files = *files_;
    Source s;
    s.path = files.fullPathForFilename(name);
    if (s.path.empty()) return s;
    // The game's own assets: inside the assets folder, outside the writable one.
    s.built = isInside(s.path, files.defaultRoot()) && !isInside(s.path, files.writablePath());
    if (s.built && density() == 2) {
        std::string dense = twiceAsDense(s.path);
        const DecodedPictures::Stamp stamp = DecodedPictures::stampOf(dense);
        // A stamp of size 0 is taken as no 2x file, and the 1x one found above serves at the
        // default scale.
        if (stamp.size > 0) {
            s.path = std::move(dense);
            s.scale = 2;
            s.stamp = stamp;
            return s;
        }
    }
    s.stamp = DecodedPictures::stampOf(s.path);
    return s;
}

// Called by the workers too, so it works from its arguments alone and hands the reason for a
// failure back in `error`.
Ref<Texture> TextureCache::decode(const Source& source, std::string name, std::string& error) {
    if (!source.built) return decodePngQuietly(source.path, std::move(name), error);
    Ref<Texture> texture = decodeBuiltPng(source.path, name, source.scale, error);
    if (texture && source.scale == 2 && (texture->pixelWidth() % 2 || texture->pixelHeight() % 2)) {
        // A 2x picture with odd sides has no whole size in points: the 1x file serves.
        warn("picture " + source.path + ": a 2x picture of " + std::to_string(texture->pixelWidth()) + "x" +
             std::to_string(texture->pixelHeight()) + " pixels (odd); its 1x file is used");
        const std::string plain = source.path.substr(0, source.path.rfind("@2x")) +
                                  source.path.substr(source.path.rfind("@2x") + 3);
        return decodeBuiltPng(plain, std::move(name), 1, error);
    }
    return texture;
}

// Brings an earlier decode back into view if the file still has the same path and stamp. On true,
// `textures_` has an entry for the name, which get() relies on.
bool TextureCache::reuse(const std::string& name, const Source& source) {
    Ref<Texture> texture = decoded_.find(name, source.path, source.stamp);
    if (!texture) return false;
    textures_.emplace(name, std::move(texture));
    return true;
}

// Both stores share the one texture. emplace leaves an entry already under the name in place, so a
// picture set by put() in the meantime is not replaced by a decoded one.
void TextureCache::adopt(const std::string& name, const Source& source, Ref<Texture> texture) {
    decoded_.add(name, source.path, source.stamp, texture);
    textures_.emplace(name, std::move(texture));
}

// Looks in the cheapest places first: loaded, kept, being prefetched, decoded earlier, and last
// the file itself. A failure is not remembered, so the next request for that name tries again.
Ref<Texture> TextureCache::get(std::string_view name) {
    if (name.empty()) return nullptr;
    std::string key(name);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (auto it = kept_.find(key); it != kept_.end()) return it->second;
    // May block until the prefetch holding this name is done. If the picture failed there, the
    // second lookup misses too and the decode below produces the error to report.
    adoptPrefetched(key);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const Source source = sourceFor(key);
    if (!source.path.empty() && reuse(key, source)) return textures_.find(key)->second;
    Ref<Texture> texture;
    if (!source.path.empty()) {
        std::string error;
        // Counts attempts, so a picture that then fails to decode is included.
        ++decodes_;
        decodedNames_.insert(key);
        texture = decode(source, key, error);
        if (!texture) warn(error);
    }
    if (!texture) {
        reportMissing("picture", key);
        return nullptr;
    }
    adopt(key, source, texture);
    return texture;
}

// Replaces what was loaded under the name, and hides a kept picture of that name, since get()
// looks here first.
void TextureCache::put(std::string name, Ref<Texture> texture) {
    textures_[std::move(name)] = std::move(texture);
}

void TextureCache::keep(std::string name, Ref<Texture> texture) {
    // A loaded texture of the same name would be found before the kept one, so it has to go. The
    // erase comes first because `name` is moved from on the next line.
    textures_.erase(name);
    kept_[std::move(name)] = std::move(texture);
}

// Also true for a picture still being prefetched, whose decode may yet fail.
bool TextureCache::contains(std::string_view name) const {
    const std::string key(name);
    return textures_.find(key) != textures_.end() || kept_.find(key) != kept_.end() ||
           prefetching_.find(key) != prefetching_.end();
}

// Pictures to decode, by workers that each take the next job left.
struct TextureCache::Batch {
    struct Job {
        std::string name;
        Source source;
        Ref<Texture> texture;
        std::string error;
    };
    // Must not grow or shrink once start() has run: the workers hold references into it.
    std::vector<Job> jobs;
    // Declared before `workers`, as `jobs` is, so that both outlive them: destroying a future from
    // std::async waits for its thread, and members are destroyed in reverse order.
    std::atomic<size_t> next{0};
    std::vector<std::future<void>> workers;
    unsigned emptied = 0;  // removeAll() calls when it started
    void work() {
        // Each index goes to one thread, so a job's texture and error need no lock; they may be
        // read after wait(). Every thread ends on one claim past the end: 3 jobs on 2 threads
        // leave `next` at 5. A job without a path is passed over and keeps a null texture.
        for (size_t i = next++; i < jobs.size(); i = next++)
            if (!jobs[i].source.path.empty()) jobs[i].texture = decode(jobs[i].source, jobs[i].name, jobs[i].error);
    }
    // Runs the jobs on up to `threads` threads, the caller's included when `join`. Without
    // threads (a browser build without them) the caller decodes them all now: std::async would
    // wait for ever for a thread.
    void start(size_t threads, bool join) {
        if (!kHasThreads) {
            work();
            return;
        }
        const size_t n = std::min(threads, jobs.size());
        // With `join` the caller is one of the n: 4 threads for 10 jobs start 3 workers. The
        // workers use `this`, so the batch must stay where it is until they finish.
        for (size_t i = join ? 1 : 0; i < n; ++i)
            workers.push_back(std::async(std::launch::async, [this] { work(); }));
        if (join) {
            work();
            wait();
        }
    }
    void wait() {
        for (auto& w : workers)
            if (w.valid()) w.get();
    }
};

void TextureCache::removeAll() {
    textures_.clear();
    ++emptied_;
    // Prefetches from before the previous emptying were for a screen that has come and gone:
    // what they decoded leaves the game's view but stays with the decoded pictures.
    for (auto it = prefetching_.begin(); it != prefetching_.end();) {
        // A copy of the pointer, not a reference into the map: the erasing below may remove the
        // last entry that keeps the batch alive.
        const std::shared_ptr<Batch> batch = it->second;
        // A batch started at count 3 survives the emptying that makes it 4 (3 + 1 < 4 is false)
        // and is retired by the one that makes it 5. A prefetch made just before a screen change
        // thus reaches the new screen.
        if (batch->emptied + 1 < emptied_) {
            batch->wait();
            for (auto& job : batch->jobs) {
                if (job.texture) decoded_.add(job.name, job.source.path, job.source.stamp, std::move(job.texture));
                prefetching_.erase(job.name);
            }
            // The erased names include the one `it` stood on, so the iterator is no longer valid
            // and the walk starts again.
            it = prefetching_.begin();
        } else {
            ++it;
        }
    }
}

void TextureCache::clear() {
    // The workers must be done before their batches are let go, and before the counters are reset.
    for (auto& [name, batch] : prefetching_) batch->wait();
    prefetching_.clear();
    textures_.clear();
    kept_.clear();
    emptied_ = 0;
    decoded_.clear();
    decodes_ = 0;
    decodedNames_.clear();
}

TextureCache::~TextureCache() { clear(); }

// With threads this returns while the decoding still runs. The results come into view when get()
// or a preload asks for one of the names.
void TextureCache::prefetch(const std::vector<std::string>& names) {
    auto batch = std::make_shared<Batch>();
    batch->emptied = emptied_;
    for (const auto& name : names) {
        if (name.empty() || contains(name)) continue;
        // contains() cannot see the jobs gathered in this call, which are entered in
        // `prefetching_` after the loop; a name listed twice would be decoded twice.
        if (std::any_of(batch->jobs.begin(), batch->jobs.end(), [&](const Batch::Job& j) { return j.name == name; }))
            continue;
        // Paths are resolved here, on the main thread: the workers only read files and decode.
        Source source = sourceFor(name);
        // A name without a file is dropped silently here; get() reports it if the game asks for
        // it.
        if (source.path.empty() || decoded_.find(name, source.path, source.stamp)) continue;  // nothing to do early
        ++decodes_;
        decodedNames_.insert(name);
        batch->jobs.push_back({name, std::move(source), nullptr, {}});
    }
    if (batch->jobs.empty()) return;
    batch->start(std::clamp(WorkerPool::usableProcessors(), 1u, 4u), false);
    // Reading the names while the workers run is allowed because they write just the texture and
    // the error of a job.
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
        // Failed jobs are erased as well, so that contains() stops answering for them and the
        // caller's own attempt can go ahead.
        prefetching_.erase(job.name);
        if (job.texture) adopt(job.name, job.source, std::move(job.texture));
    }
}

size_t TextureCache::preload(const std::vector<std::string>& names) { return load(names, true); }

void TextureCache::preloadQuietly(const std::vector<std::string>& names) { load(names, false); }

size_t TextureCache::load(const std::vector<std::string>& names, bool report) {
    Batch batch;
    // Finishes pending prefetches first. Otherwise contains() would be true for them below, and
    // one that failed would be skipped and counted as loaded.
    for (const auto& name : names) adoptPrefetched(name);
    for (const auto& name : names) {
        if (name.empty() || contains(name)) continue;
        if (std::any_of(batch.jobs.begin(), batch.jobs.end(), [&](const Batch::Job& j) { return j.name == name; }))
            continue;
        // Paths are resolved here, on the main thread: the workers only read files and decode.
        Source source = sourceFor(name);
        if (!source.path.empty() && reuse(name, source)) continue;
        // A name without a file still becomes a job when reporting: work() passes it over, and the
        // loop after the decoding reports it in its turn with the others.
        if (!source.path.empty()) {
            ++decodes_;
            decodedNames_.insert(name);
        } else if (!report) {
            continue;
        }
        batch.jobs.push_back({name, std::move(source), nullptr, {}});
    }
    // Up to 8 threads, this one among them. start() returns when the jobs are done, which it must,
    // as the batch lives on this stack.
    batch.start(std::clamp(WorkerPool::usableProcessors(), 1u, 8u), true);
    for (auto& job : batch.jobs) {
        if (job.texture) {
            adopt(job.name, job.source, std::move(job.texture));
        } else if (report) {
            if (!job.error.empty()) warn(job.error);
            reportMissing("picture", job.name);
        }
    }
    // Counts entries of the list, not pictures: a name given twice counts twice. Pictures that
    // were there before the call count too.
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
    // The order matters: decodePngQuietly() uses the first one.
    return {Decoder::Libpng, Decoder::Spng};
#else
    return {Decoder::Libpng};
#endif
}

namespace {

// Straight-alpha pixels (the channels at the given byte offsets) to premultiplied ARGB32.
void premultiply(const unsigned char* in, std::uint32_t* out, size_t n, int r, int g, int b) {
    // `in` and `out` may be the same memory, as the libpng callers have it: the four bytes of a
    // pixel are read before its word is written over them.
    for (size_t i = 0; i < n; ++i, in += 4) {
        const std::uint32_t a = in[3];
        std::uint32_t pr = in[r], pg = in[g], pb = in[b];
        if (a != 255) {
            // Rounds down: 200 at alpha 128 is 25600 / 255, so 100. No channel comes out above its
            // alpha, and alpha 0 gives 0 for all three.
            pr = pr * a / 255;
            pg = pg * a / 255;
            pb = pb * a / 255;
        }
        out[i] = (a << 24) | (pr << 16) | (pg << 8) | pb;
    }
}

// The game's own pictures as the asset build writes them (8-bit RGB or RGBA, not interlaced, in
// sRGB) through libpng's row API with its checksum checks off; anything else is
// left to the simplified API. Only plain data lives in this frame, as libpng's errors jump out
// of it. Returns 1 when decoded, 0 on an error (the reason in `message`), -1 when the file is
// not of that kind.
struct FastRead {
    // Borrowed: decodeBuiltPng() opens and closes it, outside the frame that libpng's errors jump
    // out of.
    std::FILE* file = nullptr;
    png_uint_32 width = 0, height = 0;
    std::vector<std::uint32_t>* pixels = nullptr;
    char message[200] = {};
};

// libpng requires that an error handler does not return. The text is copied first, cut to 199
// characters if longer, because the reader is destroyed after the jump.
void onPngError(png_structp png, png_const_charp text) {
    auto* read = static_cast<FastRead*>(png_get_error_ptr(png));
    std::snprintf(read->message, sizeof read->message, "%s", text);
    png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

int readBuiltPng(FastRead& read) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, onPngError, onPngWarning);
    if (!png) return -1;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return -1;
    }
    // An error in the calls below comes back here with a nonzero value. `png` and `info` are set
    // before this point and not changed until they are destroyed, so they still hold their values
    // after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 0;
    }
    png_init_io(png, read.file);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    // A gamma other than sRGB's (which an sRGB chunk also sets) would be converted by the
    // simplified API: that file is left to it, as is an ICC profile.
    png_fixed_point gamma = 45455;
    // libpng's fixed point is the value times 100000, so the default of 45455 is 1/2.2. A file
    // that states no gamma keeps it and passes the range test below.
    if (png_get_valid(png, info, PNG_INFO_gAMA)) png_get_gAMA_fixed(png, info, &gamma);
    // A tRNS chunk rules the file out because the filler below would make its transparent pixels
    // opaque.
    const bool plain = png_get_bit_depth(png, info) == 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                       (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
                       !png_get_valid(png, info, PNG_INFO_iCCP | PNG_INFO_tRNS) && gamma >= 44999 && gamma <= 45499;
    if (!plain) {
        png_destroy_read_struct(&png, &info, nullptr);
        return -1;
    }
    read.width = png_get_image_width(png, info);
    read.height = png_get_image_height(png, info);
    png_set_bgr(png);  // BGRA bytes: ARGB32 in a little-endian word
    // Pads RGB to four bytes with alpha 255, so a row fills exactly `width` words and
    // premultiply() leaves the colours as they are.
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Makes the changes of format above take effect; it must follow them and come before the first
    // row.
    png_read_update_info(png, info);
    read.pixels->resize(static_cast<size_t>(read.width) * read.height);
    for (png_uint_32 y = 0; y < read.height; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(read.pixels->data() + static_cast<size_t>(y) * read.width), nullptr);
    // Reads on to the end of the file, so an error after the last row still fails the picture.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return 1;
}

// The general route: the simplified API converts palette, grey, 16-bit and interlaced files to the
// one format asked for.
Ref<Texture> decodeWithLibpng(const std::string& path, std::string name, std::string& error, int scale = 1) {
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
                                     std::move(pixels), std::move(name), scale);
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
    // The context reads from `file` without copying it, so `file` is declared first and destroyed
    // after it.
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), &spng_ctx_free);
    spng_ihdr ihdr{};
    // Each step runs only if the one before gave 0, so `rc` holds the first failure.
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
    // The bytes are in RGBA order here, hence offsets 0, 1, 2 where the libpng routes pass 2, 1,
    // 0.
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

Ref<Texture> TextureCache::decodeBuiltPng(const std::string& path, std::string name, int scale, std::string& error) {
    if (std::string why = checkPngFile(path, kAssetPictureLimits); !why.empty()) {
        error = "picture " + path + ": " + why;
        return nullptr;
    }
    std::vector<std::uint32_t> pixels;
    FastRead read;
    read.pixels = &pixels;
    // Stays -1 if the file cannot be opened; the general route then tries it and words the error.
    int got = -1;
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (file) {
            read.file = file.get();
            got = readBuiltPng(read);
        }
    }
    // A file of the plain kind that fails is not tried again by the general route; a file of
    // another kind is.
    if (got == 0) {
        error = "picture " + path + ": decoding failed (" + read.message + ")";
        return nullptr;
    }
    if (got < 0) return decodeWithLibpng(path, std::move(name), error, scale);
    auto* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
    premultiply(bytes, pixels.data(), pixels.size(), 2, 1, 0);
    return std::make_shared<Texture>(static_cast<int>(read.width), static_cast<int>(read.height), std::move(pixels),
                                     std::move(name), scale);
}

}  // namespace engine
