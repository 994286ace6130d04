#pragma once
// Depends on: core.
//
// A picture in memory: premultiplied ARGB, 32 bits a pixel, rows top to bottom (the layout the
// compositor blends from directly).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint32_t> pixels, std::string name = {})
        : width_(width), height_(height), pixels_(std::move(pixels)), name_(std::move(name)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }  // the name it was loaded under
    const std::uint32_t* pixels() const { return pixels_.data(); }
    std::uint32_t* pixels() { return pixels_.data(); }
    // Renderer-private data (the compositor's pixman image and tinted copies), owned by the
    // texture and made on first draw. Whoever changes the pixels after a draw resets it.
    mutable std::shared_ptr<void> backendData;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    std::string name_;
};

}  // namespace engine
