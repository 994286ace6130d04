/*
 * Collects what one touch met and announces at most one refusal when it is closed. Between open
 * and close the tests set the answered flag or note a reason; later reasons are dropped, and an
 * answer before or after a reason cancels the refusal.
 */
#include "screen/TouchVerdict.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

// Only a reference is kept, so the screen must outlive this object; its name is read when a
// refusal is traced, so a name given after construction still counts.
TouchVerdict::TouchVerdict(const engine::Node& screen) : screen_(screen) {}

void TouchVerdict::open() {
    open_ = true;
    answered_ = false;
    met_.clear();
}

bool TouchVerdict::test(bool live, const engine::Node* node, engine::Vec2 p, Waits waits) {
    if (!node || !node->boundingBox().containsPoint(p)) return false;
    if (live) {
        answered_ = true;
        return true;
    }
    if (met_.empty()) met_ = reasonFor(node->name(), waits);
    return false;
}

bool TouchVerdict::test(bool live, const engine::Rect& box, std::string_view name, engine::Vec2 p, Waits waits) {
    if (!box.containsPoint(p)) return false;
    if (live) {
        answered_ = true;
        return true;
    }
    if (met_.empty()) met_ = reasonFor(name, waits);
    return false;
}

void TouchVerdict::metNotLive(std::string reason) {
    if (met_.empty()) met_ = std::move(reason);
}

void TouchVerdict::close() {
    // A second close finds open_ false and stays silent.
    if (open_ && !answered_ && !met_.empty()) refuse(met_);
    open_ = false;
    met_.clear();
}

void TouchVerdict::refuse(std::string_view reason) const {
    engine::trace::announce(engine::trace::Refused{screen_.name(), std::string(reason)});
}

std::string TouchVerdict::reasonFor(std::string_view name, Waits waits) {
    const std::string n = name.empty() ? std::string("the node") : std::string(name);
    return waits == Waits::Task ? "the task of " + n + " is not ready" : n + " is not live yet";
}
