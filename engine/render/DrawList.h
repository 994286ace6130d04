#pragma once
// Depends on: core.
//
// What one frame draws: a list of textured quads in drawing order, in design points, built by a
// walk of the scene graph and handed to the compositor.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawQuad {
    const Texture* texture = nullptr;  // null: a solid colour quad
    Rect source;                       // the part of the texture, in texture pixels (y down)
    Size size;                         // the quad's size in the node's space (points)
    Affine world;                      // node space -> design points
    float opacity = 1.f;               // 0..1
    Color3B color;                     // multiplied into the picture
    bool additive = false;             // particles may blend additively
};

class DrawList {
public:
    void clear() { quads_.clear(); }
    void add(const DrawQuad& q) { quads_.push_back(q); }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    // A hash of everything the quads draw (pictures by identity and pixels' address): equal
    // lists draw equal frames.
    std::uint64_t fingerprint() const {
        std::uint64_t h = 14695981039346656037ull;
        auto mix = [&h](const void* data, std::size_t n) {
            const auto* p = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
        };
        for (const DrawQuad& q : quads_) {
            const void* picture[2] = {q.texture, q.texture ? q.texture->pixels() : nullptr};
            const float numbers[13] = {q.source.origin.x, q.source.origin.y, q.source.size.width, q.source.size.height,
                                       q.size.width,      q.size.height,     q.world.a,           q.world.b,
                                       q.world.c,         q.world.d,         q.world.tx,          q.world.ty,
                                       q.opacity};
            const unsigned char rest[4] = {q.color.r, q.color.g, q.color.b, static_cast<unsigned char>(q.additive)};
            mix(picture, sizeof picture);
            mix(numbers, sizeof numbers);
            mix(rest, sizeof rest);
        }
        const std::size_t n = quads_.size();
        mix(&n, sizeof n);
        return h;
    }

private:
    std::vector<DrawQuad> quads_;
};

}  // namespace engine
