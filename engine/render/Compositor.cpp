#include "engine/render/Compositor.h"

#include <pixman.h>
#include <png.h>

#if defined(__SSE2__) && !defined(LUMI_PORTABLE_SAMPLER)
#include <emmintrin.h>
#include <tmmintrin.h>
// On wasm (emscripten, -msimd128 -mssse3) the SSE intrinsics are wasm SIMD: SSSE3 is there
// whenever the module loads, and functions take no target attribute.
#if defined(__wasm_simd128__)
#define LUMI_TARGET_SSSE3
#else
#define LUMI_TARGET_SSSE3 __attribute__((target("ssse3")))
#endif
#elif defined(__ARM_NEON) && defined(__aarch64__) && !defined(LUMI_PORTABLE_SAMPLER)
#include <arm_neon.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/UprightSampler.h"
#include "engine/render/WorkerPool.h"

namespace engine {
namespace {

// How many tinted copies of one picture are kept; pictures are tinted with very few colours.
constexpr size_t kTintsKept = 4;

struct ImageRef {
    pixman_image_t* image = nullptr;
    ImageRef() = default;
    explicit ImageRef(pixman_image_t* i) : image(i) {}
    ImageRef(const ImageRef&) = delete;
    ImageRef& operator=(const ImageRef&) = delete;
    ImageRef(ImageRef&& o) noexcept : image(std::exchange(o.image, nullptr)) {}
    ImageRef& operator=(ImageRef&& o) noexcept {
        std::swap(image, o.image);
        return *this;
    }
    ~ImageRef() {
        if (image) pixman_image_unref(image);
    }
};

// What the compositor keeps in Texture::backendData: a few tinted copies of the picture and
// what it has found out about its pixels. It is made and changed only while a frame is planned,
// under the planning lock; the bands that draw the frame only read it.
struct TextureImages {
    const std::uint32_t* source = nullptr;  // the pixels this was made for
    // A copy of the picture, tinted (or not: white), inside a one-pixel transparent border so
    // that samples at the edges need no bounds checks.
    struct Copy {
        Color3B color;
        int stride = 0;  // pixels a row: the width plus the border
        std::vector<std::uint32_t> pixels;
        const std::uint32_t* origin() const { return pixels.data() + stride + 1; }
    };
    // Most recently used first; shared, so that a frame keeps the copies it draws from alive
    // even if a later quad of the same frame pushes one out.
    std::vector<std::shared_ptr<const Copy>> copies;
    std::optional<bool> opaque;                  // every pixel has full alpha
    std::optional<std::optional<std::uint32_t>> single;  // the one colour of every pixel, if so
};

// Guards every TextureImages: compositors on different threads may draw the same pictures.
std::mutex& planningLock() {
    static std::mutex lock;
    return lock;
}

pixman_image_t* wrap(const std::uint32_t* pixels, int width, int height, int stride) {
    // pixman only reads from a source image; the cast does not lead to writes.
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                     const_cast<std::uint32_t*>(pixels), stride * 4);
    if (image) pixman_image_set_repeat(image, PIXMAN_REPEAT_NONE);
    return image;
}

TextureImages& imagesOf(const Texture& texture) {
    auto images = std::static_pointer_cast<TextureImages>(texture.backendData);
    if (!images || images->source != texture.pixels()) {
        images = std::make_shared<TextureImages>();
        images->source = texture.pixels();
        texture.backendData = images;
    }
    return *images;
}

bool isOpaque(const Texture& texture, TextureImages& images) {
    if (!images.opaque) {
        const std::uint32_t* p = texture.pixels();
        const size_t n = static_cast<size_t>(texture.pixelWidth()) * texture.pixelHeight();
        images.opaque = std::all_of(p, p + n, [](std::uint32_t v) { return v >= 0xff000000u; });
    }
    return *images.opaque;
}

// The colour of every pixel of the picture, when they are all the same.
std::optional<std::uint32_t> singleColour(const Texture& texture, TextureImages& images) {
    if (!images.single) {
        const std::uint32_t* p = texture.pixels();
        const size_t n = static_cast<size_t>(texture.pixelWidth()) * texture.pixelHeight();
        const bool one = n > 0 && std::all_of(p, p + n, [first = p[0]](std::uint32_t v) { return v == first; });
        images.single = one ? std::optional<std::uint32_t>(p[0]) : std::nullopt;
    }
    return *images.single;
}

inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// A premultiplied pixel with each colour channel multiplied by `color` (alpha unchanged).
inline std::uint32_t tint(std::uint32_t p, Color3B color) {
    return (p & 0xff000000u) | (mul255((p >> 16) & 0xff, color.r) << 16) | (mul255((p >> 8) & 0xff, color.g) << 8) |
           mul255(p & 0xff, color.b);
}

// The bordered copy of `texture` tinted with `color`, made on first use.
std::shared_ptr<const TextureImages::Copy> copyOf(const Texture& texture, TextureImages& images, Color3B color) {
    auto& list = images.copies;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->color == color) {
            if (i != 0) std::rotate(list.begin(), list.begin() + i, list.begin() + i + 1);
            return list.front();
        }
    }
    auto c = std::make_shared<TextureImages::Copy>();
    c->color = color;
    const int w = texture.pixelWidth(), h = texture.pixelHeight();
    c->stride = w + 2;
    c->pixels.assign(static_cast<size_t>(c->stride) * (h + 2), 0u);
    const std::uint32_t* src = texture.pixels();
    const bool white = color == Color3B{};
    for (int y = 0; y < h; ++y) {
        std::uint32_t* out = c->pixels.data() + static_cast<size_t>(y + 1) * c->stride + 1;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = src[static_cast<size_t>(y) * w + x];
            out[x] = white ? p : tint(p, color);
        }
    }
    if (list.size() >= kTintsKept) list.pop_back();
    list.insert(list.begin(), std::move(c));
    return list.front();
}

