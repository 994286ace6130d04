#pragma once
// Depends on: events, render, scene.
//
// Image buttons in a menu: a menu holds image buttons and answers touches on them (a swallowing
// listener at scene-graph priority). A press calls the button's action on touch end inside it.
// An item shows its selected picture while the finger is down on it. Each finger is its own
// press: a second finger on another item neither ends nor takes the first one's. Disabled
// items, disabled menus and hidden ones claim no touch.

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/scene/Sprite.h"

namespace engine {

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(MenuItemImage* sender)>;
    // An item of the normal picture's size, anchored at its centre.
    static Ref<MenuItemImage> create(std::string_view normal, std::string_view pressed, Callback action);
    const char* typeName() const override { return "button"; }
    // Changes a picture; a new normal picture sets the item's size.
    void setNormalImage(std::string_view picture);
    void setSelectedImage(std::string_view picture);
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void activate();  // runs the action (as a press does); nothing when disabled
    // The finger is down on the item.
    void setSelected(bool selected) { isSelected_ = selected; }
    bool isSelected() const { return isSelected_; }
    // The picture shown now (selected or normal).
    const std::string& pictureName() const;

    void draw(DrawList& list, const Affine& world, float opacity) override;

private:
    Ref<Texture> normal_, selectedTexture_;
    std::string normalName_, selectedName_;
    Callback action_;
    bool enabled_ = true;
    bool isSelected_ = false;
};

class Menu : public Node {
public:
    // A menu over the design area at the origin, holding `items`.
    static Ref<Menu> create(std::vector<Ref<MenuItemImage>> items = {});
    const char* typeName() const override { return "menu"; }
    void addItem(const Ref<MenuItemImage>& item);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

private:
    MenuItemImage* itemAt(Vec2 world) const;
    bool shown() const;

    bool enabled_ = true;
    std::map<int, Weak<Node>> pressed_;  // finger -> the item its claimed touch began on
};

}  // namespace engine
