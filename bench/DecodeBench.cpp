// Decoding the game's own pictures (every PNG of the built assets, 1x and 2x) with each PNG
// decoder the build has, one after the other on one thread, and as the texture cache decodes the
// game's own pictures (libpng without checksum checks, which must give libpng's pixels); and
// every picture decoded in parallel through the texture cache's preload.

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Engine.h"

namespace {

namespace fs = std::filesystem;
using engine::TextureCache;

// Measures PNG decoding over one sorted list of paths, gathered on first use and shared by all the
// benchmarks here. decodeAll times a single named decoder, while BM_DecodeAllBuilt times the
// built-picture path and afterwards compares its pixels with libpng's. BM_PreloadAll instead goes
// through a running engine's texture cache, which it empties before each preload.
const std::vector<std::string>& pictures() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        std::error_code ec;
        // With the error code, a directory that cannot be opened gives an empty list instead of an
        // exception.
        for (const auto& e : fs::recursive_directory_iterator(LUMI_ASSETS_DIR, ec))
            if (e.is_regular_file() && e.path().extension() == ".png") out.push_back(e.path().string());
        // Directory iteration has no specified order; sorting makes each run visit the files in
        // the same one.
        std::sort(out.begin(), out.end());
        return out;
    }();
    return all;
}

// `pixels` and `failed` add up over all iterations, so two unreadable pictures in three iterations
// report 6 failures.
void decodeAll(benchmark::State& state, TextureCache::Decoder decoder) {
    size_t bytes = 0, pixels = 0, failed = 0;
    for (auto _ : state) {
        for (const auto& path : pictures()) {
            std::string error;
            auto t = TextureCache::decodePngWith(decoder, path, {}, error);
            if (!t) {
                ++failed;
                continue;
            }
            pixels += static_cast<size_t>(t->pixelWidth()) * t->pixelHeight();
            benchmark::DoNotOptimize(t->pixels());
        }
    }
    // File sizes are read once, outside the timed loop, then multiplied by the iterations: 10 MB
    // over 5 iterations counts as 50 MB. The byte rate is thus of compressed input, while Mpixel/s
    // is of decoded output.
    for (const auto& path : pictures()) bytes += fs::file_size(path);
    state.counters["pictures"] = static_cast<double>(pictures().size());
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
}

void BM_DecodeAllSpng(benchmark::State& s) {
    const auto d = TextureCache::decoders();
    // The decoder list depends on the build, so a missing one is reported as skipped, and the
    // return keeps decodeAll from running.
    if (std::find(d.begin(), d.end(), TextureCache::Decoder::Spng) == d.end()) {
        s.SkipWithError("built without libspng");
        return;
    }
    decodeAll(s, TextureCache::Decoder::Spng);
}
void BM_DecodeAllLibpng(benchmark::State& s) { decodeAll(s, TextureCache::Decoder::Libpng); }

void BM_DecodeAllBuilt(benchmark::State& state) {
    size_t pixels = 0, failed = 0, differing = 0;
    for (auto _ : state) {
        for (const auto& path : pictures()) {
            std::string error;
            auto t = TextureCache::decodeBuiltPng(path, {}, 1, error);
            if (!t) {
                ++failed;
                continue;
            }
            pixels += static_cast<size_t>(t->pixelWidth()) * t->pixelHeight();
            benchmark::DoNotOptimize(t->pixels());
        }
    }
    // This second pass runs after the timed loop, so the libpng decoding and the comparison do not
    // affect the measured time.
    for (const auto& path : pictures()) {
        std::string error;
        auto a = TextureCache::decodeBuiltPng(path, {}, 1, error);
        auto b = TextureCache::decodePngWith(TextureCache::Decoder::Libpng, path, {}, error);
        // The order matters: null results are caught before they are dereferenced, and sizes are
        // compared before memcmp, which therefore reads no further than either buffer. A picture
        // that fails to decode on either side counts as differing, even when both fail.
        differing += !a || !b || a->bytes() != b->bytes() || std::memcmp(a->pixels(), b->pixels(), a->bytes()) != 0;
    }
    state.counters["pictures"] = static_cast<double>(pictures().size());
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["differing"] = static_cast<double>(differing);
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}

// Every picture of the assets preloaded at once into an emptied cache, as a screen does.
void BM_PreloadAll(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::EngineConfig config;
    config.assets = LUMI_ASSETS_DIR;
    engine::Engine running{std::move(config)};
    auto& d = running.director();
    std::vector<std::string> names;
    // The names are made relative to the directory given as the engine's assets, so `a/b.png`
    // below it is preloaded under that name. This and the engine's start-up stay outside the timed
    // loop.
    for (const auto& p : pictures()) names.push_back(fs::relative(p, LUMI_ASSETS_DIR).string());
    for (auto _ : state) {
        // Both calls are needed for a cold start and are part of the measured time.
        d.textureCache().removeAll();
        d.textureCache().forgetDecoded();  // decoded anew each time
        benchmark::DoNotOptimize(d.textureCache().preload(names));
    }
    d.textureCache().removeAll();
}

}  // namespace

BENCHMARK(BM_DecodeAllSpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAllLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAllBuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreloadAll)->Unit(benchmark::kMillisecond);
