// The mixer on the built assets' sounds:
// - BM_MixOneSecond/N: the cost of one second of sound (44,100 frames pulled 1,024 at a time,
//   as a device callback pulls them) with the menu's music and N looping effects, resampled
//   from the files' 22,050 Hz, at a few pitches and pans;
// - BM_DecodeSpaSounds: every sound the spa level plays, decoded through a fresh cache with the
//   default budget; its peak, and the decode time per second of sound;
// - BM_DecodeAllSounds: every sound of the game decoded, kept with no budget: what the cache
//   would hold if it never let go.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundCache.h"
#include "engine/core/Log.h"

namespace {

const std::filesystem::path kAssets = LUMI_ASSETS_DIR;

std::string sound(const char* name) { return (kAssets / name).string(); }

void BM_MixOneSecond(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::Mixer mixer;
    if (!mixer.playMusic(sound("sounds/bg.mp3"), true)) {
        state.SkipWithError("no sounds in the built assets (build the assets target)");
        return;
    }
    const char* effects[] = {"sounds/spa-scene/shower.mp3", "sounds/selection.mp3", "sounds/completion.mp3",
                             "sounds/spa-scene/speaking/start.mp3"};
    for (int i = 0; i < state.range(0); ++i)
        mixer.playEffect(static_cast<unsigned>(i + 1), sound(effects[i % 4]), true, 0.9f + 0.1f * (i % 3),
                         -0.5f + 0.25f * (i % 5), 0.8f);
    std::vector<std::int16_t> out(2 * 1024);
    for (auto _ : state) {
        for (int done = 0; done < engine::Mixer::kRate; done += 1024) {
            mixer.mix(out.data(), std::min(1024, engine::Mixer::kRate - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["voices"] = mixer.soundingVoices();
}
BENCHMARK(BM_MixOneSecond)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// The spa level's sounds: those its code and its data file name, and the common ones.
const char* kSpaSounds[] = {
    "sounds/bg.mp3", "sounds/selection.mp3", "sounds/camera.mp3", "sounds/completion.mp3",
    "sounds/expressions/fantsticlook.mp3", "sounds/expressions/greatjob.mp3", "sounds/expressions/lala.mp3",
    "sounds/expressions/ooo.mp3", "sounds/expressions/socool.mp3", "sounds/expressions/lookingGood.mp3",
    "sounds/expressions/wow.mp3", "sounds/expressions/yei.mp3", "sounds/spa-scene/flowers-add.mp3",
    "sounds/spa-scene/shower.mp3", "sounds/spa-scene/strip.mp3", "sounds/spa-scene/shampoo.mp3",
    "sounds/spa-scene/towel.mp3", "sounds/spa-scene/wax-apply.mp3", "sounds/spa-scene/speaking/start.mp3",
    "sounds/spa-scene/speaking/towel-use.mp3", "sounds/spa-scene/speaking/water.mp3",
    "sounds/spa-scene/speaking/when-strips-use.mp3", "sounds/spa-scene/speaking/when-shampoo-rub.mp3",
    "sounds/spa-scene/speaking/when-wax-apply.mp3",
};

void decodeThrough(benchmark::State& state, const std::vector<std::string>& files, std::size_t budget) {
    engine::setLogToStderr(false);
    std::size_t peak = 0, held = 0;
    double seconds = 0;
    for (auto _ : state) {
        engine::SoundCache cache(budget);
        seconds = 0;
        for (const std::string& f : files)
            if (auto s = cache.get(f, f)) seconds += static_cast<double>(s->frames()) / s->rate;
        peak = cache.peakBytes();
        held = cache.bytes();
    }
    if (seconds == 0) {
        state.SkipWithError("no sounds in the built assets (build the assets target)");
        return;
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["sound_s"] = seconds;
    state.counters["peak_KiB"] = static_cast<double>(peak) / 1024;
    state.counters["held_KiB"] = static_cast<double>(held) / 1024;
    state.counters["decode_ms_per_s"] =
        benchmark::Counter(seconds * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DecodeSpaSounds(benchmark::State& state) {
    std::vector<std::string> files;
    for (const char* name : kSpaSounds) files.push_back(sound(name));
    decodeThrough(state, files, engine::SoundCache::kDefaultBudget);
}
BENCHMARK(BM_DecodeSpaSounds)->Unit(benchmark::kMillisecond);

void BM_DecodeAllSounds(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kAssets))
        if (e.path().extension() == ".mp3") files.push_back(e.path().string());
    decodeThrough(state, files, SIZE_MAX);
}
BENCHMARK(BM_DecodeAllSounds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
