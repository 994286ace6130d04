#pragma once
// Depends on: none.
//
// The upright sampler: bilinear samples of a picture that is scaled (maybe mirrored) but not
// turned, for the compositor. A picture's rows are blended first, then its columns, with 7-bit
// weights (SamplerRows.h has the arithmetic); the taps beyond the picture's edges repeat its
// edge pixels, so a stretched background keeps hard edges at the frame border.
//
// Where a picture lies along one axis is said by an UprightAxis; the frame pixel `origin + i`
// takes its sample from the picture at (i + 0.5 - phase) / scale - 0.5 source pixels. The
// sample depends only on i, the phase and the scale, so a picture sampled once into a copy of
// its own (at the same phase and scale) and blended later gives the frame the same pixels as
// sampling it there.
//
// The row loops run on the processor's vector unit: SSE2 or AVX2 on x86-64 (chosen at run
// time), NEON on aarch64, WebAssembly SIMD when built with it, plain C++ elsewhere or when
// LUMI_PORTABLE_SAMPLER is defined; every path gives the same pixels.
//
// Used by: the compositor.

#include <cstdint>
#include <vector>

namespace engine {

enum class SamplerPath { Portable, Sse2, Avx2, Neon, Wasm };
// The paths this build and processor can take, the one in use by default first.
std::vector<SamplerPath> samplerPaths();
// The path in use (for tests that hold the paths against each other).
SamplerPath samplerPath();
void setSamplerPath(SamplerPath path);

struct UprightAxis {
    double scale = 1;  // frame pixels a source pixel; negative: mirrored
    double phase = 0;  // 0 <= phase < 1, a multiple of 1/256: where source pixel 0 begins
    int origin = 0;    // the whole frame pixel the phase is counted in
    int size = 1;      // source pixels along the axis (at least 1)
    double inverse = 1;  // 1 / scale

    // Puts a picture of `size` source pixels at `position` (frame pixels, where source pixel 0
    // begins) with `scale`; the position is rounded to 1/256 of a pixel.
    static UprightAxis place(double position, double scale, int size);
    // The frame pixels [first, last) whose centres the picture covers (not clipped).
    void span(int& first, int& last) const;
    // Frame pixel `origin + i`: the tap below the sample, the one above it (the same at the
    // edges) and the weight of the upper one (0-127).
    void tap(int i, int& low, int& high, int& weight) const;
};

// One upright picture sampled over a box of frame pixels: the tables of its columns and rows.
class UprightSampling {
public:
    // `pixels`: the part shown, `stride` pixels a row. The box is in frame pixels: columns
    // [x0, x1) and rows [y0, y1), each within the picture's span.
    UprightSampling(const std::uint32_t* pixels, int stride, const UprightAxis& across, const UprightAxis& down,
                    int x0, int y0, int x1, int y1);
    int x0() const { return x0_; }
    int y0() const { return y0_; }
    int x1() const { return x1_; }
    int y1() const { return y1_; }

    // Frame row y of the box (columns x0 to x1): sampled into `out`, or faded by `op` (0-256)
    // and put over `frameRow` (the frame's pixel x0 of that row).
    void sampleRow(int y, std::uint32_t* out) const;
    void sampleRowOver(int y, std::uint32_t* frameRow, std::uint32_t op) const;

private:
    const std::uint16_t* blendedRow(int y) const;

    const std::uint32_t* pixels_;
    int stride_;
    int x0_, y0_, x1_, y1_;
    int spanFirst_ = 0, spanCount_ = 0;  // the source columns the box's samples read
    std::vector<std::int32_t> columns_;  // per box column: (tap - spanFirst) << 8 | weight
    std::vector<std::int32_t> rowLow_, rowHigh_, rowWeight_;
};

// Ready pixels (a picture already at the frame's size) faded by `op` (0-256) and put over
// `count` frame pixels, with the sampler's arithmetic.
void blendRowOver(const std::uint32_t* src, int count, std::uint32_t* frameRow, std::uint32_t op);

}  // namespace engine