// A 2x3 affine map in doubles: x' = a x + c y + tx, y' = b x + d y + ty.
struct Map {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Map then(const Map& o) const {  // o applied after this
        return {o.a * a + o.c * b,       o.b * a + o.d * b,       o.a * c + o.c * d,
                o.b * c + o.d * d,       o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
    }
    double det() const { return a * d - b * c; }
    Map inverse() const {
        const double inv = 1.0 / det();
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
};

bool near(double v, double target, double eps = 1e-4) { return std::abs(v - target) < eps; }
bool nearInteger(double v) { return near(v, std::round(v), 1e-3); }

// Each destination pixel centre lands on a source pixel centre: a whole-pixel move, maybe
// mirrored or turned by a quarter.
bool isPixelAligned(const Map& m) {
    const bool straight = near(std::abs(m.a), 1) && near(std::abs(m.d), 1) && near(m.b, 0) && near(m.c, 0);
    const bool quarter = near(std::abs(m.b), 1) && near(std::abs(m.c), 1) && near(m.a, 0) && near(m.d, 0);
    return (straight || quarter) && nearInteger(m.tx) && nearInteger(m.ty);
}

bool isUnitTranslation(const Map& m) {
    return near(m.a, 1) && near(m.d, 1) && near(m.b, 0) && near(m.c, 0) && nearInteger(m.tx) &&
           nearInteger(m.ty);
}

pixman_color_t premultipliedColor(Color3B c, float opacity) {
    const double a = std::clamp(static_cast<double>(opacity), 0.0, 1.0);
    auto ch = [a](unsigned char v) { return static_cast<std::uint16_t>(std::lround(v * 257.0 * a)); };
    return {ch(c.r), ch(c.g), ch(c.b), static_cast<std::uint16_t>(std::lround(65535.0 * a))};
}

struct Box {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The pixels touched by the transformed rectangle (0,0)-(w,h) grown by `margin` all round,
// clipped to the frame.
Box boundsOf(const Map& m, double w, double h, int frameW, int frameH, double margin = 0) {
    double xs[4], ys[4];
    m.apply(-margin, -margin, xs[0], ys[0]);
    m.apply(w + margin, -margin, xs[1], ys[1]);
    m.apply(-margin, h + margin, xs[2], ys[2]);
    m.apply(w + margin, h + margin, xs[3], ys[3]);
    const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    // A hair inwards, so that an edge lying on a pixel boundary does not take in the next pixel.
    Box b{static_cast<int>(std::floor(minX + 1e-3)), static_cast<int>(std::floor(minY + 1e-3)),
          static_cast<int>(std::ceil(maxX - 1e-3)), static_cast<int>(std::ceil(maxY - 1e-3))};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, frameW);
    b.y1 = std::min(b.y1, frameH);
    return b;
}

// The pixels whose centres lie in the transformed rectangle (0,0)-(w,h) when it stays upright,
// clipped to the frame.
Box roundedBoundsOf(const Map& m, double w, double h, int frameW, int frameH) {
    double x0, y0, x1, y1;
    m.apply(0, 0, x0, y0);
    m.apply(w, h, x1, y1);
    return {std::max(0, static_cast<int>(std::lround(std::min(x0, x1)))),
            std::max(0, static_cast<int>(std::lround(std::min(y0, y1)))),
            std::min(frameW, static_cast<int>(std::lround(std::max(x0, x1)))),
            std::min(frameH, static_cast<int>(std::lround(std::max(y0, y1))))};
}

pixman_transform_t toPixman(const Map& m) {
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(m.a);
    t.matrix[0][1] = pixman_double_to_fixed(m.c);
    t.matrix[0][2] = pixman_double_to_fixed(m.tx);
    t.matrix[1][0] = pixman_double_to_fixed(m.b);
    t.matrix[1][1] = pixman_double_to_fixed(m.d);
    t.matrix[1][2] = pixman_double_to_fixed(m.ty);
    return t;
}


// ---------------------------------------------------------------- turned pictures
//
// pixman samples a turned picture through its general affine fetcher over the whole bounding
// box, several times slower than its blending loops. Turned sprites are common enough (the
// game's pictures swing and spin) to get a loop of their own: each row of the box is cut to the
// span the picture actually covers, the inside of the span is sampled bilinearly four pixels at
// a time with the processor's vector unit, and only the one or two pixels at each end, whose taps fall partly outside
// the picture, take the careful path.

constexpr int kFix = 16;  // source coordinates in 16.16 fixed point
constexpr std::int64_t kOne = std::int64_t{1} << kFix;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

// The steps k in [0, n) with lo <= s0 + k * ds <= hi, as [first, last).
std::pair<std::int64_t, std::int64_t> stepsWithin(std::int64_t s0, std::int64_t ds, std::int64_t lo,
                                                  std::int64_t hi, std::int64_t n) {
    std::int64_t first = 0, last = n;
    if (ds == 0) {
        if (s0 < lo || s0 > hi) last = 0;
    } else if (ds > 0) {
        first = ceilDiv(lo - s0, ds);
        last = floorDiv(hi - s0, ds) + 1;
    } else {
        first = ceilDiv(hi - s0, ds);
        last = floorDiv(lo - s0, ds) + 1;
    }
    first = std::clamp<std::int64_t>(first, 0, n);
    last = std::clamp<std::int64_t>(last, first, n);
    return {first, last};
}

struct SourceView {
    const std::uint32_t* pixels;
    int width, height, stride;  // stride in pixels
    bool bordered;              // a transparent pixel all round may be read
    std::uint32_t tap(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0u : pixels[static_cast<size_t>(y) * stride + x];
    }
};

// Which loop samples the inside of a span is chosen when the engine is built: SSSE3 (with a
// plain C++ fallback for the rare x86 processor without it), NEON on aarch64, plain C++ elsewhere
// or when LUMI_PORTABLE_SAMPLER is defined. Every path does the same integer arithmetic, so a
// frame comes out the same to the bit on any processor:
// - inside, four at a time: column weights of 6 bits, top = a (64 - wx) + b wx per row, then
//   v = top + ((bottom - top) wy + 64) >> 7 with a 7-bit row weight, sample = (v + 32) >> 6;
// - inside, one at a time, and careful samples: 7-bit weights on both axes, rows first, then
//   (left (128 - wx) + right wx + 8192) >> 14;
// - then the sample is faded (c op >> 8 when op < 256) and put over the frame pixel:
//   min(255, c + d (255 - alpha) / 255), the division rounded as mul255 does.
#if defined(__SSE2__) && !defined(LUMI_PORTABLE_SAMPLER)
#define LUMI_SAMPLER_SSE 1
#elif defined(__ARM_NEON) && defined(__aarch64__) && !defined(LUMI_PORTABLE_SAMPLER)
#define LUMI_SAMPLER_NEON 1
#endif

inline int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xffu); }

// One bilinear sample of the taps tl, tr (top row) and bl, br with 7-bit weights.
inline std::uint32_t bilinear7(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, int wx,
                               int wy) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int left = channel(tl, shift) * (128 - wy) + channel(bl, shift) * wy;
        const int right = channel(tr, shift) * (128 - wy) + channel(br, shift) * wy;
        out |= static_cast<std::uint32_t>(std::min(255, (left * (128 - wx) + right * wx + 8192) >> 14)) << shift;
    }
    return out;
}

// A sample faded by opacity (0-256) and put over a frame pixel, channel by channel.
inline std::uint32_t fadeOver(std::uint32_t src, std::uint32_t dst, std::uint32_t op) {
    if (op < 256) {
        std::uint32_t faded = 0;
        for (int shift = 0; shift < 32; shift += 8) faded |= ((((src >> shift) & 0xffu) * op) >> 8) << shift;
        src = faded;
    }
    const std::uint32_t inv = 255 - (src >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min<std::uint32_t>(255, ((src >> shift) & 0xffu) + mul255((dst >> shift) & 0xffu, inv)) << shift;
    return out;
}

// The top-left taps of four samples.
struct Taps4 {
    const std::uint32_t* p[4];
    // Written out: a loop here is compiled as one, and its exit mispredicts every time.
    Taps4(const SourceView& src, std::int32_t s, std::int32_t t, std::int32_t ds, std::int32_t dt)
        : p{at(src, s, t), at(src, s + ds, t + dt), at(src, s + 2 * ds, t + 2 * dt), at(src, s + 3 * ds, t + 3 * dt)} {}
    static const std::uint32_t* at(const SourceView& src, std::int32_t s, std::int32_t t) {
        return src.pixels + (t >> kFix) * src.stride + (s >> kFix);
    }
};

// `count` (a multiple of 4) samples along a row, every tap readable, blended over `row`: the
// four-at-a-time arithmetic in plain C++.
void blendFoursPortable(std::uint32_t* row, int count, std::int32_t s, std::int32_t t, std::int32_t ds,
                        std::int32_t dt, const SourceView& src, std::uint32_t op) {
    const int stride = src.stride;
    for (int k = 0; k < count; ++k, s += ds, t += dt) {
        const std::uint32_t* p = Taps4::at(src, s, t);
        const int wx = (s >> (kFix - 6)) & 63, wy = (t >> (kFix - 7)) & 127;
        std::uint32_t sample = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int top = channel(p[0], shift) * (64 - wx) + channel(p[1], shift) * wx;
            const int bottom = channel(p[stride], shift) * (64 - wx) + channel(p[stride + 1], shift) * wx;
            const int v = top + (((bottom - top) * wy + 64) >> 7);
            sample |= static_cast<std::uint32_t>((v + 32) >> 6) << shift;
        }
        row[k] = fadeOver(sample, row[k], op);
    }
}

