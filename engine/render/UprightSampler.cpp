/*
 * Samples an upright picture in two passes. UprightSampling's constructor runs UprightAxis::tap
 * over both axes of the box and stores the results as tables; sampling a frame row then blends two
 * source rows into a per-thread buffer and picks the box's columns from it. The row loops are
 * chosen from one process-wide atomic path, read again at each call. A sampling keeps only a
 * pointer to the source pixels, so they must stay alive as long as it is used.
 */
#include "engine/render/UprightSampler.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/SamplerRows.h"

namespace engine {
namespace {

#if defined(LUMI_ROWS_X86)
bool hasAvx2() {
    // The processor is asked once and the answer kept for the rest of the process.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Nothing calls this when LUMI_PORTABLE_SAMPLER is defined, hence the attribute against the unused
// warning.
[[maybe_unused]] SamplerPath bestPath() {
#if defined(LUMI_ROWS_X86)
    return hasAvx2() ? SamplerPath::Avx2 : SamplerPath::Sse2;
#elif defined(LUMI_ROWS_NEON)
    return SamplerPath::Neon;
#elif defined(LUMI_ROWS_WASM)
    return SamplerPath::Wasm;
#else
    return SamplerPath::Portable;
#endif
}

SamplerPath defaultPath() {
#if defined(LUMI_PORTABLE_SAMPLER)
    return SamplerPath::Portable;
#else
    return bestPath();
#endif
}

std::atomic<SamplerPath>& current() {
    // Being a local static, the path is set on first use, so it is ready even for callers that run
    // during static initialisation.
    static std::atomic<SamplerPath> path{defaultPath()};
    return path;
}

void blendRows(const std::uint32_t* top, const std::uint32_t* bottom, int weight, int count, std::uint16_t* out) {
    // A relaxed load is enough: the path is a lone value and no other data is handed over with it.
    switch (current().load(std::memory_order_relaxed)) {
#if defined(LUMI_ROWS_X86)
    case SamplerPath::Avx2: return rows::blendRowsAvx2(top, bottom, weight, count, out);
    case SamplerPath::Sse2: return rows::blendRowsSse2(top, bottom, weight, count, out);
#endif
#if defined(LUMI_ROWS_NEON)
    case SamplerPath::Neon: return rows::blendRowsNeon(top, bottom, weight, count, out);
#endif
#if defined(LUMI_ROWS_WASM)
    case SamplerPath::Wasm: return rows::blendRowsWasm(top, bottom, weight, count, out);
#endif
    default: return rows::blendRowsPortable(top, bottom, weight, count, out);
    }
}

void sampleColumns(const std::uint16_t* blended, const std::int32_t* columns, int count, std::uint32_t* out) {
    switch (current().load(std::memory_order_relaxed)) {
#if defined(LUMI_ROWS_X86)
    // Avx2 shares the SSE2 loop for the column step; blendRows and blendRowOver give it loops of
    // its own.
    case SamplerPath::Avx2:
    case SamplerPath::Sse2: return rows::sampleRowSse2(blended, columns, count, out);
#endif
#if defined(LUMI_ROWS_NEON)
    case SamplerPath::Neon: return rows::sampleRowNeon(blended, columns, count, out);
#endif
#if defined(LUMI_ROWS_WASM)
    case SamplerPath::Wasm: return rows::sampleRowWasm(blended, columns, count, out);
#endif
    default: return rows::sampleRowPortable(blended, columns, count, out);
    }
}

void sampleColumnsOver(const std::uint16_t* blended, const std::int32_t* columns, int count, std::uint32_t* frame,
                       std::uint32_t op) {
    switch (current().load(std::memory_order_relaxed)) {
#if defined(LUMI_ROWS_X86)
    case SamplerPath::Avx2:
    case SamplerPath::Sse2: return rows::sampleRowOverSse2(blended, columns, count, frame, op);
#endif
#if defined(LUMI_ROWS_NEON)
    case SamplerPath::Neon: return rows::sampleRowOverNeon(blended, columns, count, frame, op);
#endif
#if defined(LUMI_ROWS_WASM)
    case SamplerPath::Wasm: return rows::sampleRowOverWasm(blended, columns, count, frame, op);
#endif
    default: return rows::sampleRowOverPortable(blended, columns, count, frame, op);
    }
}

// A row of blended columns for the calling thread, with room for `columns` and the pad column.
std::uint16_t* scratch(int columns) {
    thread_local std::vector<std::uint16_t> row;
    // Four 16-bit channels a column: 10 columns and the pad need 44 values. The buffer only grows,
    // and the next row blended on this thread overwrites it.
    const size_t need = static_cast<size_t>(columns + 1) * 4;
    if (row.size() < need) row.resize(need);
    return row.data();
}

}  // namespace

std::vector<SamplerPath> samplerPaths() {
    // The default goes in first and add() skips it later, so an x86 build on an AVX2 processor
    // lists Avx2, Sse2, Portable.
    std::vector<SamplerPath> paths{defaultPath()};
    auto add = [&paths](SamplerPath p) {
        if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
    };
#if defined(LUMI_ROWS_X86)
    if (hasAvx2()) add(SamplerPath::Avx2);
    add(SamplerPath::Sse2);
#elif defined(LUMI_ROWS_NEON)
    add(SamplerPath::Neon);
#elif defined(LUMI_ROWS_WASM)
    add(SamplerPath::Wasm);
#endif
    add(SamplerPath::Portable);
    return paths;
}

SamplerPath samplerPath() { return current().load(); }

void setSamplerPath(SamplerPath path) {
    // A path this build or processor cannot run is ignored and the current one stays.
    const auto usable = samplerPaths();
    if (std::find(usable.begin(), usable.end(), path) != usable.end()) current().store(path);
}

UprightAxis UprightAxis::place(double position, double scale, int size) {
    // Position 10.3 becomes 2637/256, so origin is 10 and phase 77/256. Flooring, unlike a plain
    // cast, keeps the phase in [0, 1) left of zero too: -0.25 gives origin -1 and phase 0.75.
    const double q = std::floor(position * 256.0 + 0.5) / 256.0;
    UprightAxis a;
    a.origin = static_cast<int>(std::floor(q));
    a.phase = q - a.origin;
    a.scale = scale;
    // The scale must not be 0, as tap() multiplies by this inverse.
    a.inverse = 1.0 / scale;
    a.size = std::max(size, 1);
    return a;
}

void UprightAxis::span(int& first, int& last) const {
    // A mirrored picture runs left from the phase, so the ends are put in order below. With phase
    // 0.25 and size 3, scale 2 covers pixels 0 to 5 from the origin, and scale -2 covers -6 to -1.
    const double from = phase, to = phase + scale * size;
    // The pixels whose centres lie inside, in the frame pixels counted from origin.
    first = origin + static_cast<int>(std::floor(std::min(from, to) + 0.5));
    last = origin + static_cast<int>(std::floor(std::max(from, to) + 0.5));
}

void UprightAxis::tap(int i, int& low, int& high, int& weight) const {
    // 16.16 fixed point, from the pixel's own index only.
    const double u = ((i + 0.5 - phase) * inverse - 0.5) * 65536.0;
    // At scale 2 and phase 0, i = 2 lies at source position 0.75, so s is 49152: tap 0 with weight
    // 96 of 128. For i = 0 the position is -0.25, and the shift rounds down to -1, which the edge
    // case catches.
    const auto s = static_cast<std::int64_t>(std::floor(u + 0.5));
    const std::int64_t t = s >> 16;
    // The last pixel counts as an edge too, since its upper neighbour would lie outside the
    // picture. A picture one pixel wide always ends here.
    if (t < 0 || t >= size - 1) {
        low = high = static_cast<int>(std::clamp<std::int64_t>(t, 0, size - 1));
        weight = 0;
        return;
    }
    low = static_cast<int>(t);
    high = low + 1;
    weight = static_cast<int>((s >> 9) & 127);
}

UprightSampling::UprightSampling(const std::uint32_t* pixels, int stride, const UprightAxis& across,
                                 const UprightAxis& down, int x0, int y0, int x1, int y1)
    : pixels_(pixels), stride_(stride), x0_(x0), y0_(y0), x1_(std::max(x0, x1)), y1_(std::max(y0, y1)) {
    // Neither can be negative, because a reversed box was made empty above.
    const int w = x1_ - x0_, h = y1_ - y0_;
    std::vector<int> low(static_cast<size_t>(w)), weight(static_cast<size_t>(w));
    // Start values that any tap replaces; the span found is [first, last), hence hi + 1.
    int first = across.size, last = 0;
    for (int i = 0; i < w; ++i) {
        int lo, hi;
        across.tap(x0_ + i - across.origin, lo, hi, weight[static_cast<size_t>(i)]);
        low[static_cast<size_t>(i)] = lo;
        first = std::min(first, lo);
        last = std::max(last, hi + 1);
    }
    spanFirst_ = w ? first : 0;
    spanCount_ = w ? last - first : 0;
    columns_.resize(static_cast<size_t>(w));
    // With spanFirst_ 40, tap 42 at weight 96 is stored as 608. The weight stays below 128, so it
    // cannot reach the tap's bits. The upper tap is not stored: it is the next column, except at
    // an edge, where the weight is 0.
    for (int i = 0; i < w; ++i)
        columns_[static_cast<size_t>(i)] = ((low[static_cast<size_t>(i)] - spanFirst_) << 8) | weight[static_cast<size_t>(i)];
    rowLow_.resize(static_cast<size_t>(h));
    rowHigh_.resize(static_cast<size_t>(h));
    rowWeight_.resize(static_cast<size_t>(h));
    // Rows keep both taps, as blendRows takes two row pointers; at an edge both point to the same
    // row.
    for (int j = 0; j < h; ++j) {
        int lo, hi, wt;
        down.tap(y0_ + j - down.origin, lo, hi, wt);
        rowLow_[static_cast<size_t>(j)] = lo;
        rowHigh_[static_cast<size_t>(j)] = hi;
        rowWeight_[static_cast<size_t>(j)] = wt;
    }
}

// Expects y inside the box, which both callers check, since the tables are indexed without a test.
// The row returned holds only until the next call on the same thread.
const std::uint16_t* UprightSampling::blendedRow(int y) const {
    const auto j = static_cast<size_t>(y - y0_);
    std::uint16_t* row = scratch(spanCount_);
    const std::uint32_t* top = pixels_ + static_cast<size_t>(rowLow_[j]) * stride_ + spanFirst_;
    const std::uint32_t* bottom = pixels_ + static_cast<size_t>(rowHigh_[j]) * stride_ + spanFirst_;
    blendRows(top, bottom, rowWeight_[j], spanCount_, row);
    // An edge tap can be the last column of the span, and the entry after it would otherwise hold
    // leftovers of an earlier row.
    std::fill(row + static_cast<size_t>(spanCount_) * 4, row + static_cast<size_t>(spanCount_) * 4 + 4, 0);
    return row;
}

void UprightSampling::sampleRow(int y, std::uint32_t* out) const {
    // Rows outside the box, or a box without columns, leave `out` untouched.
    if (y < y0_ || y >= y1_ || columns_.empty()) return;
    sampleColumns(blendedRow(y), columns_.data(), static_cast<int>(columns_.size()), out);
}

void UprightSampling::sampleRowOver(int y, std::uint32_t* frameRow, std::uint32_t op) const {
    if (y < y0_ || y >= y1_ || columns_.empty()) return;
    sampleColumnsOver(blendedRow(y), columns_.data(), static_cast<int>(columns_.size()), frameRow, op);
}

void blendRowOver(const std::uint32_t* src, int count, std::uint32_t* frameRow, std::uint32_t op) {
    switch (current().load(std::memory_order_relaxed)) {
#if defined(LUMI_ROWS_X86)
    case SamplerPath::Avx2: return rows::blendOverAvx2(src, count, frameRow, op);
    case SamplerPath::Sse2: return rows::blendOverSse2(src, count, frameRow, op);
#endif
#if defined(LUMI_ROWS_NEON)
    case SamplerPath::Neon: return rows::blendOverNeon(src, count, frameRow, op);
#endif
#if defined(LUMI_ROWS_WASM)
    case SamplerPath::Wasm: return rows::blendOverWasm(src, count, frameRow, op);
#endif
    default: return rows::blendOverPortable(src, count, frameRow, op);
    }
}

}  // namespace engine
