// The WebAssembly SIMD row loops of the samplers against the plain C++ ones on pseudo-random
// rows and weights: compiled freestanding for wasm32 with SIMD and run by node (check.sh).
// check() returns how many values differ.
#include "engine/render/SamplerRows.h"
using namespace engine::rows;
static uint32_t seed = 12345;
static uint32_t next() { seed = seed * 1664525u + 1013904223u; return seed; }
static uint32_t pixel() {  // premultiplied, with opaque and transparent ones
    const uint32_t r = next(), a = (r & 3) == 0 ? 255 : (r & 3) == 1 ? 0 : (r >> 24);
    auto c = [a](uint32_t v) { return (v & 0xff) * a / 255; };
    return (a << 24) | (c(r >> 16) << 16) | (c(r >> 8) << 8) | c(next());
}
static uint32_t top[300], bottom[300], f1[300], f2[300], o1[300], o2[300];
static uint16_t b1[1300], b2[1300];
static int32_t cols[300];
extern "C" int check() {
    int bad = 0;
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + next() % 290, w = next() % 128;
        const uint32_t op = (round % 3 == 0) ? 256 : next() % 257;
        for (int i = 0; i < n; ++i) { top[i] = pixel(); bottom[i] = pixel(); f1[i] = f2[i] = pixel(); }
        blendRowsPortable(top, bottom, w, n, b1);
        blendRowsWasm(top, bottom, w, n, b2);
        for (int i = 0; i < 4 * n; ++i) bad += b1[i] != b2[i];
        b1[4 * n] = b1[4 * n + 1] = b1[4 * n + 2] = b1[4 * n + 3] = 0;
        for (int i = 0; i < n; ++i) cols[i] = static_cast<int32_t>(((next() % n) << 8) | (next() % 128));
        sampleRowPortable(b1, cols, n, o1);
        sampleRowWasm(b1, cols, n, o2);
        for (int i = 0; i < n; ++i) bad += o1[i] != o2[i];
        sampleRowOverPortable(b1, cols, n, f1, op);
        sampleRowOverWasm(b1, cols, n, f2, op);
        for (int i = 0; i < n; ++i) bad += f1[i] != f2[i];
        blendOverPortable(top, n, f1, op);
        blendOverWasm(top, n, f2, op);
        for (int i = 0; i < n; ++i) bad += f1[i] != f2[i];
    }
    return bad;
}
