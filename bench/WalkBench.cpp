// The walk through every level (tests/e2e/all-levels.sh's home script: the map, each level in
// turn and home again) played headless by the runner: without drawing, and with --draw at
// 960 x 640 and 2560 x 1600. Reported for each: the wall time of the walk and how many times
// faster than real time it ran (x_realtime), the decodes per distinct picture, the worst
// screen's median compose time over a memcpy of the frame (worst_x_memcpy, from the trace's
// "frames" events) and the walk's peak memory, measured in a runner process of its own (peak_MB,
// its high-water mark of resident memory).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "FrameTiming.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "host/desktop/Options.h"
#include "host/desktop/Runner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path workFolder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("lumi-bench-walk-" + std::to_string(getpid()));
        fs::create_directories(d);
        std::ofstream script(d / "home.script");
        script << "after MainMenu +1 tap playBtn\n";
        for (int n = 1; n <= 10; ++n) {
            script << "after GamePlaySceneSelection +3.5 tap bg/Button_" << n - 1 << "\n";
            script << "+4 tap " << (n == 1 ? "back_btn" : "home") << "\n";
        }
        script << "after GamePlaySceneSelection +1 quit\n";
        return d;
    }();
    return dir;
}

// The worst screen's median compose time over the memcpy floor, and the walk's virtual length.
struct TraceFigures {
    double worstMedianMs = 0, worstRatio = 0, seconds = 0;
    std::string worstScreen;
    int screens = 0;
};

TraceFigures readTrace(const fs::path& file, int width, int height) {
    TraceFigures f;
    const double floor = bench::memcpyFloorFor(width, height);
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        f.seconds = std::max(f.seconds, j.value("t", 0.0));
        if (j.value("ev", "") != "frames") continue;
        ++f.screens;
        const double median = j.value("median_ms", 0.0);
        if (median / floor > f.worstRatio) {
            f.worstRatio = median / floor;
            f.worstMedianMs = median;
            f.worstScreen = j.value("screen", "");
        }
    }
    return f;
}

// The walk's peak resident memory in megabytes, played by the runner in a process of its own.
double peakMegabytes(bool draw, int width, int height) {
    const fs::path dir = workFolder();
    std::vector<std::string> args = {LUMI_RUNNER, "--headless", "--script", (dir / "home.script").string(),
                                     "--data", (dir / "peak-data").string(), "--assets", LUMI_ASSETS_DIR,
                                     "--trace", "/dev/null"};
    if (draw) {
        args.push_back("--draw");
        args.push_back("--window");
        args.push_back(std::to_string(width) + "x" + std::to_string(height));
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, LUMI_RUNNER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    // The child's high-water mark, read while it runs: its rusage would also count the bench's
    // own memory, which the child shares until it starts the runner.
    long peakKb = 0;
    int status = 0;
    for (;;) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmHWM:", 0) == 0) peakKb = std::max(peakKb, std::atol(line.c_str() + 6));
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        usleep(2000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return peakKb / 1024.0;
}

void walk(benchmark::State& state, bool draw) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const fs::path dir = workFolder();
    std::vector<double> wall;
    TraceFigures figures;
    double decodes = 0, distinct = 0;
    for (auto _ : state) {
        desktop::Options o;
        o.headless = true;
        o.script = (dir / "home.script").string();
        o.trace = (dir / "trace.jsonl").string();
        o.data = (dir / "data").string();
        o.assets = LUMI_ASSETS_DIR;
        o.draw = draw;
        o.width = width;
        o.height = height;
        std::error_code ec;
        fs::remove_all(o.data, ec);
        const auto t0 = std::chrono::steady_clock::now();
        desktop::Runner runner(o);
        const int rc = runner.run();
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (rc != 0) {
            state.SkipWithError("the walk failed");
            return;
        }
        const auto& cache = engine::director().textureCache();
        decodes = static_cast<double>(cache.decodes());
        distinct = static_cast<double>(cache.distinctDecoded());
        figures = readTrace(o.trace, width, height);
    }
    std::nth_element(wall.begin(), wall.begin() + wall.size() / 2, wall.end());
    const double seconds = wall[wall.size() / 2];
    state.counters["wall_s"] = seconds;
    state.counters["virtual_s"] = figures.seconds;
    state.counters["x_realtime"] = figures.seconds / seconds;
    state.counters["decodes"] = decodes;
    state.counters["pictures"] = distinct;
    state.counters["decodes_per_picture"] = distinct > 0 ? decodes / distinct : 0;
    if (draw) {
        state.counters["screens"] = figures.screens;
        state.counters["worst_median_ms"] = figures.worstMedianMs;
        state.counters["worst_x_memcpy"] = figures.worstRatio;
        state.counters["memcpy_ms"] = bench::memcpyFloorFor(width, height);
        state.SetLabel(figures.worstScreen);
    }
    state.counters["peak_MB"] = peakMegabytes(draw, width, height);
}

void BM_WalkAllLevels(benchmark::State& s) { walk(s, false); }
void BM_WalkAllLevelsDrawn(benchmark::State& s) { walk(s, true); }

}  // namespace

BENCHMARK(BM_WalkAllLevels)->Args({960, 640})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAllLevelsDrawn)->Args({960, 640})->Args({2560, 1600})->Iterations(3)->Unit(benchmark::kMillisecond);
