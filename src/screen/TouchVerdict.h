#pragma once
// Depends on: engine/core (the trace), engine/scene. Used by: every screen's touch handling
// (levels/MiniGameFrame and the level helpers, menus).
//
// The verdict on a touch a screen is handed: whether anything answered it, and what it met that
// does not answer now. A screen opens the verdict when a touch begins, its tests record what the
// touch met, and closing it traces a touch that nothing answered but that lay on something not
// live as one "refused" event {"screen": the layer's name, "reason": ...}:
//
//   verdict.open();
//   if (verdict.test(roseReady_, roseBtn_, p)) scatterPetals();   // answered, or roseBtn noted
//   ...
//   verdict.close();   // "the task of roseBtn is not ready" when nothing answered
//
// A touch on nothing that answers or waits is no refusal. What is turned away without a test (the
// touch gate closed, a tool let go off its target) is traced at once with refuse().

#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

class TouchVerdict {
public:
    // What a node that does not answer is waiting for.
    enum class Waits {
        Task,    // its task has not come yet (or is over): "the task of NAME is not ready"
        Button,  // a button that answers later: "NAME is not live yet"
    };

    // Refusals are traced with `screen`'s name (a layer named after its class).
    explicit TouchVerdict(const engine::Node& screen);

    // A touch begins: nothing answered it yet, it met nothing.
    void open();
    // The node's box (its parent's space) holds p: when `live` the touch is answered and the
    // result is true; otherwise the node is noted as what the touch met (the first such counts).
    // A null node holds nothing.
    bool test(bool live, const engine::Node* node, engine::Vec2 p, Waits waits = Waits::Task);
    // The same with a box of the caller's own (`name` for the reason).
    bool test(bool live, const engine::Rect& box, std::string_view name, engine::Vec2 p, Waits waits = Waits::Task);
    // Something answered the touch (a test of the screen's own).
    void answered() { answered_ = true; }
    // The touch met something that does not answer, for this reason (the first one counts).
    void metNotLive(std::string reason);
    // The handler is done: the refusal is traced when nothing answered and something was met.
    void close();
    bool isAnswered() const { return answered_; }

    // Traces a refusal now.
    void refuse(std::string_view reason) const;

    // The reason for a node of that kind ("the task of roseBtn is not ready").
    static std::string reasonFor(std::string_view name, Waits waits);

private:
    const engine::Node& screen_;
    bool open_ = false;
    bool answered_ = false;
    std::string met_;  // the reason of the first thing met that does not answer
};