#if defined(LUMI_SAMPLER_SSE)
// Bilinear blend of a top and a bottom pair of pixels with 7-bit weights: four 32-bit channels
// (0-255). Rows first (16-bit lanes: 255 * 128 fits), then columns as pairs in 32-bit lanes.
// Both row weights are given broadcast over 16-bit lanes.
inline __m128i blend4(const void* topPair, const void* bottomPair, __m128i wTop, __m128i wBottom, __m128i wCols) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(static_cast<const __m128i*>(topPair)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(static_cast<const __m128i*>(bottomPair)), zero);
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, wTop), _mm_mullo_epi16(bottom, wBottom));
    const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
    return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, wCols), _mm_set1_epi32(8192)), 14);
}

// Two premultiplied pixels in 16-bit lanes over two destination pixels in 16-bit lanes.
inline __m128i over2(__m128i s, __m128i d) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)), _mm_set1_epi16(128));
    return _mm_add_epi16(s, _mm_mulhi_epu16(t, _mm_set1_epi16(257)));
}

// Fades two pixels in 16-bit lanes by opacity (0-256) and blends them over two frame pixels.
inline __m128i fadeOver2(__m128i s, __m128i d, std::uint32_t op) {
    if (op < 256) s = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_set1_epi16(static_cast<short>(op))), 8);
    return over2(s, d);
}

inline void storeOver4(std::uint32_t* out, __m128i lo, __m128i hi, std::uint32_t op) {
    const __m128i zero = _mm_setzero_si128();
    __m128i* p = reinterpret_cast<__m128i*>(out);
    const __m128i dst = _mm_loadu_si128(p);
    lo = fadeOver2(lo, _mm_unpacklo_epi8(dst, zero), op);
    hi = fadeOver2(hi, _mm_unpackhi_epi8(dst, zero), op);
    _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
}

// Four samples with SSSE3, two at a time: each row of taps is interpolated by one byte
// multiply-add (6-bit column weights), the rows by one rounding multiply (a 7-bit row weight
// as wy / 128 in Q15: the same as + 64 >> 7). Returns the samples A and B as 16-bit channels,
// ready to blend.
// Two pairs of neighbouring taps (at x and at y), each channel's left and right tap side by side.
LUMI_TARGET_SSSE3 inline __m128i tapPairsSsse3(const std::uint32_t* x, const std::uint32_t* y) {
    const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(x));
    const __m128i both = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(y)));
    return _mm_shuffle_epi8(both, _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
}

template <int A, int B>
LUMI_TARGET_SSSE3 inline __m128i sampleTwoSsse3(const std::uint32_t* pa, const std::uint32_t* pb,
                                                                int stride, __m128i wCols, __m128i wRows) {
    constexpr int pick = _MM_SHUFFLE(B, B, A, A);
    const __m128i wc = _mm_shuffle_epi32(wCols, pick);
    const __m128i top = _mm_maddubs_epi16(tapPairsSsse3(pa, pb), wc);  // 0-16320: 64 times the value
    const __m128i bottom = _mm_maddubs_epi16(tapPairsSsse3(pa + stride, pb + stride), wc);
    const __m128i v = _mm_add_epi16(top, _mm_mulhrs_epi16(_mm_sub_epi16(bottom, top), _mm_shuffle_epi32(wRows, pick)));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_set1_epi16(32)), 6);
}

LUMI_TARGET_SSSE3 void blendFoursSsse3(std::uint32_t* row, int count, std::int32_t s, std::int32_t t,
                                                       std::int32_t ds, std::int32_t dt, const SourceView& src,
                                                       std::uint32_t op) {
    const int stride = src.stride;
    __m128i sv = _mm_setr_epi32(s, s + ds, s + 2 * ds, s + 3 * ds);
    __m128i tv = _mm_setr_epi32(t, t + dt, t + 2 * dt, t + 3 * dt);
    const __m128i s4 = _mm_set1_epi32(4 * ds), t4 = _mm_set1_epi32(4 * dt);
    const __m128i m63 = _mm_set1_epi32(63), m127 = _mm_set1_epi32(127 << 8), c64 = _mm_set1_epi32(64);
    for (int k = 0; k < count; k += 4) {
        // Column weights as bytes (64 - wx, wx) twice a lane; row weights wy / 128 in Q15 words.
        const __m128i wx = _mm_and_si128(_mm_srli_epi32(sv, kFix - 6), m63);
        const __m128i cols = _mm_or_si128(_mm_sub_epi32(c64, wx), _mm_slli_epi32(wx, 8));
        const __m128i wCols = _mm_or_si128(cols, _mm_slli_epi32(cols, 16));
        const __m128i wy = _mm_and_si128(_mm_srli_epi32(tv, kFix - 7 - 8), m127);
        const __m128i wRows = _mm_or_si128(wy, _mm_slli_epi32(wy, 16));
        const Taps4 taps(src, s, t, ds, dt);
        const __m128i lo = sampleTwoSsse3<0, 1>(taps.p[0], taps.p[1], stride, wCols, wRows);
        const __m128i hi = sampleTwoSsse3<2, 3>(taps.p[2], taps.p[3], stride, wCols, wRows);
        storeOver4(row + k, lo, hi, op);
        sv = _mm_add_epi32(sv, s4);
        tv = _mm_add_epi32(tv, t4);
        s += 4 * ds;
        t += 4 * dt;
    }
}

bool hasSsse3() {
#if defined(__wasm_simd128__)
    constexpr bool has = true;
#else
    static const bool has = __builtin_cpu_supports("ssse3");
#endif
    return has;
}
#endif

#if defined(LUMI_SAMPLER_NEON)
// Two samples (A in lanes 0-3, B in 4-7) as 16-bit channels: each tap row by a widening byte
// multiply-add, the rows by a rounding doubling multiply (wy / 128 in Q15, as + 64 >> 7).
inline uint16x8_t sampleTwoNeon(const std::uint32_t* pa, const std::uint32_t* pb, int stride, uint8x8_t wLeft,
                                uint8x8_t wRight, int16x8_t wRows) {
    auto row = [&](const std::uint32_t* a, const std::uint32_t* b) {
        // {left A, left B} and {right A, right B}
        const uint32x2x2_t taps = vzip_u32(vld1_u32(a), vld1_u32(b));
        return vmlal_u8(vmull_u8(vreinterpret_u8_u32(taps.val[0]), wLeft), vreinterpret_u8_u32(taps.val[1]), wRight);
    };
    const uint16x8_t top = row(pa, pb), bottom = row(pa + stride, pb + stride);  // 0-16320
    const int16x8_t delta = vsubq_s16(vreinterpretq_s16_u16(bottom), vreinterpretq_s16_u16(top));
    const uint16x8_t v = vaddq_u16(top, vreinterpretq_u16_s16(vqrdmulhq_s16(delta, wRows)));
    return vrshrq_n_u16(v, 6);
}

