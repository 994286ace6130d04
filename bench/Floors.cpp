/*
 * Measures reference times for drawing a frame: a plain copy, a source-over blend of untransformed
 * rectangles, and scaled bilinear blends through pixman. Each measurement prepares its buffers
 * first and hands only the drawing to a shared timer, which returns a median in milliseconds. The
 * blend picks its AVX2 or SSE2 loop by a CPU check that also supplies the reported name, so the
 * two agree.
 */
#include "Floors.h"

#include <immintrin.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

#include <benchmark/benchmark.h>

namespace bench {
namespace {

// One untimed run comes first, to bring code and buffers into the caches. nth_element then places
// just the middle value, index 15 of 31, so a few slow runs don't shift the result. repeats must
// be at least 1.
double medianMs(const std::function<void()>& run, int repeats = 31) {
    std::vector<double> ms;
    run();  // warm
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(ms.begin(), ms.begin() + repeats / 2, ms.end());
    return ms[repeats / 2];
}

// dst = src + dst * (255 - src.alpha) / 255 on 16-bit channels.
inline __m128i over8Sse2(__m128i s, __m128i d) {
    // Copies word 3 of each pixel, its alpha, over all four of its channels; the register holds
    // two pixels.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    // Adding 128 and then taking the high half of a product with 257 is a rounded division by 255.
    // For d = 200 and alpha 128: 200 * 127 + 128 = 25528, times 257, shifted right by 16, is 100.
    // The largest sum, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit lane.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), _mm_set1_epi16(128));
    return _mm_add_epi16(s, _mm_mulhi_epu16(t, _mm_set1_epi16(257)));
}

// Source pixels must be premultiplied, since the blend adds them without multiplying by alpha.
// Nothing is clipped here: the caller keeps the rectangle inside the frame, and stride counts
// pixels, not bytes.
void blendSse2(std::uint32_t* dst, int stride, const Blit& b) {
    const __m128i zero = _mm_setzero_si128();
    for (int y = 0; y < b.h; ++y) {
        std::uint32_t* d = dst + static_cast<size_t>(b.y + y) * stride + b.x;
        const std::uint32_t* s = b.pixels + static_cast<size_t>(y) * b.w;
        for (int x = 0; x + 4 <= b.w; x += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i lo = over8Sse2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
            const __m128i hi = over8Sse2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
        }
    }
}

// The target attribute lets this compile without AVX2 enabled for the whole file. It may run only
// after hasAvx2() has returned true.
__attribute__((target("avx2"))) inline __m256i over16Avx2(__m256i s, __m256i d) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    const __m256i t =
        _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), _mm256_set1_epi16(128));
    return _mm256_add_epi16(s, _mm256_mulhi_epu16(t, _mm256_set1_epi16(257)));
}

__attribute__((target("avx2"))) void blendAvx2(std::uint32_t* dst, int stride, const Blit& b) {
    const __m256i zero = _mm256_setzero_si256();
    for (int y = 0; y < b.h; ++y) {
        std::uint32_t* d = dst + static_cast<size_t>(b.y + y) * stride + b.x;
        const std::uint32_t* s = b.pixels + static_cast<size_t>(y) * b.w;
        int x = 0;
        for (; x + 8 <= b.w; x += 8) {
            const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
            // Opaque runs are a copy, as any good blend does.
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_srli_epi32(sv, 24), _mm256_set1_epi32(255))) == -1) {
                // The test shifts alpha into the low byte and leaves zeros above it, so the mask
                // is -1 only if all eight alphas are 255. Blending would give the same pixels, as
                // the destination's weight is then 0.
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sv);
                continue;
            }
            // Unpacking and packing both work within 128-bit lanes, so the pixels come back in
            // their original order without a permute.
            const __m256i lo = over16Avx2(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero));
            const __m256i hi = over16Avx2(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_packus_epi16(lo, hi));
        }
    }
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

}  // namespace

const char* blendFloorKind() { return hasAvx2() ? "avx2" : "sse2"; }

double memcpyFloorMs(int width, int height) {
    std::vector<std::uint32_t> a(static_cast<size_t>(width) * height, 0xff102030u), b(a.size());
    return medianMs([&] {
        // The two calls after the copy keep the compiler from dropping it as unused.
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    });
}

double blendFloorMs(int width, int height, const std::vector<Blit>& blits) {
    // The frame is not refilled between runs. That doesn't change the work, because the opaque
    // shortcut looks at source pixels alone.
    std::vector<std::uint32_t> frame(static_cast<size_t>(width) * height, 0xfffff4e0u);
    const bool avx2 = hasAvx2();
    return medianMs([&] {
        for (const Blit& b : blits) avx2 ? blendAvx2(frame.data(), width, b) : blendSse2(frame.data(), width, b);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    });
}

double bilinearFloorMs(int width, int height, const std::vector<Samples>& sprites) {
    std::vector<std::uint32_t> frame(static_cast<size_t>(width) * height, 0xfffff4e0u);
    // pixman draws straight into the vector's memory and does not own it, so frame must stay alive
    // and unresized until the image is released.
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, frame.data(), width * 4);
    std::vector<pixman_image_t*> sources;
    std::vector<int> sides;
    for (const Samples& s : sprites) {
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.side, s.side,
                                                       const_cast<std::uint32_t*>(s.pixels), s.side * 4);
        // An upright square of the covered pixel count, the picture stretched over it.
        const int out = std::clamp(static_cast<int>(std::lround(std::sqrt(static_cast<double>(s.covered)))), 1,
                                   std::min(width, height));
        pixman_transform_t t;
        // The transform maps frame pixels back to picture pixels, hence side / out and not its
        // inverse. A 128-pixel picture covering 10404 pixels gets a square of 102, and each step
        // right moves about 1.25 source pixels.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(s.side / static_cast<double>(out)),
                                    pixman_double_to_fixed(s.side / static_cast<double>(out)));
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Samples past the border repeat the edge pixel; without this they would read as
        // transparent.
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        sources.push_back(src);
        sides.push_back(out);
    }
    const double ms = medianMs([&] {
        // Spreads the squares over the frame while keeping each inside it. With a 960 x 640 frame
        // and side 128, square 120 lands at 840 % 832 = 8 and 1560 % 512 = 24. The max avoids a
        // modulo by zero when a square is as wide or high as the frame.
        for (size_t i = 0; i < sources.size(); ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, sources[i], nullptr, target, 0, 0, 0, 0,
                                     static_cast<int>(i * 7 % std::max(1, width - sides[i])),
                                     static_cast<int>(i * 13 % std::max(1, height - sides[i])), sides[i], sides[i]);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    });
    for (auto* s : sources) pixman_image_unref(s);
    pixman_image_unref(target);
    return ms;
}

}  // namespace bench
