#include "engine/render/Compositor.h"

#include <pixman.h>
#include <png.h>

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
    struct Tinted {
        Color3B color;
        std::vector<std::uint32_t> pixels;
        ImageRef image;
    };
    std::vector<Tinted> tinted;  // most recently used first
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

// The pixels of `texture` with each colour channel multiplied by `color` (alpha unchanged).
const std::uint32_t* tintedPixels(const Texture& texture, TextureImages& images, Color3B color) {
    auto& list = images.tinted;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].color == color) {
            if (i != 0) std::rotate(list.begin(), list.begin() + i, list.begin() + i + 1);
            return list.front().pixels.data();
        }
    }
    TextureImages::Tinted t;
    t.color = color;
    const size_t n = static_cast<size_t>(texture.width()) * texture.height();
    t.pixels.resize(n);
    const std::uint32_t* src = texture.pixels();
    for (size_t i = 0; i < n; ++i) {
        const std::uint32_t p = src[i];
        t.pixels[i] = (p & 0xff000000u) | (mul255((p >> 16) & 0xff, color.r) << 16) |
                      (mul255((p >> 8) & 0xff, color.g) << 8) | mul255(p & 0xff, color.b);
    }
    if (list.size() >= kTintsKept) list.pop_back();
    list.insert(list.begin(), std::move(t));
    return list.front().pixels.data();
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

// The pixels touched by the transformed rectangle (0,0)-(w,h), clipped to the frame.
Box boundsOf(const Map& m, double w, double h, int frameW, int frameH) {
    double xs[4], ys[4];
    m.apply(0, 0, xs[0], ys[0]);
    m.apply(w, 0, xs[1], ys[1]);
    m.apply(0, h, xs[2], ys[2]);
    m.apply(w, h, xs[3], ys[3]);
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
    const Box box = upright ? roundedBoundsOf(toFrame, sw, sh, width_, height_)
                            : boundsOf(toFrame, sw, sh, width_, height_);
    if (box.empty()) return;

    TextureImages& images = imagesOf(texture);
    const bool whole = sx0 == 0 && sy0 == 0 && sw == texture.width() && sh == texture.height();
    const bool tinted = !(q.color == Color3B{});
    const std::uint32_t* pixels = tinted ? tintedPixels(texture, images, q.color) : texture.pixels();
    ImageRef own;
    pixman_image_t* src = nullptr;
    if (whole && !tinted) {
        src = images.base.image;
    } else if (whole) {
        src = images.tinted.front().image.image;
        if (!src) src = (images.tinted.front().image = ImageRef(wrap(pixels, sw, sh, texture.width()))).image;
    } else {
        own = ImageRef(wrap(pixels + static_cast<size_t>(sy0) * texture.width() + sx0, sw, sh, texture.width()));
        src = own.image;
    }
    if (!src) return;

    ImageRef mask;
    if (q.opacity < 1.f) {
        const pixman_color_t alpha = premultipliedColor({255, 255, 255}, q.opacity);
        mask = ImageRef(pixman_image_create_solid_fill(&alpha));
    }
    const pixman_op_t op = q.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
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
    logf("picture %s: cannot be written (%s)", path.c_str(), error.c_str());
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
