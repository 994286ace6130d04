/*
 * Draws a button as one picture chosen by its state and turns touches into callback events.
 * create() loads the pictures and registers a swallowing listener, whose handlers hold the button
 * weakly and do nothing useful once it is gone. A claimed touch drives highlighted_, which draw()
 * reads to choose the picture, and events reach the owner through fire().
 */
#include "engine/ui/Button.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/Events.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

bool shownInTree(const Node* node) {
    // Each node's own flag says nothing about its parents, so the walk goes up to the root; one
    // hidden ancestor is enough to refuse the touch.
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

void addPictureQuad(DrawList& list, const Texture* texture, Size size, const Affine& world,
                    float opacity, Color3B color) {
    if (!texture || opacity <= 0.f) return;
    DrawQuad q;
    q.texture = texture;
    q.source = {0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    q.size = size;
    q.world = world;
    // Node opacity runs 0 to 255 and the quad takes 0 to 1, so 51 becomes 0.2.
    q.opacity = opacity / 255.f;
    q.color = color;
    list.add(q);
}

}  // namespace

Ref<Button> Button::create(std::string_view normal, std::string_view pressed, std::string_view disabled) {
    auto b = std::make_shared<Button>();
    b->setAnchorPoint({0.5f, 0.5f});
    b->normal_ = findPicture(normal);
    // An empty or repeated name shares the normal texture without another look-up. The checks
    // after it do the same for a picture that was not found, but nothing stands in for a missing
    // normal one.
    b->pressed_ = pressed.empty() || pressed == normal ? b->normal_ : findPicture(pressed);
    b->disabled_ = disabled.empty() || disabled == normal ? b->normal_ : findPicture(disabled);
    if (!b->pressed_) b->pressed_ = b->normal_;
    if (!b->disabled_) b->disabled_ = b->normal_;
    if (b->normal_)
        b->setContentSize({static_cast<float>(b->normal_->width()), static_cast<float>(b->normal_->height())});

    auto listener = TouchListener::create();
    listener->swallowTouches = true;
    Weak<Node> weak = b->weak();
    auto self = [weak] { return std::static_pointer_cast<Button>(weak.lock()); };
    listener->onTouchBegan = [self](Touch& t) {
        auto button = self();
        if (!button || !button->enabled_ || !button->touchEnabled_ || !shownInTree(button.get()) ||
            !button->hit(t.location))
            return false;
        button->highlighted_ = true;
        button->fire(TouchEvent::Began);
        return true;
    };
    listener->onTouchMoved = [self](Touch& t) {
        if (auto button = self()) {
            // Sliding off drops the pressed look and sliding back restores it; the touch stays
            // claimed and Moved is sent either way.
            button->highlighted_ = button->hit(t.location);
            button->fire(TouchEvent::Moved);
        }
    };
    listener->onTouchEnded = [self](Touch& t) {
        if (auto button = self()) {
            // Cleared before fire(), so the callback already sees isHighlighted() as false.
            button->highlighted_ = false;
            button->fire(button->hit(t.location) ? TouchEvent::Ended : TouchEvent::Cancelled);
        }
    };
    listener->onTouchCancelled = [self](Touch&) {
        if (auto button = self()) {
            button->highlighted_ = false;
            button->fire(TouchEvent::Cancelled);
        }
    };
    if (EventDispatcher* dispatcher = EventDispatcher::current())
        dispatcher->addListenerWithSceneGraphPriority(listener, b.get());
    return b;
}

void Button::addTouchEventListener(Callback callback) { callback_ = std::move(callback); }

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
}

bool Button::isEnabled() const { return enabled_; }

void Button::setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

bool Button::hit(Vec2 world) const {
    // Testing in the button's own space keeps the rectangle right when it or a parent is moved,
    // scaled or rotated. The edges count as inside: a width of 100 accepts x = 100.
    const Vec2 p = convertToNodeSpace(world);
    const Size s = contentSize();
    return p.x >= 0.f && p.y >= 0.f && p.x <= s.width && p.y <= s.height;
}

void Button::fire(TouchEvent event) {
    Ref<Node> keep = self();  // the callback may take the button out of the tree
    // Calls a copy, because the callback may replace callback_ through addTouchEventListener()
    // while it runs.
    auto callback = callback_;
    if (callback) callback(this, event);
}

void Button::draw(DrawList& list, const Affine& world, float opacity) {
    const Texture* t = !enabled_ ? disabled_.get() : highlighted_ ? pressed_.get() : normal_.get();
    addPictureQuad(list, t, contentSize(), world, opacity, color());
}

}  // namespace engine
