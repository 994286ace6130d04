#include "engine/render/Compositor.h"

#include <pixman.h>
#include <png.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"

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

// What the compositor keeps in Texture::backendData: the picture as a pixman image over the
// texture's own pixels, and a few tinted copies.
struct TextureImages {
    const std::uint32_t* source = nullptr;  // the pixels `base` wraps
    ImageRef base;
    // A copy of the picture, tinted (or not: white), inside a one-pixel transparent border so
    // that samples at the edges need no bounds checks.
    struct Copy {
        Color3B color;
        int stride = 0;  // pixels a row: the width plus the border
        std::vector<std::uint32_t> pixels;
        ImageRef image;  // over the picture inside the border, made on first use
        const std::uint32_t* origin() const { return pixels.data() + stride + 1; }
    };
    std::vector<Copy> copies;  // most recently used first
};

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
        images->base = ImageRef(wrap(texture.pixels(), texture.width(), texture.height(), texture.width()));
        texture.backendData = images;
    }
    return *images;
}

inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The bordered copy of `texture` with each colour channel multiplied by `color` (alpha
// unchanged), made on first use.
TextureImages::Copy& copyOf(const Texture& texture, TextureImages& images, Color3B color) {
    auto& list = images.copies;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].color == color) {
            if (i != 0) std::rotate(list.begin(), list.begin() + i, list.begin() + i + 1);
            return list.front();
        }
    }
    TextureImages::Copy c;
    c.color = color;
    const int w = texture.width(), h = texture.height();
    c.stride = w + 2;
    c.pixels.assign(static_cast<size_t>(c.stride) * (h + 2), 0u);
    const std::uint32_t* src = texture.pixels();
    const bool white = color == Color3B{};
    for (int y = 0; y < h; ++y) {
        std::uint32_t* out = c.pixels.data() + static_cast<size_t>(y + 1) * c.stride + 1;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = src[static_cast<size_t>(y) * w + x];
            out[x] = white ? p
                           : (p & 0xff000000u) | (mul255((p >> 16) & 0xff, color.r) << 16) |
                                 (mul255((p >> 8) & 0xff, color.g) << 8) | mul255(p & 0xff, color.b);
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
// a time with SSE2, and only the one or two pixels at each end, whose taps fall partly outside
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

#if defined(__SSE2__)
// Bilinear blend of a top and a bottom pair of pixels with 7-bit weights: four 32-bit channels
// (0-255). Rows first (16-bit lanes: 255 * 128 fits), then columns as pairs in 32-bit lanes.
// `rowWeights` holds (128 - wy) in the low and wy in the high 64 bits of 16-bit lanes...
// kept simple: both row weights are given broadcast over 16-bit lanes.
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

// Sample J of four whose weights sit in lane J of the weight vectors.
template <int J>
inline __m128i sampleLane(const std::uint32_t* p, int stride, __m128i wTop, __m128i wBottom, __m128i wCols) {
    constexpr int pick = _MM_SHUFFLE(J, J, J, J);
    return blend4(p, p + stride, _mm_shuffle_epi32(wTop, pick), _mm_shuffle_epi32(wBottom, pick),
                  _mm_shuffle_epi32(wCols, pick));
}
#endif

// One bilinear sample with taps outside the picture transparent; 7-bit weights.
std::uint32_t sampleCareful(const SourceView& src, std::int64_t s, std::int64_t t) {
    const int ix = static_cast<int>(s >> kFix), iy = static_cast<int>(t >> kFix);
    const int wx = static_cast<int>(s >> (kFix - 7)) & 127, wy = static_cast<int>(t >> (kFix - 7)) & 127;
    const std::uint32_t taps[4] = {src.tap(ix, iy), src.tap(ix + 1, iy), src.tap(ix, iy + 1), src.tap(ix + 1, iy + 1)};
#if defined(__SSE2__)
    const __m128i h = blend4(taps, taps + 2, _mm_set1_epi16(static_cast<short>(128 - wy)),
                             _mm_set1_epi16(static_cast<short>(wy)), _mm_set1_epi32((wx << 16) | (128 - wx)));
    const __m128i packed = _mm_packs_epi32(h, h);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
#else
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto ch = [shift](std::uint32_t p) { return static_cast<int>((p >> shift) & 0xffu); };
        const int left = ch(taps[0]) * (128 - wy) + ch(taps[2]) * wy;
        const int right = ch(taps[1]) * (128 - wy) + ch(taps[3]) * wy;
        out |= static_cast<std::uint32_t>(std::min(255, (left * (128 - wx) + right * wx + 8192) >> 14)) << shift;
    }
    return out;
#endif
}