// Two samples in 16-bit lanes faded by opacity (0-256) and put over two frame pixels.
inline uint8x8_t fadeOverTwoNeon(uint16x8_t s, uint16x8_t d, std::uint32_t op) {
    if (op < 256) s = vshrq_n_u16(vmulq_n_u16(s, static_cast<std::uint16_t>(op)), 8);
    const uint16x8_t alpha = vcombine_u16(vdup_lane_u16(vget_low_u16(s), 3), vdup_lane_u16(vget_high_u16(s), 3));
    const uint16x8_t t = vmlaq_u16(vdupq_n_u16(128), d, vsubq_u16(vdupq_n_u16(255), alpha));
    return vqmovn_u16(vaddq_u16(s, vshrq_n_u16(vsraq_n_u16(t, t, 8), 8)));
}

void blendFoursNeon(std::uint32_t* row, int count, std::int32_t s, std::int32_t t, std::int32_t ds,
                    std::int32_t dt, const SourceView& src, std::uint32_t op) {
    const int stride = src.stride;
    int32x4_t sv = {s, s + ds, s + 2 * ds, s + 3 * ds};
    int32x4_t tv = {t, t + dt, t + 2 * dt, t + 3 * dt};
    const int32x4_t s4 = vdupq_n_s32(4 * ds), t4 = vdupq_n_s32(4 * dt);
    for (int k = 0; k < count; k += 4) {
        // Column weights as bytes, each sample's four times; row weights wy << 8 four times.
        const uint32x4_t wx = vandq_u32(vreinterpretq_u32_s32(vshrq_n_s32(sv, kFix - 6)), vdupq_n_u32(63));
        const uint8x16_t right = vreinterpretq_u8_u32(vmulq_n_u32(wx, 0x01010101u));
        const uint8x16_t left = vsubq_u8(vdupq_n_u8(64), right);
        const uint32x4_t wy = vandq_u32(vreinterpretq_u32_s32(vshrq_n_s32(tv, kFix - 7)), vdupq_n_u32(127));
        const uint32x4_t rows = vmulq_n_u32(vshlq_n_u32(wy, 8), 0x00010001u);
        const int16x8_t rowsAB = vreinterpretq_s16_u32(vzip1q_u32(rows, rows));
        const int16x8_t rowsCD = vreinterpretq_s16_u32(vzip2q_u32(rows, rows));
        const Taps4 taps(src, s, t, ds, dt);
        const uint16x8_t lo = sampleTwoNeon(taps.p[0], taps.p[1], stride, vget_low_u8(left), vget_low_u8(right), rowsAB);
        const uint16x8_t hi = sampleTwoNeon(taps.p[2], taps.p[3], stride, vget_high_u8(left), vget_high_u8(right), rowsCD);
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(row + k);
        const uint8x16_t dst = vld1q_u8(out);
        vst1q_u8(out, vcombine_u8(fadeOverTwoNeon(lo, vmovl_u8(vget_low_u8(dst)), op),
                                  fadeOverTwoNeon(hi, vmovl_u8(vget_high_u8(dst)), op)));
        sv = vaddq_s32(sv, s4);
        tv = vaddq_s32(tv, t4);
        s += 4 * ds;
        t += 4 * dt;
    }
}
#endif

void blendFours(std::uint32_t* row, int count, std::int32_t s, std::int32_t t, std::int32_t ds, std::int32_t dt,
                const SourceView& src, std::uint32_t op) {
#if defined(LUMI_SAMPLER_SSE)
    if (hasSsse3()) return blendFoursSsse3(row, count, s, t, ds, dt, src, op);
#elif defined(LUMI_SAMPLER_NEON)
    return blendFoursNeon(row, count, s, t, ds, dt, src, op);
#endif
    blendFoursPortable(row, count, s, t, ds, dt, src, op);
}

// One sample with every tap inside (or on the border), blended over `dst`.
std::uint32_t blendInside(const SourceView& src, std::int64_t s, std::int64_t t, std::uint32_t dst,
                          std::uint32_t op) {
    const int wx = static_cast<int>(s >> (kFix - 7)) & 127, wy = static_cast<int>(t >> (kFix - 7)) & 127;
    const std::uint32_t* p = src.pixels + (t >> kFix) * src.stride + (s >> kFix);
#if defined(LUMI_SAMPLER_SSE)
    __m128i h = blend4(p, p + src.stride, _mm_set1_epi16(static_cast<short>(128 - wy)),
                       _mm_set1_epi16(static_cast<short>(wy)), _mm_set1_epi32((wx << 16) | (128 - wx)));
    h = _mm_packs_epi32(h, h);
    if (op < 256) h = _mm_srli_epi16(_mm_mullo_epi16(h, _mm_set1_epi16(static_cast<short>(op))), 8);
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), _mm_setzero_si128());
    const __m128i o = over2(h, d);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(o, o)));
#else
    return fadeOver(bilinear7(p[0], p[1], p[src.stride], p[src.stride + 1], wx, wy), dst, op);
#endif
}

// One bilinear sample with taps outside the picture transparent; 7-bit weights.
std::uint32_t sampleCareful(const SourceView& src, std::int64_t s, std::int64_t t) {
    const int ix = static_cast<int>(s >> kFix), iy = static_cast<int>(t >> kFix);
    const int wx = static_cast<int>(s >> (kFix - 7)) & 127, wy = static_cast<int>(t >> (kFix - 7)) & 127;
    return bilinear7(src.tap(ix, iy), src.tap(ix + 1, iy), src.tap(ix, iy + 1), src.tap(ix + 1, iy + 1), wx, wy);
}

// Premultiplied source over destination, with the source faded by opacity (0-256).
std::uint32_t overCareful(std::uint32_t src, std::uint32_t dst, std::uint32_t opacity) {
    return fadeOver(src, dst, opacity);
}

// The opacity as the samplers fade by it: 0-256.
std::uint32_t opacity256(float opacity) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.f, 1.f) * 256));
}

