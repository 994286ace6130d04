#pragma once
// Depends on: none.
//
// The row loops of the upright sampler and of the blend of ready pictures, one set a processor
// path: plain C++ (the reference), SSE2, AVX2, NEON and WebAssembly SIMD. Every path does the
// same integer arithmetic, so a frame comes out the same to the bit on any processor:
//
// - rows: two source rows are blended with a 7-bit weight w, channel by channel, into 16-bit
//   channels: v = top (128 - w) + bottom w (0-32640);
// - columns: each frame pixel takes two neighbouring blended columns l, r with a 7-bit weight
//   w: sample = (l (128 - w) + r w + 8192) >> 14 (0-255);
// - over: the sample is faded by the opacity op (0-256; c op >> 8 when op < 256), then put over
//   the frame pixel d: min(255, c + mul255(d, 255 - alpha)), mul255(x, y) = (t + (t >> 8)) >> 8
//   with t = x y + 128;
// - a ready picture blended over the frame does the same fade and over with its own pixels.
//
// Channels are the bytes of a pixel in memory order. A column entry is (tap << 8) | weight:
// the blended column `tap` and the one after it (a row of blended columns has one more, padded,
// column at its end, so that the pair is always readable; a weight of 0 takes `tap` alone).
//
// Only <stdint.h> and the processor's intrinsics are used, so that the file also compiles for
// a freestanding WebAssembly check of its own.

#include <stdint.h>

// The vector path of this build, besides the plain one. A browser build has WebAssembly SIMD
// (emscripten also defines __SSE2__ there, for its emulation of the SSE intrinsics: its own
// loops serve, and AVX2 is not there).
#if defined(__wasm_simd128__)
#define LUMI_ROWS_WASM 1
#include <wasm_simd128.h>
#elif defined(__SSE2__)
#define LUMI_ROWS_X86 1
#include <emmintrin.h>
#include <immintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#define LUMI_ROWS_NEON 1
#include <arm_neon.h>
#endif

namespace engine::rows {

// ---------------------------------------------------------------- plain C++ (the reference)

inline uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t fadeOver(uint32_t src, uint32_t dst, uint32_t op) {
    if (op < 256) {
        uint32_t faded = 0;
        for (int shift = 0; shift < 32; shift += 8) faded |= ((((src >> shift) & 0xffu) * op) >> 8) << shift;
        src = faded;
    }
    const uint32_t inv = 255 - (src >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = ((src >> shift) & 0xffu) + mul255((dst >> shift) & 0xffu, inv);
        out |= (c > 255 ? 255u : c) << shift;
    }
    return out;
}

inline void blendRowsPortable(const uint32_t* top, const uint32_t* bottom, int weight, int count, uint16_t* out) {
    const uint32_t wt = 128 - static_cast<uint32_t>(weight), wb = static_cast<uint32_t>(weight);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k)
            out[4 * i + k] = static_cast<uint16_t>(((top[i] >> (8 * k)) & 0xffu) * wt + ((bottom[i] >> (8 * k)) & 0xffu) * wb);
}

inline uint32_t sampleOnePortable(const uint16_t* rows, int32_t entry) {
    const uint16_t* l = rows + 4 * (entry >> 8);
    const uint32_t w = static_cast<uint32_t>(entry & 0xff);
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= ((l[k] * (128 - w) + l[4 + k] * w + 8192) >> 14) << (8 * k);
    return out;
}

inline void sampleRowPortable(const uint16_t* rows, const int32_t* columns, int count, uint32_t* out) {
    for (int i = 0; i < count; ++i) out[i] = sampleOnePortable(rows, columns[i]);
}

inline void sampleRowOverPortable(const uint16_t* rows, const int32_t* columns, int count, uint32_t* frame,
                                  uint32_t op) {
    for (int i = 0; i < count; ++i) frame[i] = fadeOver(sampleOnePortable(rows, columns[i]), frame[i], op);
}

inline void blendOverPortable(const uint32_t* src, int count, uint32_t* frame, uint32_t op) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i];
        if (s == 0) continue;  // a transparent pixel leaves the frame as it is
        frame[i] = (op == 256 && s >= 0xff000000u) ? s : fadeOver(s, frame[i], op);
    }
}

// ---------------------------------------------------------------- SSE2 and AVX2
#if defined(LUMI_ROWS_X86)

