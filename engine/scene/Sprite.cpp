/*
 * Turns a picture name into a texture and the texture into one quad per draw. The setters keep
 * source rectangle and content size in step, while draw() reads both, so a content size changed
 * later stretches the picture.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/Context.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"

namespace engine {

Ref<Sprite> Sprite::create(std::string_view file) {
    auto s = std::make_shared<Sprite>();
    s->setAnchorPoint({0.5f, 0.5f});
    s->setTexture(file);
    return s;
}

Ref<Sprite> Sprite::create(std::string_view file, const Rect& rect) {
    // The order matters: loading the picture resets the rectangle to the whole texture, so `rect`
    // must come second. With a missing picture the sprite still takes the size of `rect`.
    auto s = create(file);
    s->setTextureRect(rect);
    return s;
}

Ref<Sprite> Sprite::createEmpty(Size size) {
    auto s = std::make_shared<Sprite>();
    s->setAnchorPoint({0.5f, 0.5f});
    s->setContentSize(size);
    return s;
}

void Sprite::setTexture(std::string_view file) {
    // Stored before the lookup, so the name survives a missing picture and the other overload
    // finds it already filled.
    pictureName_ = std::string(file);
    TextureCache* cache = Context::find<TextureCache>();
    Ref<Texture> t = cache ? cache->get(file) : nullptr;
    if (t) {
        setTexture(std::move(t));
    } else {
        texture_.reset();  // keep the old size: a swap to a missing picture must not move things
    }
}

void Sprite::setTexture(Ref<Texture> texture) {
    texture_ = std::move(texture);
    if (!texture_) return;
    if (pictureName_.empty()) pictureName_ = texture_->name();
    rect_ = {0.f, 0.f, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
    setContentSize(rect_.size);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(DrawList& list, const Affine& world, float opacity) {
    if (!texture_ || opacity <= 0.f) return;
    DrawQuad q;
    q.texture = texture_.get();
    q.source = rect_;
    q.size = contentSize();
    q.world = world;
    if (flipX_) {
        // Mirrors within the sprite's own box, x becoming width - x: at width 100, a point at 30
        // lands on 70.
        q.world = world.after(Affine{-1.f, 0.f, 0.f, 1.f, contentSize().width, 0.f});
    }
    // Node opacity runs to 255, the quad's to 1: 51 becomes 0.2.
    q.opacity = opacity / 255.f;
    q.color = color();
    list.add(q);
}

}  // namespace engine