// Premultiplied source over destination, with the source faded by opacity (0-256).
std::uint32_t overCareful(std::uint32_t src, std::uint32_t dst, std::uint32_t opacity) {
    if (opacity < 256) {
        std::uint32_t faded = 0;
        for (int shift = 0; shift < 32; shift += 8) faded |= ((((src >> shift) & 0xffu) * opacity) >> 8) << shift;
        src = faded;
    }
    const std::uint32_t inv = 255 - (src >> 24);
    if (inv == 255) return dst;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min<std::uint32_t>(255, ((src >> shift) & 0xffu) + mul255((dst >> shift) & 0xffu, inv)) << shift;
    return out;
}

#if defined(__SSE2__)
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

// `count` (a multiple of 4) samples along a row, every tap readable, blended over `row`.
void blendFoursSse2(std::uint32_t* row, int count, std::int32_t s, std::int32_t t, std::int32_t ds,
                    std::int32_t dt, const SourceView& src, std::uint32_t op) {
    const int stride = src.stride;
    __m128i sv = _mm_setr_epi32(s, s + ds, s + 2 * ds, s + 3 * ds);
    __m128i tv = _mm_setr_epi32(t, t + dt, t + 2 * dt, t + 3 * dt);
    const __m128i s4 = _mm_set1_epi32(4 * ds), t4 = _mm_set1_epi32(4 * dt);
    const __m128i m127 = _mm_set1_epi32(127), c128 = _mm_set1_epi32(128), p128 = _mm_set1_epi16(128);
    for (int k = 0; k < count; k += 4) {
        const __m128i wx = _mm_and_si128(_mm_srli_epi32(sv, kFix - 7), m127);
        const __m128i wy = _mm_and_si128(_mm_srli_epi32(tv, kFix - 7), m127);
        const __m128i wBottom = _mm_or_si128(wy, _mm_slli_epi32(wy, 16));
        const __m128i wTop = _mm_sub_epi16(p128, wBottom);
        const __m128i wCols = _mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(c128, wx));
        const Taps4 taps(src, s, t, ds, dt);
        const __m128i lo = _mm_packs_epi32(sampleLane<0>(taps.p[0], stride, wTop, wBottom, wCols),
                                           sampleLane<1>(taps.p[1], stride, wTop, wBottom, wCols));
        const __m128i hi = _mm_packs_epi32(sampleLane<2>(taps.p[2], stride, wTop, wBottom, wCols),
                                           sampleLane<3>(taps.p[3], stride, wTop, wBottom, wCols));
        storeOver4(row + k, lo, hi, op);
        sv = _mm_add_epi32(sv, s4);
        tv = _mm_add_epi32(tv, t4);
        s += 4 * ds;
        t += 4 * dt;
    }
}

// As blendFoursSse2 with SSSE3, two samples at a time: each row of taps is interpolated by one
// byte multiply-add (6-bit column weights), the rows by one rounding multiply (7-bit row
// weights). Returns the samples A and B as 16-bit channels, ready to blend.
// Two pairs of neighbouring taps (at x and at y), each channel's left and right tap side by side.
__attribute__((target("ssse3"))) inline __m128i tapPairsSsse3(const std::uint32_t* x, const std::uint32_t* y) {
    const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(x));
    const __m128i both = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(y)));
    return _mm_shuffle_epi8(both, _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
}

template <int A, int B>
__attribute__((target("ssse3"))) inline __m128i sampleTwoSsse3(const std::uint32_t* pa, const std::uint32_t* pb,
                                                                int stride, __m128i wCols, __m128i wRows) {
    constexpr int pick = _MM_SHUFFLE(B, B, A, A);
    const __m128i wc = _mm_shuffle_epi32(wCols, pick);
    const __m128i top = _mm_maddubs_epi16(tapPairsSsse3(pa, pb), wc);  // 0-16320: 64 times the value
    const __m128i bottom = _mm_maddubs_epi16(tapPairsSsse3(pa + stride, pb + stride), wc);
    const __m128i v = _mm_add_epi16(top, _mm_mulhrs_epi16(_mm_sub_epi16(bottom, top), _mm_shuffle_epi32(wRows, pick)));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_set1_epi16(32)), 6);
}