// Blends the picture over `box` of the frame; `inverse` maps frame pixels to picture pixels.
void blendTurned(std::uint32_t* frame, int frameStride, const Box& box, const SourceView& src, const Map& inverse,
                 float opacity) {
    const std::uint32_t op = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.f, 1.f) * 256));
    const auto ds = static_cast<std::int64_t>(std::llround(inverse.a * kOne));
    const auto dt = static_cast<std::int64_t>(std::llround(inverse.b * kOne));
    const std::int64_t n = box.x1 - box.x0;
    for (int y = box.y0; y < box.y1; ++y) {
        // Sample positions are the pixel centres mapped into the picture, less half a pixel:
        // a sample at s lies between taps floor(s) and floor(s) + 1.
        double u, v;
        inverse.apply(box.x0 + 0.5, y + 0.5, u, v);
        const auto s0 = static_cast<std::int64_t>(std::floor((u - 0.5) * kOne + 0.5));
        const auto t0 = static_cast<std::int64_t>(std::floor((v - 0.5) * kOne + 0.5));
        // Covered: some tap inside. Inside: every tap inside.
        auto [os0, os1] = stepsWithin(s0, ds, -kOne + 1, src.width * kOne - 1, n);
        auto [ot0, ot1] = stepsWithin(t0, dt, -kOne + 1, src.height * kOne - 1, n);
        const std::int64_t o0 = std::max(os0, ot0), o1 = std::min(os1, ot1);
        if (o0 >= o1) continue;
        std::int64_t i0 = o1, i1 = o1;
        if (src.bordered) {
            i0 = o0;
            i1 = o1;
        } else if (src.width >= 2 && src.height >= 2) {
            auto [is0, is1] = stepsWithin(s0, ds, 0, (src.width - 1) * kOne - 1, n);
            auto [it0, it1] = stepsWithin(t0, dt, 0, (src.height - 1) * kOne - 1, n);
            i0 = std::clamp(std::max(is0, it0), o0, o1);
            i1 = std::clamp(std::min(is1, it1), i0, o1);
        }
        std::uint32_t* row = frame + static_cast<size_t>(y) * frameStride + box.x0;
        auto careful = [&](std::int64_t k) {
            row[k] = overCareful(sampleCareful(src, s0 + k * ds, t0 + k * dt), row[k], op);
        };
        for (std::int64_t k = o0; k < i0; ++k) careful(k);
        std::int64_t k = i0;
        if (i1 - k >= 4) {
            // Every coordinate is within a pixel of the picture, below 2^15 pixels: 32-bit fixed
            // point will do. Shifts of -1 pixel (the border) round down as they must.
            const auto s = static_cast<std::int32_t>(s0 + k * ds), t = static_cast<std::int32_t>(t0 + k * dt);
            const auto ds32 = static_cast<std::int32_t>(ds), dt32 = static_cast<std::int32_t>(dt);
            const auto count = static_cast<int>((i1 - k) & ~std::int64_t{3});
            blendFours(row + k, count, s, t, ds32, dt32, src, op);
            k += count;
        }
        // The last few inside pixels of the row, one at a time.
        for (; k < i1; ++k) row[k] = blendInside(src, s0 + k * ds, t0 + k * dt, row[k], op);
        for (; k < o1; ++k) careful(k);
    }
}


// ---------------------------------------------------------------- planning and bands
//
// A frame is drawn in two steps. Planning (one thread, under the planning lock) turns each quad
// into an operation on a box of frame pixels: every transform, bound and tinted copy is worked
// out there, quads hidden under an opaque picture that covers the whole frame are dropped, and a
// picture of one colour becomes a rectangle fill. Then the frame is cut into bands of rows and
// the bands are drawn on the worker pool, each applying every operation to its own rows only.
// Each pixel is computed from its own position alone, so the bands give the same pixels as one
// pass over the whole frame.

// A picture sampled once at the frame's scale, blended untransformed on later frames.
struct ScaledCopy {
    int x0 = 0, y0 = 0, width = 0, height = 0;  // where it lies, counted from its axes' origins
    std::vector<std::uint32_t> pixels;
    std::size_t bytes() const { return pixels.size() * sizeof(std::uint32_t); }
};

struct Op {
    // Upright: sampled straight into the frame; Ready: a scaled copy blended over.
    enum class Kind { Turned, Composite, Fill, Triangles, Upright, Ready } kind = Kind::Composite;
    Box box{0, 0, 0, 0};
    pixman_op_t op = PIXMAN_OP_OVER;
    // Turned: the sampler's source and the frame -> picture map.
    SourceView view{nullptr, 0, 0, 0, false};
    Map inverse;
    float opacity = 1.f;
    // Composite: the part of the picture shown, and how pixman maps and samples it.
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    bool unit = false;  // Composite: a whole-pixel move by (ox, oy), no transform; Upright: opaque samples
    int ox = 0, oy = 0;
    pixman_transform_t transform{};
    pixman_filter_t filter = PIXMAN_FILTER_NEAREST;
    pixman_repeat_t repeat = PIXMAN_REPEAT_NONE;
    bool masked = false;
    pixman_color_t mask{};  // the opacity as a solid mask
    // Fill and Triangles: the colour; Triangles: the turned quad.
    pixman_color_t color{};
    pixman_triangle_t triangles[2]{};
    // Upright: the sampling. Ready: pixels at the frame's scale (a scaled copy, kept alive
    // here, or the picture itself), their stride and the frame pixel of their (0, 0).
    std::shared_ptr<const UprightSampling> sampling;
    std::shared_ptr<const ScaledCopy> copy;
    const std::uint32_t* ready = nullptr;
    int readyStride = 0, readyX = 0, readyY = 0;
};

// A copy being made this frame: sampled (in parts of rows, on the pool) before the bands draw.
struct CopyToFill {
    std::shared_ptr<ScaledCopy> copy;
    std::shared_ptr<const UprightSampling> sampling;
};
constexpr int kCopyRowsAPart = 32;

// Frames smaller than this are drawn on the calling thread alone.
constexpr long kThreadedPixels = 256 * 256;
// More bands than threads: a thread that finishes early takes another band instead of waiting
// for the slowest (8 a thread measured 4-18 % faster than 3 on the benchmark scenes).
constexpr int kBandsPerThread = 8;
constexpr int kLeastBandRows = 16;

// Node space -> frame pixels: the node's world transform, then design points (y up) onto the
// frame (y down) with exact fit.
Map nodeToFrame(const DrawQuad& q, Size design, int width, int height) {
    const double sx = width / static_cast<double>(design.width);
    const double sy = height / static_cast<double>(design.height);
    const Map world{q.world.a, q.world.b, q.world.c, q.world.d, q.world.tx, q.world.ty};
    const Map frame{sx, 0, 0, -sy, 0, design.height * sy};
    return world.then(frame);
}

// 16-bit channels that pixman narrows back to exactly these 8-bit ones.
pixman_color_t colorOf(std::uint32_t premultiplied) {
    auto ch = [premultiplied](int shift) { return static_cast<std::uint16_t>(((premultiplied >> shift) & 0xffu) * 257u); };
    return {ch(16), ch(8), ch(0), ch(24)};
}

}  // namespace

struct Compositor::Plan {
    std::vector<Op> ops;
    std::vector<std::shared_ptr<const TextureImages::Copy>> copies;  // kept alive while drawing
    std::vector<CopyToFill> filling;
    bool clear = true;  // the background is painted first
};

