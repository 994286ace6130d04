// Stepping the actions of many nodes, and a long headless run, on the virtual clock.
// The counting allocator below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/actions/Action.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace {
// Counts each pass through the replaced global operator new and times how a scene of looping
// actions steps. busyScene builds the scene for both benchmarks. The first warms it up, then times
// single steps of 1/30 s and reads the allocation count before and after them; the second times
// whole runs of 600 virtual seconds.
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory, so a zero size asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using namespace engine::act;

namespace {

Ref<Scene> busyScene(int nodes, long* calls) {
    auto scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        auto n = Node::create();
        scene->addChild(n);
        // The lambda keeps the raw pointer, so `calls` must outlive every step of the scene. One
        // round lasts 0.5 + 0.2 + 0.3 = 1 s.
        n->runAction(repeatForever(sequence(moveBy(0.5f, {10.f, 0.f}), wait(0.2f), scaleTo(0.3f, 1.2f),
                                            call([calls] { ++*calls; }))));
    }
    return scene;
}

void BM_Step2000NodesWithSequences(benchmark::State& state) {
    setLogToStderr(false);
    Engine running{EngineConfig{}};
    auto& d = running.director();
    long calls = 0;
    d.runWithScene(busyScene(2000, &calls));
    d.advance(0.f);
    // 60 steps of 1/30 s are two full rounds, so what the first rounds allocate stays out of the
    // count taken next.
    for (int i = 0; i < 60; ++i) d.advance(1.f / 30.f);  // reach steady state
    const long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        d.advance(1.f / 30.f);
        ++frames;
    }
    // The inverted rate is seconds per frame: 600 frames in 0.3 s give 0.0005, printed with a
    // micro prefix as 500u.
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / frames;
    benchmark::DoNotOptimize(calls);
    d.reset();
}
BENCHMARK(BM_Step2000NodesWithSequences)->Unit(benchmark::kMicrosecond);

// 600 virtual seconds of a screen with a few dozen animated nodes, without drawing.
void BM_Headless600VirtualSeconds(benchmark::State& state) {
    setLogToStderr(false);
    Engine running{EngineConfig{}};
    auto& d = running.director();
    double ratio = 0.0;
    for (auto _ : state) {
        d.reset();
        long calls = 0;
        d.runWithScene(busyScene(60, &calls));
        HeadlessBackend backend;
        // The clock starts after the scene is built, so the ratio leaves out the set-up that the
        // benchmark's own time includes. 0.5 s of wall time would give 1200; the last iteration's
        // ratio is reported.
        const auto start = std::chrono::steady_clock::now();
        backend.runUntil(600.0);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ratio = 600.0 / wall;
    }
    state.counters["virtual_to_wall"] = ratio;
    d.reset();
}
BENCHMARK(BM_Headless600VirtualSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
