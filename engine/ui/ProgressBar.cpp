/*
 * Shows a share of a picture by cropping it, not squeezing it, and provides an action that
 * animates the share. The setters clamp their values, shownRect() combines them into a rectangle,
 * and draw() cuts the matching piece of texture and places it there. The action moves the bar
 * through setPercentage(), so its values are clamped too.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"

namespace engine {

Ref<ProgressBar> ProgressBar::create(std::string_view picture) {
    auto bar = std::make_shared<ProgressBar>();
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->texture_ = findPicture(picture);
    if (bar->texture_)
        bar->setContentSize({static_cast<float>(bar->texture_->width()), static_cast<float>(bar->texture_->height())});
    return bar;
}

void ProgressBar::setMidpoint(Vec2 midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f)};
}

void ProgressBar::setBarChangeRate(Vec2 rate) {
    rate_ = {std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f)};
}

void ProgressBar::setPercentage(float percent) {
    // NaN would pass through clamp and spoil the rectangle, so any non-finite value, infinity
    // included, becomes 0.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

float ProgressBar::percentage() const { return percent_; }

Rect ProgressBar::shownRect() const {
    // In each axis the shown share is 1 - rate * (1 - p): the whole length in an axis that does
    // not change, p of it in one that does, placed so the midpoint stays where it is.
    const float p = percent_ / 100.f;
    const float fx = 1.f - rate_.x * (1.f - p);
    const float fy = 1.f - rate_.y * (1.f - p);
    // The hidden share is split around the midpoint. At 25% with rate 1, midpoint 0.5 and width
    // 200, fx is 0.25 and x0 is 0.375, so x runs from 75 to 125.
    const float x0 = midpoint_.x * (1.f - fx);
    const float y0 = midpoint_.y * (1.f - fy);
    const Size s = contentSize();
    return {x0 * s.width, y0 * s.height, fx * s.width, fy * s.height};
}

void ProgressBar::draw(DrawList& list, const Affine& world, float opacity) {
    if (!texture_ || opacity <= 0.f) return;
    const Rect shown = shownRect();
    const Size s = contentSize();
    // An empty bar adds no quad, and the size checks keep the divisions below from dividing by
    // zero.
    if (shown.size.width <= 0.f || shown.size.height <= 0.f || s.width <= 0.f || s.height <= 0.f) return;
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    DrawQuad q;
    q.texture = texture_.get();
    // Texture rows run top to bottom; the node's y runs upwards.
    q.source = {shown.minX() / s.width * tw, (1.f - shown.maxY() / s.height) * th,
                shown.size.width / s.width * tw, shown.size.height / s.height * th};
    q.size = shown.size;
    // The shift is in the bar's own space, ahead of the world transform, so it scales and turns
    // with the bar.
    q.world = world.after(Affine::translation(shown.minX(), shown.minY()));
    q.opacity = opacity / 255.f;
    q.color = color();
    list.add(q);
}

namespace {

class ProgressTo : public FiniteTimeAction {
public:
    ProgressTo(float seconds, float percent) : FiniteTimeAction(seconds), to_(percent) {}
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        bar_ = dynamic_cast<ProgressBar*>(target);
        // Read at start, not at construction, so the fill continues from whatever the bar shows
        // then. On a target that is not a bar the action does nothing.
        from_ = bar_ ? bar_->percentage() : 0.f;
    }
    void update(float t) override {
        // The last update writes the exact target, free of rounding; from 20 to 80, t = 0.5 gives
        // 50.
        if (bar_) bar_->setPercentage(t >= 1.f ? to_ : from_ + (to_ - from_) * t);
    }

private:
    ProgressBar* bar_ = nullptr;
    float from_ = 0.f, to_;
};

}  // namespace

namespace act {
ActionRef progressTo(float seconds, float percent) { return std::make_shared<ProgressTo>(seconds, percent); }
}  // namespace act

}  // namespace engine