// Upright pictures scaled to the frame, for those drawn at the same scale and place (to 1/256
// of a pixel) on consecutive frames: a picture whose scale animates is sampled every frame, one
// that keeps still (or moves by whole pixels) is sampled once and then blended.
struct Compositor::ScaledCopies {
    struct Key {
        const void* images = nullptr;  // the picture's compositor data
        std::uint32_t color = 0;       // the tint
        int part[4]{};                 // the part shown, in pixels
        std::uint64_t scale[2]{};      // the scales' bits
        int phase[2]{};                // in 1/256 of a pixel
        bool operator==(const Key& o) const {
            return images == o.images && color == o.color && std::equal(part, part + 4, o.part) &&
                   scale[0] == o.scale[0] && scale[1] == o.scale[1] && phase[0] == o.phase[0] && phase[1] == o.phase[1];
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.images) * 0x9e3779b97f4a7c15ull;
            auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
            mix(k.color);
            for (int v : k.part) mix(static_cast<std::uint32_t>(v));
            mix(k.scale[0]);
            mix(k.scale[1]);
            mix(static_cast<std::uint32_t>(k.phase[0]) << 16 | static_cast<std::uint32_t>(k.phase[1]));
            return static_cast<size_t>(h);
        }
    };
    struct Entry {
        std::weak_ptr<void> owner;  // the picture's compositor data: gone with the picture
        long lastFrame = -1000;     // the last frame that drew it (none yet)
        std::shared_ptr<ScaledCopy> copy;
    };
    // Copies not drawn for this many frames are let go.
    static constexpr long kUnusedFrames = 90;

    std::unordered_map<Key, Entry, KeyHash> entries;
    std::size_t bytes = 0;

    // Lets go of what belongs to pictures that are gone, copies long unused and, beyond the
    // budget, the least recently drawn copies.
    void tidy(long frame, std::size_t budget) {
        for (auto it = entries.begin(); it != entries.end();) {
            Entry& e = it->second;
            // An entry without a copy only tells whether the picture was drawn the frame before.
            if (e.owner.expired() || (!e.copy && frame - e.lastFrame > 1) || frame - e.lastFrame > kUnusedFrames) {
                if (e.copy) bytes -= e.copy->bytes();
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        while (bytes > budget) {
            auto oldest = entries.end();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->second.copy && (oldest == entries.end() || it->second.lastFrame < oldest->second.lastFrame))
                    oldest = it;
            if (oldest == entries.end()) break;
            bytes -= oldest->second.copy->bytes();
            oldest->second.copy.reset();
        }
    }
    // Room for `more` bytes within the budget, letting go of copies not drawn this frame or the
    // last; false when there is none.
    bool makeRoom(std::size_t more, std::size_t budget, long frame) {
        while (bytes + more > budget) {
            auto oldest = entries.end();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->second.copy && it->second.lastFrame < frame - 1 &&
                    (oldest == entries.end() || it->second.lastFrame < oldest->second.lastFrame))
                    oldest = it;
            if (oldest == entries.end()) return false;
            bytes -= oldest->second.copy->bytes();
            oldest->second.copy.reset();
        }
        return true;
    }
};

Compositor::Compositor() : plan_(std::make_unique<Plan>()), scaled_(std::make_unique<ScaledCopies>()) {
    resize(960, 640);
}

Compositor::~Compositor() = default;

void Compositor::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    frame_.assign(static_cast<size_t>(width_) * height_, background_);
}

void Compositor::setDesignSize(Size points) {
    if (points.width > 0.f && points.height > 0.f) design_ = points;
}

void Compositor::setBackground(std::uint32_t rgb) { background_ = 0xff000000u | (rgb & 0xffffffu); }

void Compositor::setCopyBudget(std::size_t bytes) {
    copyBudget_ = bytes;
    scaled_->tidy(frameCount_, copyBudget_);
}

std::size_t Compositor::copyBytes() const { return scaled_->bytes; }

void Compositor::setThreads(unsigned threads) {
    threads_ = threads;
    pool_.reset();
}

void Compositor::draw(const DrawList& list) { compose(list, true); }

void Compositor::drawOver(const DrawList& list) { compose(list, false); }

void Compositor::compose(const DrawList& list, bool clear) {
    plan_->ops.clear();
    plan_->copies.clear();
    plan_->filling.clear();
    plan_->clear = clear;
    ++frameCount_;
    scaled_->tidy(frameCount_, copyBudget_);
    {
        std::lock_guard lock(planningLock());
        for (const DrawQuad& q : list.quads()) {
            if (q.opacity <= 0.f || q.size.width <= 0.f || q.size.height <= 0.f) continue;
            if (q.texture)
                planQuad(q);
            else
                planFill(q);
        }
    }
    const long pixels = static_cast<long>(width_) * height_;
    if (plan_->ops.empty() && !plan_->clear) return;
    const bool threaded = pixels >= kThreadedPixels && threads_ != 1;
    if (threaded && !pool_) pool_ = std::make_unique<WorkerPool>(threads_ ? threads_ : WorkerPool::threadsFor(kMostThreads));
    fillCopies(threaded);
    if (!threaded) {
        drawBand(0, height_);
    } else {
        const int bands = std::clamp(static_cast<int>(pool_->threads()) * kBandsPerThread, 1,
                                     std::max(1, height_ / kLeastBandRows));
        pool_->run(static_cast<size_t>(bands), [this, bands](size_t i) {
            const int y0 = static_cast<int>(static_cast<long>(height_) * static_cast<long>(i) / bands);
            const int y1 = static_cast<int>(static_cast<long>(height_) * static_cast<long>(i + 1) / bands);
            drawBand(y0, y1);
        });
    }
    plan_->copies.clear();
    plan_->filling.clear();
}

// Samples the copies made this frame, in parts of rows, before the bands blend them.
void Compositor::fillCopies(bool threaded) {
    if (plan_->filling.empty()) return;
    std::vector<std::pair<size_t, int>> parts;  // (copy, first row of the part)
    for (size_t i = 0; i < plan_->filling.size(); ++i)
        for (int y = 0; y < plan_->filling[i].copy->height; y += kCopyRowsAPart) parts.emplace_back(i, y);
    auto fill = [this, &parts](size_t k) {
        const CopyToFill& f = plan_->filling[parts[k].first];
        ScaledCopy& c = *f.copy;
        const int end = std::min(c.height, parts[k].second + kCopyRowsAPart);
        for (int y = parts[k].second; y < end; ++y)
            f.sampling->sampleRow(f.sampling->y0() + y, c.pixels.data() + static_cast<size_t>(y) * c.width);
    };
    if (threaded && parts.size() > 1)
        pool_->run(parts.size(), fill);
    else
        for (size_t k = 0; k < parts.size(); ++k) fill(k);
}

std::uint32_t Compositor::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return frame_[static_cast<size_t>(y) * width_ + x];
}

// The last operation paints every pixel opaque: nothing before it (nor the background) shows.
void Compositor::keepOnlyLast() {
    plan_->ops.erase(plan_->ops.begin(), plan_->ops.end() - 1);
    plan_->clear = false;
}