// Two pixels in 16-bit lanes, faded by op, over two frame pixels in 16-bit lanes.
inline __m128i fadeOverSse2(__m128i s, __m128i d, uint32_t op) {
    if (op < 256) s = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_set1_epi16(static_cast<short>(op))), 8);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)), _mm_set1_epi16(128));
    return _mm_add_epi16(s, _mm_mulhi_epu16(t, _mm_set1_epi16(257)));
}

inline void blendRowsSse2(const uint32_t* top, const uint32_t* bottom, int weight, int count, uint16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wt = _mm_set1_epi16(static_cast<short>(128 - weight)), wb = _mm_set1_epi16(static_cast<short>(weight));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wt),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wt),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 8), hi);
    }
    blendRowsPortable(top + i, bottom + i, weight, count - i, out + 4 * i);
}

// One sample as four 32-bit channels.
inline __m128i sampleOneSse2(const uint16_t* rows, int32_t entry) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + 4 * (entry >> 8)));
    const int w = entry & 0xff;
    const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));  // l0 r0 l1 r1 ...
    const __m128i m = _mm_madd_epi16(pairs, _mm_set1_epi32((w << 16) | (128 - w)));
    return _mm_srli_epi32(_mm_add_epi32(m, _mm_set1_epi32(8192)), 14);
}

// Two samples in 16-bit lanes.
inline __m128i sampleTwoSse2(const uint16_t* rows, const int32_t* columns) {
    return _mm_packs_epi32(sampleOneSse2(rows, columns[0]), sampleOneSse2(rows, columns[1]));
}

inline void sampleRowSse2(const uint16_t* rows, const int32_t* columns, int count, uint32_t* out) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i lo = sampleTwoSse2(rows, columns + i), hi = sampleTwoSse2(rows, columns + i + 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    sampleRowPortable(rows, columns + i, count - i, out + i);
}

inline void sampleRowOverSse2(const uint16_t* rows, const int32_t* columns, int count, uint32_t* frame, uint32_t op) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(frame + i);
        const __m128i d = _mm_loadu_si128(p);
        const __m128i lo = fadeOverSse2(sampleTwoSse2(rows, columns + i), _mm_unpacklo_epi8(d, zero), op);
        const __m128i hi = fadeOverSse2(sampleTwoSse2(rows, columns + i + 2), _mm_unpackhi_epi8(d, zero), op);
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
    sampleRowOverPortable(rows, columns + i, count - i, frame + i, op);
}

inline void blendOverSse2(const uint32_t* src, int count, uint32_t* frame, uint32_t op) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) continue;
        __m128i* p = reinterpret_cast<__m128i*>(frame + i);
        if (op == 256 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, full), full)) == 0xffff) {
            _mm_storeu_si128(p, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(p);
        const __m128i lo = fadeOverSse2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), op);
        const __m128i hi = fadeOverSse2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), op);
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
    blendOverPortable(src + i, count - i, frame + i, op);
}

__attribute__((target("avx2"))) inline __m256i fadeOverAvx2(__m256i s, __m256i d, uint32_t op) {
    if (op < 256) s = _mm256_srli_epi16(_mm256_mullo_epi16(s, _mm256_set1_epi16(static_cast<short>(op))), 8);
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)),
                                       _mm256_set1_epi16(128));
    return _mm256_add_epi16(s, _mm256_mulhi_epu16(t, _mm256_set1_epi16(257)));
}

__attribute__((target("avx2"))) inline void blendRowsAvx2(const uint32_t* top, const uint32_t* bottom, int weight,
                                                           int count, uint16_t* out) {
    const __m256i wt = _mm256_set1_epi16(static_cast<short>(128 - weight)), wb = _mm256_set1_epi16(static_cast<short>(weight));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i),
                            _mm256_add_epi16(_mm256_mullo_epi16(a, wt), _mm256_mullo_epi16(b, wb)));
    }
    blendRowsPortable(top + i, bottom + i, weight, count - i, out + 4 * i);
}

__attribute__((target("avx2"))) inline void blendOverAvx2(const uint32_t* src, int count, uint32_t* frame, uint32_t op) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(s, s)) continue;
        __m256i* p = reinterpret_cast<__m256i*>(frame + i);
        if (op == 256 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, full), full)) == -1) {
            _mm256_storeu_si256(p, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(p);
        const __m256i lo = fadeOverAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), op);
        const __m256i hi = fadeOverAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), op);
        _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
    }
    blendOverSse2(src + i, count - i, frame + i, op);
}

#endif

// ---------------------------------------------------------------- NEON
#if defined(LUMI_ROWS_NEON)

