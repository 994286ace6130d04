#pragma once
// A button widget as scene files make it ("button" nodes): pictures for normal, pressed and
// disabled, and a callback for every touch event on it (began, moved, ended, cancelled).

#include <functional>
#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

class Button : public Node {
public:
    enum class TouchEvent { Began, Moved, Ended, Cancelled };
    using Callback = std::function<void(Button* sender, TouchEvent event)>;
    static Ref<Button> create(std::string_view normal, std::string_view pressed = {},
                              std::string_view disabled = {});
    const char* typeName() const override { return "button"; }
    void addTouchEventListener(Callback callback);
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void setTouchEnabled(bool enabled);
};

}  // namespace engine
