#pragma once
// Depends on: core.
//
// A picture in memory: premultiplied ARGB, 32 bits a pixel, rows top to bottom (the layout the
// compositor blends from directly).
//
// A picture has a size in points, the size sprites take from it and the unit of the parts of it
// they show, and a size in pixels: the same for a picture made at 1x, twice as large for one
// made at 2x (for frames of at least 1.5 times the design size), whose pixels the compositor
// draws at half their size in points.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Texture {
public:
    // `width` x `height` pixels at `scale` pixels a point (1 or 2); the size in points is the
    // pixel size divided by the scale (a 2x picture has even sides).
    Texture(int width, int height, std::vector<std::uint32_t> pixels, std::string name = {}, int scale = 1)
        : width_(width), height_(height), scale_(scale == 2 ? 2 : 1), pixels_(std::move(pixels)),
          name_(std::move(name)) {}

    // The size in points.
    int width() const { return width_ / scale_; }
    int height() const { return height_ / scale_; }
    // The size in pixels, and pixels a point.
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    int scale() const { return scale_; }
    const std::string& name() const { return name_; }  // the name it was loaded under
    const std::uint32_t* pixels() const { return pixels_.data(); }
    std::uint32_t* pixels() { return pixels_.data(); }
    std::size_t bytes() const { return pixels_.size() * sizeof(std::uint32_t); }
    // Renderer-private data (the compositor's pixman image and tinted copies), owned by the
    // texture and made on first draw. Whoever changes the pixels after a draw resets it.
    mutable std::shared_ptr<void> backendData;

private:
    int width_;
    int height_;
    int scale_;
    std::vector<std::uint32_t> pixels_;
    std::string name_;
};

}  // namespace engine
