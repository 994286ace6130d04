#pragma once
// Depends on: core, render.
//
// A node that shows a picture (or a part of one), tinted by its colour and faded by its opacity.
// A sprite whose picture is missing keeps its size, draws nothing and is reported once.

#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    // A sprite of the whole picture `file` (resolved through the search paths).
    static Ref<Sprite> create(std::string_view file);
    // A sprite of the rectangle `rect` (texture pixels, origin top-left) of `file`.
    static Ref<Sprite> create(std::string_view file, const Rect& rect);
    // A sprite with no picture and the given content size.
    static Ref<Sprite> createEmpty(Size size = {});
    const char* typeName() const override { return "sprite"; }

    // Changes the picture; the content size becomes the new picture's size.
    void setTexture(std::string_view file);
    void setTexture(Ref<Texture> texture);
    // Shows only `rect` of the picture (texture pixels, origin top-left); sets the content size.
    void setTextureRect(const Rect& rect);
    const Ref<Texture>& texture() const { return texture_; }
    const std::string& pictureName() const { return pictureName_; }
    const Rect& textureRect() const { return rect_; }
    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedX() const { return flipX_; }

    void draw(DrawList& list, const Affine& world, float opacity) override;

private:
    Ref<Texture> texture_;
    std::string pictureName_;
    Rect rect_;
    bool flipX_ = false;
};

}  // namespace engine