void Compositor::planQuad(const DrawQuad& q) {
    const Texture& texture = *q.texture;
    // The part of the picture shown (given in the picture's points), in whole texture pixels.
    const float k = static_cast<float>(texture.scale());
    const int tw = texture.pixelWidth(), th = texture.pixelHeight();
    const int sx0 = std::clamp(static_cast<int>(std::lround(q.source.origin.x * k)), 0, tw);
    const int sy0 = std::clamp(static_cast<int>(std::lround(q.source.origin.y * k)), 0, th);
    const int sx1 = std::clamp(static_cast<int>(std::lround(q.source.maxX() * k)), 0, tw);
    const int sy1 = std::clamp(static_cast<int>(std::lround(q.source.maxY() * k)), 0, th);
    const int sw = sx1 - sx0, sh = sy1 - sy0;
    if (sw <= 0 || sh <= 0) return;

    // Source pixels -> node space: u grows with x, v (rows down) against y.
    const Map sourceToNode{q.size.width / sw, 0, 0, -q.size.height / sh, 0, q.size.height};
    const Map toFrame = sourceToNode.then(nodeToFrame(q, design_, width_, height_));
    if (std::abs(toFrame.det()) < 1e-9) return;
    // An upright picture covers the pixels whose centres it holds, and its edge pixels repeat
    // the picture's edge, so a stretched background keeps hard edges at the frame border. A
    // turned one is sampled against transparency around it, which smooths its slanted edges.
    const bool upright = (near(toFrame.b, 0) && near(toFrame.c, 0)) || (near(toFrame.a, 0) && near(toFrame.d, 0));
    // (Bilinear samples reach half a picture pixel beyond a turned picture's edge.)
    const Box box = upright ? roundedBoundsOf(toFrame, sw, sh, width_, height_)
                            : boundsOf(toFrame, sw, sh, width_, height_, 0.5);
    if (box.empty()) return;

    TextureImages& images = imagesOf(texture);
    const bool whole = sx0 == 0 && sy0 == 0 && sw == tw && sh == th;
    const bool tinted = !(q.color == Color3B{});
    const pixman_op_t op = q.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    const bool fullFrame = box.x0 == 0 && box.y0 == 0 && box.x1 == width_ && box.y1 == height_;
    const pixman_color_t mask = premultipliedColor({255, 255, 255}, q.opacity);

    Op o;
    o.box = box;
    o.op = op;
    o.opacity = q.opacity;
    if (!upright && op == PIXMAN_OP_OVER) {
        auto copy = copyOf(texture, images, q.color);
        o.kind = Op::Kind::Turned;
        // Only a whole picture has its transparent border around the part shown.
        o.view = SourceView{copy->origin() + static_cast<size_t>(sy0) * copy->stride + sx0, sw, sh, copy->stride, whole};
        o.inverse = toFrame.inverse();
        plan_->copies.push_back(std::move(copy));
        plan_->ops.push_back(o);
        return;
    }

    if (upright) {
        if (const auto one = singleColour(texture, images)) {
            // Every sample of a one-colour picture is that colour: a rectangle of it, faded as
            // the picture would be (by our samplers when it is put over, by pixman's solid mask
            // when it is added).
            std::uint32_t c = tinted ? tint(*one, q.color) : *one;
            if (q.opacity < 1.f && op == PIXMAN_OP_OVER) {
                const std::uint32_t f = opacity256(q.opacity);
                c = (((c >> 24) * f >> 8) << 24) | ((((c >> 16) & 0xff) * f >> 8) << 16) |
                    ((((c >> 8) & 0xff) * f >> 8) << 8) | ((c & 0xff) * f >> 8);
            } else if (q.opacity < 1.f) {
                const std::uint32_t m = mask.alpha >> 8;
                c = (mul255(c >> 24, m) << 24) | (mul255((c >> 16) & 0xff, m) << 16) |
                    (mul255((c >> 8) & 0xff, m) << 8) | mul255(c & 0xff, m);
            }
            if (c == 0) return;
            o.kind = Op::Kind::Fill;
            o.color = colorOf(c);
            plan_->ops.push_back(o);
            if (fullFrame && op == PIXMAN_OP_OVER && (c >> 24) == 255) keepOnlyLast();
            return;
        }
    }

    // The pixels to sample: the picture's own, or its tinted copy (made only when sampled).
    const std::uint32_t* pixels = texture.pixels();
    int stride = tw;
    auto tintedPixels = [&] {
        if (!tinted || pixels != texture.pixels()) return;
        auto copy = copyOf(texture, images, q.color);
        pixels = copy->origin();
        stride = copy->stride;
        plan_->copies.push_back(std::move(copy));
    };
    const bool straight = near(toFrame.b, 0) && near(toFrame.c, 0);
    if (straight && op == PIXMAN_OP_OVER && !isUnitTranslation(toFrame) && !isPixelAligned(toFrame)) {
        // Scaled (or placed between pixels), not turned: our own sampler, or a copy of it.
        const UprightAxis across = UprightAxis::place(toFrame.tx, toFrame.a, sw);
        const UprightAxis down = UprightAxis::place(toFrame.ty, toFrame.d, sh);
        Box span;
        across.span(span.x0, span.x1);
        down.span(span.y0, span.y1);
        o.box = {std::max(span.x0, 0), std::max(span.y0, 0), std::min(span.x1, width_), std::min(span.y1, height_)};
        if (o.box.empty()) return;
        ScaledCopies::Key key;
        key.images = &images;
        key.color = (static_cast<std::uint32_t>(q.color.r) << 16) | (static_cast<std::uint32_t>(q.color.g) << 8) | q.color.b;
        key.part[0] = sx0, key.part[1] = sy0, key.part[2] = sw, key.part[3] = sh;
        std::memcpy(&key.scale[0], &across.scale, sizeof(double));
        std::memcpy(&key.scale[1], &down.scale, sizeof(double));
        key.phase[0] = static_cast<int>(std::lround(across.phase * 256));
        key.phase[1] = static_cast<int>(std::lround(down.phase * 256));
        ScaledCopies::Entry& entry = scaled_->entries[key];
        const bool seenLastFrame = entry.lastFrame == frameCount_ - 1;
        if (entry.owner.expired()) entry.owner = texture.backendData;
        entry.lastFrame = frameCount_;
        const long spanPixels = static_cast<long>(span.x1 - span.x0) * (span.y1 - span.y0);
        // Only a picture mostly inside the frame is worth a copy of all of it.
        const bool worthACopy = spanPixels > 0 && spanPixels <= 2 * static_cast<long>(width_) * height_;
        if (!entry.copy && seenLastFrame && worthACopy &&
            scaled_->makeRoom(static_cast<size_t>(spanPixels) * 4, copyBudget_, frameCount_)) {
            auto copy = std::make_shared<ScaledCopy>();
            copy->x0 = span.x0 - across.origin;
            copy->y0 = span.y0 - down.origin;
            copy->width = span.x1 - span.x0;
            copy->height = span.y1 - span.y0;
            copy->pixels.resize(static_cast<size_t>(spanPixels));
            tintedPixels();
            const std::uint32_t* part = pixels + static_cast<size_t>(sy0) * stride + sx0;
            plan_->filling.push_back({copy, std::make_shared<UprightSampling>(part, stride, across, down, span.x0,
                                                                             span.y0, span.x1, span.y1)});
            scaled_->bytes += copy->bytes();
            entry.copy = std::move(copy);
        }
        if (entry.copy) {
            o.kind = Op::Kind::Ready;
            o.copy = entry.copy;
            o.ready = entry.copy->pixels.data();
            o.readyStride = entry.copy->width;
            o.readyX = across.origin + entry.copy->x0;
            o.readyY = down.origin + entry.copy->y0;
        } else {
            o.kind = Op::Kind::Upright;
            // An opaque picture's samples are opaque: put straight into the frame.
            o.unit = q.opacity >= 1.f && isOpaque(texture, images);
            tintedPixels();
            const std::uint32_t* part = pixels + static_cast<size_t>(sy0) * stride + sx0;
            o.sampling = std::make_shared<UprightSampling>(part, stride, across, down, o.box.x0, o.box.y0, o.box.x1,
                                                           o.box.y1);
        }
        plan_->ops.push_back(o);
        const bool covers = o.box.x0 == 0 && o.box.y0 == 0 && o.box.x1 == width_ && o.box.y1 == height_;
        // Its edge pixels repeat, so every pixel of its box gets an opaque sample.
        if (covers && q.opacity >= 1.f && isOpaque(texture, images)) keepOnlyLast();
        return;
    }
    tintedPixels();
    o.kind = Op::Kind::Composite;
    o.pixels = pixels + static_cast<size_t>(sy0) * stride + sx0;
    o.width = sw;
    o.height = sh;
    o.stride = stride;
    o.masked = q.opacity < 1.f;
    o.mask = mask;
    if (isUnitTranslation(toFrame) && o.masked && op == PIXMAN_OP_OVER) {
        // A faded plain copy: faded as the samplers fade.
        o.kind = Op::Kind::Ready;
        o.ready = o.pixels;
        o.readyStride = stride;
        o.readyX = static_cast<int>(std::lround(toFrame.tx));
        o.readyY = static_cast<int>(std::lround(toFrame.ty));
        plan_->ops.push_back(o);
        return;
    }
    if (isUnitTranslation(toFrame)) {
        // A plain copy: no transform, so pixman takes its fastest blending loops.
        o.unit = true;
        o.ox = static_cast<int>(std::lround(toFrame.tx));
        o.oy = static_cast<int>(std::lround(toFrame.ty));
    } else {
        o.repeat = upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE;
        o.transform = toPixman(toFrame.inverse());
        o.filter = isPixelAligned(toFrame) ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR;
    }
    plan_->ops.push_back(o);
    // An opaque upright picture over the whole frame hides all before it (its edge pixels
    // repeat, so every frame pixel gets an opaque sample).
    if (fullFrame && upright && op == PIXMAN_OP_OVER && !o.masked && isOpaque(texture, images)) keepOnlyLast();
}

