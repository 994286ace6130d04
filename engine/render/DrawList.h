#pragma once
// What one frame draws: a list of textured quads in drawing order, in design points, built by a
// walk of the scene graph and handed to the compositor.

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

private:
    std::vector<DrawQuad> quads_;
};

}  // namespace engine