__attribute__((target("ssse3"))) void blendFoursSsse3(std::uint32_t* row, int count, std::int32_t s, std::int32_t t,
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
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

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
#if defined(__SSE2__)
        if (i1 - k >= 4) {
            // Every coordinate is within a pixel of the picture, below 2^15 pixels: 32-bit fixed
            // point will do. Shifts of -1 pixel (the border) round down as they must.
            const auto s = static_cast<std::int32_t>(s0 + k * ds), t = static_cast<std::int32_t>(t0 + k * dt);
            const auto ds32 = static_cast<std::int32_t>(ds), dt32 = static_cast<std::int32_t>(dt);
            const auto count = static_cast<int>((i1 - k) & ~std::int64_t{3});
            if (hasSsse3())
                blendFoursSsse3(row + k, count, s, t, ds32, dt32, src, op);
            else
                blendFoursSse2(row + k, count, s, t, ds32, dt32, src, op);
            k += count;
        }
        for (; k < i1; ++k) {
            // The last few inside pixels of the row, one at a time.
            const std::int64_t s = s0 + k * ds, t = t0 + k * dt;
            const int wx = static_cast<int>(s >> (kFix - 7)) & 127, wy = static_cast<int>(t >> (kFix - 7)) & 127;
            const std::uint32_t* p = src.pixels + (t >> kFix) * src.stride + (s >> kFix);
            __m128i h = blend4(p, p + src.stride, _mm_set1_epi16(static_cast<short>(128 - wy)),
                               _mm_set1_epi16(static_cast<short>(wy)), _mm_set1_epi32((wx << 16) | (128 - wx)));
            h = _mm_packs_epi32(h, h);
            if (op < 256) h = _mm_srli_epi16(_mm_mullo_epi16(h, _mm_set1_epi16(static_cast<short>(op))), 8);
            const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[k])), _mm_setzero_si128());
            const __m128i o = over2(h, d);
            row[k] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(o, o)));
        }
#endif
        for (; k < o1; ++k) careful(k);
    }
}

}  // namespace

Compositor::Compositor() { resize(960, 640); }

Compositor::~Compositor() {
    if (target_) pixman_image_unref(target_);
}

void Compositor::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (target_ && width == width_ && height == height_) return;
    if (target_) pixman_image_unref(target_);
    width_ = width;
    height_ = height;
    frame_.assign(static_cast<size_t>(width_) * height_, background_);
    target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, frame_.data(), width_ * 4);
}

void Compositor::setDesignSize(Size points) {
    if (points.width > 0.f && points.height > 0.f) design_ = points;
}

void Compositor::setBackground(std::uint32_t rgb) { background_ = 0xff000000u | (rgb & 0xffffffu); }

void Compositor::draw(const DrawList& list) {
    std::fill(frame_.begin(), frame_.end(), background_);
    drawOver(list);
}

void Compositor::drawOver(const DrawList& list) {
    for (const DrawQuad& q : list.quads()) {
        if (q.opacity <= 0.f || q.size.width <= 0.f || q.size.height <= 0.f) continue;
        if (q.texture)
            drawQuad(q);
        else
            fillQuad(q);
    }
}

std::uint32_t Compositor::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return frame_[static_cast<size_t>(y) * width_ + x];
}

// Node space -> frame pixels: the node's world transform, then design points (y up) onto the
// frame (y down) with exact fit.
static Map nodeToFrame(const DrawQuad& q, Size design, int width, int height) {
    const double sx = width / static_cast<double>(design.width);
    const double sy = height / static_cast<double>(design.height);
    const Map world{q.world.a, q.world.b, q.world.c, q.world.d, q.world.tx, q.world.ty};
    const Map frame{sx, 0, 0, -sy, 0, design.height * sy};
    return world.then(frame);
}