void Compositor::planFill(const DrawQuad& q) {
    const Map toFrame = nodeToFrame(q, design_, width_, height_);
    Op o;
    o.color = premultipliedColor(q.color, q.opacity);
    o.op = q.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    if (near(toFrame.b, 0) && near(toFrame.c, 0)) {
        o.kind = Op::Kind::Fill;
        o.box = roundedBoundsOf(toFrame, q.size.width, q.size.height, width_, height_);
        if (o.box.empty()) return;
        plan_->ops.push_back(o);
        const bool fullFrame = o.box.x0 == 0 && o.box.y0 == 0 && o.box.x1 == width_ && o.box.y1 == height_;
        if (fullFrame && o.op == PIXMAN_OP_OVER && o.color.alpha == 0xffff) keepOnlyLast();
        return;
    }
    double px[4], py[4];
    toFrame.apply(0, 0, px[0], py[0]);
    toFrame.apply(q.size.width, 0, px[1], py[1]);
    toFrame.apply(q.size.width, q.size.height, px[2], py[2]);
    toFrame.apply(0, q.size.height, px[3], py[3]);
    auto pt = [&](int i) {
        return pixman_point_fixed_t{pixman_double_to_fixed(px[i]), pixman_double_to_fixed(py[i])};
    };
    o.kind = Op::Kind::Triangles;
    o.box = boundsOf(toFrame, q.size.width, q.size.height, width_, height_, 1.0);
    if (o.box.empty()) return;
    o.triangles[0] = {pt(0), pt(1), pt(2)};
    o.triangles[1] = {pt(0), pt(2), pt(3)};
    plan_->ops.push_back(o);
}

// Draws the plan into rows [y0, y1) of the frame.
void Compositor::drawBand(int y0, int y1) {
    if (y1 <= y0) return;
    std::uint32_t* frame = frame_.data();
    if (plan_->clear)
        std::fill(frame + static_cast<size_t>(y0) * width_, frame + static_cast<size_t>(y1) * width_, background_);
    ImageRef target(pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, frame, width_ * 4));
    if (!target.image) return;
    pixman_region32_t band;
    pixman_region32_init_rect(&band, 0, y0, static_cast<unsigned>(width_), static_cast<unsigned>(y1 - y0));
    pixman_image_set_clip_region32(target.image, &band);
    pixman_region32_fini(&band);

    for (const Op& o : plan_->ops) {
        Box b = o.box;
        b.y0 = std::max(b.y0, y0);
        b.y1 = std::min(b.y1, y1);
        if (b.empty()) continue;
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        switch (o.kind) {
        case Op::Kind::Turned:
            blendTurned(frame, width_, b, o.view, o.inverse, o.opacity);
            break;
        case Op::Kind::Upright: {
            const std::uint32_t op = opacity256(o.opacity);
            for (int y = b.y0; y < b.y1; ++y) {
                std::uint32_t* row = frame + static_cast<size_t>(y) * width_ + b.x0;
                if (o.unit)
                    o.sampling->sampleRow(y, row);
                else
                    o.sampling->sampleRowOver(y, row, op);
            }
            break;
        }
        case Op::Kind::Ready: {
            const std::uint32_t op = opacity256(o.opacity);
            for (int y = b.y0; y < b.y1; ++y)
                blendRowOver(o.ready + static_cast<size_t>(y - o.readyY) * o.readyStride + (b.x0 - o.readyX), w,
                             frame + static_cast<size_t>(y) * width_ + b.x0, op);
            break;
        }
        case Op::Kind::Fill: {
            const pixman_rectangle16_t rect{static_cast<std::int16_t>(b.x0), static_cast<std::int16_t>(b.y0),
                                            static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h)};
            pixman_image_fill_rectangles(o.op, target.image, &o.color, 1, &rect);
            break;
        }
        case Op::Kind::Triangles: {
            ImageRef solid(pixman_image_create_solid_fill(&o.color));
            pixman_composite_triangles(o.op, solid.image, target.image, PIXMAN_a8, 0, 0, 0, 0, 2, o.triangles);
            break;
        }
        case Op::Kind::Composite: {
            ImageRef src(wrap(o.pixels, o.width, o.height, o.stride));
            if (!src.image) break;
            ImageRef mask;
            if (o.masked) mask = ImageRef(pixman_image_create_solid_fill(&o.mask));
            if (o.unit) {
                pixman_image_composite32(o.op, src.image, mask.image, target.image, b.x0 - o.ox, b.y0 - o.oy, 0, 0,
                                         b.x0, b.y0, w, h);
                break;
            }
            pixman_image_set_repeat(src.image, o.repeat);
            pixman_image_set_transform(src.image, &o.transform);
            pixman_image_set_filter(src.image, o.filter, nullptr, 0);
            pixman_image_composite32(o.op, src.image, mask.image, target.image, b.x0, b.y0, 0, 0, b.x0, b.y0, w, h);
            break;
        }
        }
    }
}

bool Compositor::writePng(const std::filesystem::path& path) const {
    std::string error;
    if (writePngFile(path, frame_.data(), width_, height_, &error)) return true;
    warnf("picture %s: cannot be written (%s)", path.c_str(), error.c_str());
    return false;
}

bool Compositor::writePngFile(const std::filesystem::path& path, const std::uint32_t* pixels, int width,
                              int height, std::string* error) {
    if (!pixels || width <= 0 || height <= 0) {
        if (error) *error = "empty picture";
        return false;
    }
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    unsigned char* out = rgba.data();
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i, out += 4) {
        const std::uint32_t p = pixels[i];
        const std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a != 255 && a != 0) {
            r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
        }
        out[0] = static_cast<unsigned char>(r);
        out[1] = static_cast<unsigned char>(g);
        out[2] = static_cast<unsigned char>(b);
        out[3] = static_cast<unsigned char>(a);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Shots and captures are for looking at: speed before size (no filters, light deflate).
    image.flags = PNG_IMAGE_FLAG_FAST;
    errno = 0;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    const int why = errno;  // the system's reason (no room, no permission), which libpng does not name
    if (!ok && error) {
        *error = image.message[0] ? image.message : "write failed";
        if (why != 0 && error->find(std::strerror(why)) == std::string::npos) *error += std::string(": ") + std::strerror(why);
    }
    png_image_free(&image);
    return ok;
}

}  // namespace engine
