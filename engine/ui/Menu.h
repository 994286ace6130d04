#pragma once
// Image buttons in a menu: a menu holds image buttons and answers touches on them (a swallowing
// listener at scene-graph priority). A press calls the button's action on touch end inside it.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/Sprite.h"

namespace engine {

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(MenuItemImage* sender)>;
    static Ref<MenuItemImage> create(std::string_view normal, std::string_view pressed, Callback action);
    const char* typeName() const override { return "button"; }
    void setNormalImage(std::string_view picture);
    void setSelectedImage(std::string_view picture);
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void activate();  // runs the action (as a press does)
};

class Menu : public Node {
public:
    static Ref<Menu> create(std::vector<Ref<MenuItemImage>> items = {});
    const char* typeName() const override { return "menu"; }
    void addItem(const Ref<MenuItemImage>& item);
    void setEnabled(bool enabled);
};

}  // namespace engine
