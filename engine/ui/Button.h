#pragma once
// Depends on: events, render, scene.
//
// A button widget as scene files make it ("button" nodes): pictures for normal, pressed and
// disabled, and a callback for every touch event on it (began, moved, ended, cancelled).
//
// Its touch listener is registered with the event dispatcher at scene-graph priority when the
// button is made and swallows the touches it claims; removeAllEventListeners() silences it for
// good. A touch is claimed when it begins inside the button's content rectangle while the
// button is enabled, touch-enabled and shown (it and every ancestor visible). A claimed touch
// that ends outside the button is reported as Cancelled.

#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Button : public Node {
public:
    enum class TouchEvent { Began, Moved, Ended, Cancelled };
    using Callback = std::function<void(Button* sender, TouchEvent event)>;
    static Ref<Button> create(std::string_view normal, std::string_view pressed = {},
                              std::string_view disabled = {});
    const char* typeName() const override { return "button"; }
    // Replaces the callback (one per button).
    void addTouchEventListener(Callback callback);
    // A disabled button shows its disabled picture and claims no touch.
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // A button that is not touch-enabled claims no touch but keeps its looks.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // The finger is down on the button (it shows its pressed picture).
    bool isHighlighted() const { return highlighted_; }

    void draw(DrawList& list, const Affine& world, float opacity) override;

private:
    bool hit(Vec2 world) const;
    void fire(TouchEvent event);

    Ref<Texture> normal_, pressed_, disabled_;
    Callback callback_;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool highlighted_ = false;
};

}  // namespace engine