// Two pixels in 16-bit lanes, faded by op, over two frame pixels in 16-bit lanes.
inline uint8x8_t fadeOverNeon(uint16x8_t s, uint16x8_t d, uint32_t op) {
    if (op < 256) s = vshrq_n_u16(vmulq_n_u16(s, static_cast<uint16_t>(op)), 8);
    const uint16x8_t alpha = vcombine_u16(vdup_lane_u16(vget_low_u16(s), 3), vdup_lane_u16(vget_high_u16(s), 3));
    const uint16x8_t t = vmlaq_u16(vdupq_n_u16(128), d, vsubq_u16(vdupq_n_u16(255), alpha));
    return vqmovn_u16(vaddq_u16(s, vshrq_n_u16(vsraq_n_u16(t, t, 8), 8)));
}

inline void blendRowsNeon(const uint32_t* top, const uint32_t* bottom, int weight, int count, uint16_t* out) {
    const uint8x8_t wt = vdup_n_u8(static_cast<uint8_t>(128 - weight)), wb = vdup_n_u8(static_cast<uint8_t>(weight));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint8x16_t a = vld1q_u8(reinterpret_cast<const uint8_t*>(top + i));
        const uint8x16_t b = vld1q_u8(reinterpret_cast<const uint8_t*>(bottom + i));
        vst1q_u16(out + 4 * i, vmlal_u8(vmull_u8(vget_low_u8(a), wt), vget_low_u8(b), wb));
        vst1q_u16(out + 4 * i + 8, vmlal_u8(vmull_u8(vget_high_u8(a), wt), vget_high_u8(b), wb));
    }
    blendRowsPortable(top + i, bottom + i, weight, count - i, out + 4 * i);
}

inline uint16x4_t sampleOneNeon(const uint16_t* rows, int32_t entry) {
    const uint16x8_t v = vld1q_u16(rows + 4 * (entry >> 8));
    const uint16_t w = static_cast<uint16_t>(entry & 0xff);
    uint32x4_t m = vmull_n_u16(vget_low_u16(v), static_cast<uint16_t>(128 - w));
    m = vmlal_n_u16(m, vget_high_u16(v), w);
    return vshrn_n_u32(vaddq_u32(m, vdupq_n_u32(8192)), 14);
}

inline uint16x8_t sampleTwoNeon(const uint16_t* rows, const int32_t* columns) {
    return vcombine_u16(sampleOneNeon(rows, columns[0]), sampleOneNeon(rows, columns[1]));
}

inline void sampleRowNeon(const uint16_t* rows, const int32_t* columns, int count, uint32_t* out) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint8x16_t v = vcombine_u8(vmovn_u16(sampleTwoNeon(rows, columns + i)), vmovn_u16(sampleTwoNeon(rows, columns + i + 2)));
        vst1q_u8(reinterpret_cast<uint8_t*>(out + i), v);
    }
    sampleRowPortable(rows, columns + i, count - i, out + i);
}

inline void sampleRowOverNeon(const uint16_t* rows, const int32_t* columns, int count, uint32_t* frame, uint32_t op) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint8_t* p = reinterpret_cast<uint8_t*>(frame + i);
        const uint8x16_t d = vld1q_u8(p);
        vst1q_u8(p, vcombine_u8(fadeOverNeon(sampleTwoNeon(rows, columns + i), vmovl_u8(vget_low_u8(d)), op),
                                fadeOverNeon(sampleTwoNeon(rows, columns + i + 2), vmovl_u8(vget_high_u8(d)), op)));
    }
    sampleRowOverPortable(rows, columns + i, count - i, frame + i, op);
}

inline void blendOverNeon(const uint32_t* src, int count, uint32_t* frame, uint32_t op) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint32x4_t s = vld1q_u32(src + i);
        if (vmaxvq_u32(s) == 0) continue;
        uint8_t* p = reinterpret_cast<uint8_t*>(frame + i);
        if (op == 256 && vminvq_u32(s) >= 0xff000000u) {
            vst1q_u32(frame + i, s);
            continue;
        }
        const uint8x16_t sb = vreinterpretq_u8_u32(s), d = vld1q_u8(p);
        vst1q_u8(p, vcombine_u8(fadeOverNeon(vmovl_u8(vget_low_u8(sb)), vmovl_u8(vget_low_u8(d)), op),
                                fadeOverNeon(vmovl_u8(vget_high_u8(sb)), vmovl_u8(vget_high_u8(d)), op)));
    }
    blendOverPortable(src + i, count - i, frame + i, op);
}

#endif

// ---------------------------------------------------------------- WebAssembly SIMD
#if defined(LUMI_ROWS_WASM)

