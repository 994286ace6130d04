#pragma once
// A horizontal progress bar: shows the part of its picture given by the percentage, growing
// from the midpoint in the direction of the change rate.

#include <string_view>

#include "engine/actions/Action.h"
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
    // 0 to 100.
    void setPercentage(float percent);
    float percentage() const;
};

namespace act {
// Fills a progress bar from its current percentage to `percent` in `seconds`.
ActionRef progressTo(float seconds, float percent);
}  // namespace act

}  // namespace engine
