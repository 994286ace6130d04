// Stored settings on a file store: the cost of one write (durable when it returns) and of a read.

#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Settings.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;

// A file store in its own temp folder for the length of one benchmark.
class TempStore {
public:
    // If no folder can be made, dir_ stays empty and the engine is still constructed, so each
    // benchmark has to ask ok() before it touches the settings.
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "lumi-settings-bench-XXXXXX").string();
        // mkdtemp swaps the X's for a unique ending inside pattern's own buffer, so pattern holds
        // the real folder name only after the call succeeds.
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::setLogToStderr(false);
        engine::EngineConfig config;
        config.data = dir_;
        running_ = std::make_unique<engine::Engine>(std::move(config));
    }
    ~TempStore() {
        // The engine has to go before its folder does, and before the log is turned back on, so
        // that its shutdown stays off stderr too. The error_code form of remove_all reports a
        // failure without throwing out of the destructor.
        running_.reset();
        engine::setLogToStderr(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ok() const { return engine::settings().isOpen(); }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> running_;
};

const std::vector<std::string> kKeys = {"soundState", "touchState", "hand", "adData", "useCase", "load"};

void BM_SettingsSetInt(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("no file store");
    auto& settings = engine::settings();
    int value = 0;
    for (auto _ : state) {
        // The keys are taken in turn and the value keeps growing, so a key gets a new number each
        // time: "soundState" gets 0, then 6, then 12.
        settings.setInt(kKeys[static_cast<size_t>(value) % kKeys.size()], value);
        ++value;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetInt)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_SettingsSetText(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("no file store");
    auto& settings = engine::settings();
    int value = 0;
    for (auto _ : state) {
        // Building the string falls inside the timed loop and counts towards the result.
        settings.setText("rulesMetaResponce", "list-" + std::to_string(value++));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetText)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_SettingsGetInt(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("no file store");
    auto& settings = engine::settings();
    // Filled before the timed loop, so that the reads find stored keys instead of falling back to
    // the default.
    for (size_t i = 0; i < kKeys.size(); ++i) settings.setInt(kKeys[i], static_cast<int>(i));
    size_t i = 0;
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a read whose result is otherwise unused.
        benchmark::DoNotOptimize(settings.getInt(kKeys[i++ % kKeys.size()], 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsGetInt)->Unit(benchmark::kNanosecond);

void BM_SettingsGetBoolLiteralKey(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("no file store");
    auto& settings = engine::settings();
    settings.setBool("touchState", true);
    for (auto _ : state) benchmark::DoNotOptimize(settings.getBool("touchState", true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsGetBoolLiteralKey)->Unit(benchmark::kNanosecond);

}  // namespace