void Compositor::drawQuad(const DrawQuad& q) {
    const Texture& texture = *q.texture;
    // The part of the picture shown, in whole texture pixels.
    const int sx0 = std::clamp(static_cast<int>(std::lround(q.source.origin.x)), 0, texture.width());
    const int sy0 = std::clamp(static_cast<int>(std::lround(q.source.origin.y)), 0, texture.height());
    const int sx1 = std::clamp(static_cast<int>(std::lround(q.source.maxX())), 0, texture.width());
    const int sy1 = std::clamp(static_cast<int>(std::lround(q.source.maxY())), 0, texture.height());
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
    const bool whole = sx0 == 0 && sy0 == 0 && sw == texture.width() && sh == texture.height();
    const bool tinted = !(q.color == Color3B{});
    const pixman_op_t op = q.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;

    if (!upright && op == PIXMAN_OP_OVER) {
        TextureImages::Copy& copy = copyOf(texture, images, q.color);
        // Only a whole picture has its transparent border around the part shown.
        const SourceView view{copy.origin() + static_cast<size_t>(sy0) * copy.stride + sx0, sw, sh, copy.stride, whole};
        blendTurned(frame_.data(), width_, box, view, toFrame.inverse(), q.opacity);
        return;
    }

    const std::uint32_t* pixels = texture.pixels();
    int stride = texture.width();
    pixman_image_t* src = images.base.image;
    if (tinted) {
        TextureImages::Copy& copy = copyOf(texture, images, q.color);
        pixels = copy.origin();
        stride = copy.stride;
        if (!copy.image.image) copy.image = ImageRef(wrap(pixels, texture.width(), texture.height(), stride));
        src = copy.image.image;
    }
    ImageRef own;
    if (!whole) {
        own = ImageRef(wrap(pixels + static_cast<size_t>(sy0) * stride + sx0, sw, sh, stride));
        src = own.image;
    }
    if (!src) return;

    ImageRef mask;
    if (q.opacity < 1.f) {
        const pixman_color_t alpha = premultipliedColor({255, 255, 255}, q.opacity);
        mask = ImageRef(pixman_image_create_solid_fill(&alpha));
    }
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;

    if (isUnitTranslation(toFrame)) {
        // A plain copy: no transform, so pixman takes its fastest blending loops.
        pixman_image_set_transform(src, nullptr);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
        const int ox = static_cast<int>(std::lround(toFrame.tx)), oy = static_cast<int>(std::lround(toFrame.ty));
        pixman_image_composite32(op, src, mask.image, target_, box.x0 - ox, box.y0 - oy, 0, 0, box.x0, box.y0, w, h);
        return;
    }
    pixman_image_set_repeat(src, upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    const pixman_transform_t t = toPixman(toFrame.inverse());
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, isPixelAligned(toFrame) ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                            nullptr, 0);
    pixman_image_composite32(op, src, mask.image, target_, box.x0, box.y0, 0, 0, box.x0, box.y0, w, h);
    pixman_image_set_transform(src, nullptr);
}

void Compositor::fillQuad(const DrawQuad& q) {
    const Map toFrame = nodeToFrame(q, design_, width_, height_);
    const pixman_color_t color = premultipliedColor(q.color, q.opacity);
    const pixman_op_t op = q.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    if (near(toFrame.b, 0) && near(toFrame.c, 0)) {
        const Box box = roundedBoundsOf(toFrame, q.size.width, q.size.height, width_, height_);
        if (box.empty()) return;
        const pixman_rectangle16_t rect{static_cast<std::int16_t>(box.x0), static_cast<std::int16_t>(box.y0),
                                        static_cast<std::uint16_t>(box.x1 - box.x0),
                                        static_cast<std::uint16_t>(box.y1 - box.y0)};
        pixman_image_fill_rectangles(op, target_, &color, 1, &rect);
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
    const pixman_triangle_t tris[2] = {{pt(0), pt(1), pt(2)}, {pt(0), pt(2), pt(3)}};
    ImageRef solid(pixman_image_create_solid_fill(&color));
    pixman_composite_triangles(op, solid.image, target_, PIXMAN_a8, 0, 0, 0, 0, 2, tris);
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
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    if (!ok && error) *error = image.message[0] ? image.message : "write failed";
    png_image_free(&image);
    return ok;
}

}  // namespace engine
