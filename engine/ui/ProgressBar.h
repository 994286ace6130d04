#pragma once
// Depends on: actions, render, scene.
//
// A horizontal progress bar: shows the part of its picture given by the percentage, growing
// from the midpoint in the direction of the change rate. Its size is the picture's, anchored at
// its centre; a missing picture draws nothing (reported).

#include <string_view>

#include "engine/actions/Action.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ProgressBar : public Node {
public:
    static Ref<ProgressBar> create(std::string_view picture);
    const char* typeName() const override { return "progress"; }
    // Where the bar grows from, 0..1 in each axis ((0, 0.5): from the left edge).
    void setMidpoint(Vec2 midpoint);
    // Which axes the bar changes in ((1, 0): horizontal only).
    void setBarChangeRate(Vec2 rate);
    // 0 to 100 (clamped).
    void setPercentage(float percent);
    float percentage() const;
    // The part of the content rectangle shown now, in the bar's own space (points).
    Rect shownRect() const;

    void draw(DrawList& list, const Affine& world, float opacity) override;

private:
    Ref<Texture> texture_;
    Vec2 midpoint_{0.f, 0.5f};
    Vec2 rate_{1.f, 0.f};
    float percent_ = 0.f;
};

namespace act {
// Fills a progress bar from its current percentage to `percent` in `seconds`.
ActionRef progressTo(float seconds, float percent);
}  // namespace act

}  // namespace engine