// Two pixels in 16-bit lanes, faded by op, over two frame pixels in 16-bit lanes.
inline v128_t fadeOverWasm(v128_t s, v128_t d, uint32_t op) {
    if (op < 256) s = wasm_u16x8_shr(wasm_i16x8_mul(s, wasm_i16x8_splat(static_cast<int16_t>(op))), 8);
    const v128_t alpha = wasm_i16x8_shuffle(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    const v128_t t = wasm_i16x8_add(wasm_i16x8_mul(d, wasm_i16x8_sub(wasm_i16x8_splat(255), alpha)), wasm_i16x8_splat(128));
    return wasm_i16x8_add(s, wasm_u16x8_shr(wasm_i16x8_add(t, wasm_u16x8_shr(t, 8)), 8));
}

inline void blendRowsWasm(const uint32_t* top, const uint32_t* bottom, int weight, int count, uint16_t* out) {
    const v128_t wt = wasm_i16x8_splat(static_cast<int16_t>(128 - weight)), wb = wasm_i16x8_splat(static_cast<int16_t>(weight));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const v128_t a = wasm_v128_load(top + i), b = wasm_v128_load(bottom + i);
        wasm_v128_store(out + 4 * i, wasm_i16x8_add(wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(a), wt),
                                                    wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(b), wb)));
        wasm_v128_store(out + 4 * i + 8, wasm_i16x8_add(wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(a), wt),
                                                        wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(b), wb)));
    }
    blendRowsPortable(top + i, bottom + i, weight, count - i, out + 4 * i);
}

inline v128_t sampleOneWasm(const uint16_t* rows, int32_t entry) {
    const v128_t v = wasm_v128_load(rows + 4 * (entry >> 8));
    const int32_t w = entry & 0xff;
    const v128_t pairs = wasm_i16x8_shuffle(v, v, 0, 4, 1, 5, 2, 6, 3, 7);
    const v128_t m = wasm_i32x4_dot_i16x8(pairs, wasm_i32x4_splat((w << 16) | (128 - w)));
    return wasm_u32x4_shr(wasm_i32x4_add(m, wasm_i32x4_splat(8192)), 14);
}

inline v128_t sampleTwoWasm(const uint16_t* rows, const int32_t* columns) {
    return wasm_i16x8_narrow_i32x4(sampleOneWasm(rows, columns[0]), sampleOneWasm(rows, columns[1]));
}

inline void sampleRowWasm(const uint16_t* rows, const int32_t* columns, int count, uint32_t* out) {
    int i = 0;
    for (; i + 4 <= count; i += 4)
        wasm_v128_store(out + i, wasm_u8x16_narrow_i16x8(sampleTwoWasm(rows, columns + i), sampleTwoWasm(rows, columns + i + 2)));
    sampleRowPortable(rows, columns + i, count - i, out + i);
}

inline void sampleRowOverWasm(const uint16_t* rows, const int32_t* columns, int count, uint32_t* frame, uint32_t op) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const v128_t d = wasm_v128_load(frame + i);
        const v128_t lo = fadeOverWasm(sampleTwoWasm(rows, columns + i), wasm_u16x8_extend_low_u8x16(d), op);
        const v128_t hi = fadeOverWasm(sampleTwoWasm(rows, columns + i + 2), wasm_u16x8_extend_high_u8x16(d), op);
        wasm_v128_store(frame + i, wasm_u8x16_narrow_i16x8(lo, hi));
    }
    sampleRowOverPortable(rows, columns + i, count - i, frame + i, op);
}

inline void blendOverWasm(const uint32_t* src, int count, uint32_t* frame, uint32_t op) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const v128_t s = wasm_v128_load(src + i);
        if (!wasm_v128_any_true(s)) continue;
        if (op == 256 && wasm_i32x4_all_true(wasm_u32x4_ge(s, wasm_u32x4_splat(0xff000000u)))) {
            wasm_v128_store(frame + i, s);
            continue;
        }
        const v128_t d = wasm_v128_load(frame + i);
        const v128_t lo = fadeOverWasm(wasm_u16x8_extend_low_u8x16(s), wasm_u16x8_extend_low_u8x16(d), op);
        const v128_t hi = fadeOverWasm(wasm_u16x8_extend_high_u8x16(s), wasm_u16x8_extend_high_u8x16(d), op);
        wasm_v128_store(frame + i, wasm_u8x16_narrow_i16x8(lo, hi));
    }
    blendOverPortable(src + i, count - i, frame + i, op);
}

#endif

}  // namespace engine::rows
