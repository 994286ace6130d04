#pragma once
// Times a frame-drawing benchmark by its median (frames vary less than their mean says) and
// reports it with its ratio to floors measured in the same run.

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Floors.h"

namespace bench {

// The memcpy floor of a frame size, measured once a run.
inline double memcpyFloorFor(int width, int height) {
    static std::map<std::pair<int, int>, double> known;
    auto [it, fresh] = known.try_emplace({width, height}, 0.0);
    if (fresh) it->second = memcpyFloorMs(width, height);
    return it->second;
}

// Runs `frame` once an iteration; counters: median_ms, memcpy_ms and x_memcpy, and for each
// extra floor given, NAME_ms and x_NAME.
template <typename Frame>
void timeFrames(benchmark::State& state, int width, int height, Frame&& frame,
                const std::vector<std::pair<std::string, double>>& floors = {}) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (ms.empty()) return;
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    const double median = ms[ms.size() / 2];
    const double copy = memcpyFloorFor(width, height);
    state.counters["median_ms"] = median;
    state.counters["memcpy_ms"] = copy;
    state.counters["x_memcpy"] = median / copy;
    for (const auto& [name, floor] : floors) {
        state.counters[name + "_ms"] = floor;
        state.counters["x_" + name] = median / floor;
    }
}

}  // namespace bench
