/*
 * Lets one swallowing listener per menu serve all its picture items. A touch that begins on an
 * item is recorded in pressed_ under the finger's id; moves update the item's selected look, and
 * the end or cancel removes the entry, with an end inside the item running its action. Items draw
 * themselves from the selected flag set here. The handlers and pressed_ hold weak references, so a
 * menu or item may go away in the middle of a touch.
 */
#include "engine/ui/Menu.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/Events.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"

namespace engine {
namespace {

bool shownInTree(const Node* node) {
    // Starts at the menu itself and climbs to the root, since a hidden ancestor hides the menu
    // without changing its own flag.
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

bool contains(const Node& node, Vec2 world) {
    // The point is taken into the node's own space, where the rectangle starts at (0, 0) whatever
    // the anchor, scale or rotation; its edges count as inside.
    const Vec2 p = node.convertToNodeSpace(world);
    const Size s = node.contentSize();
    return p.x >= 0.f && p.y >= 0.f && p.x <= s.width && p.y <= s.height;
}

}  // namespace

// ---------------------------------------------------------------- MenuItemImage

Ref<MenuItemImage> MenuItemImage::create(std::string_view normal, std::string_view pressed, Callback action) {
    auto item = std::make_shared<MenuItemImage>();
    item->setAnchorPoint({0.5f, 0.5f});
    item->action_ = std::move(action);
    item->setNormalImage(normal);
    item->setSelectedImage(pressed);
    return item;
}

void MenuItemImage::setNormalImage(std::string_view picture) {
    normalName_ = std::string(picture);
    normal_ = findPicture(picture);
    // A picture that is not found leaves the item at its earlier size.
    if (normal_) setContentSize({static_cast<float>(normal_->width()), static_cast<float>(normal_->height())});
}

void MenuItemImage::setSelectedImage(std::string_view picture) {
    selectedName_ = std::string(picture);
    // Without a selected texture, draw() and pictureName() fall back to the normal picture.
    if (!picture.empty()) selectedTexture_ = findPicture(picture);
    else selectedTexture_.reset();
}

void MenuItemImage::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) isSelected_ = false;
}

bool MenuItemImage::isEnabled() const { return enabled_; }

void MenuItemImage::activate() {
    if (!enabled_ || !action_) return;
    Ref<Node> keep = self();  // the action may take the item out of the tree
    auto action = action_;
    action(this);
}

const std::string& MenuItemImage::pictureName() const {
    // Uses the same test as draw(), so the name matches the picture shown; change the two
    // together.
    return isSelected_ && selectedTexture_ ? selectedName_ : normalName_;
}

void MenuItemImage::draw(DrawList& list, const Affine& world, float opacity) {
    const Texture* t = isSelected_ && selectedTexture_ ? selectedTexture_.get() : normal_.get();
    if (!t || opacity <= 0.f) return;
    DrawQuad q;
    q.texture = t;
    q.source = {0.f, 0.f, static_cast<float>(t->width()), static_cast<float>(t->height())};
    q.size = contentSize();
    q.world = world;
    q.opacity = opacity / 255.f;
    q.color = color();
    list.add(q);
}

// ---------------------------------------------------------------- Menu

Ref<Menu> Menu::create(std::vector<Ref<MenuItemImage>> items) {
    auto menu = std::make_shared<Menu>();
    const Stage* stage = Stage::current();
    // With no stage running the menu takes the default design size, so it can still be created.
    menu->setContentSize(stage ? stage->designSize() : Stage::kDefaultDesignSize);
    for (auto& item : items) menu->addItem(item);

    auto listener = TouchListener::create();
    listener->swallowTouches = true;
    Weak<Node> weak = menu->weak();
    auto self = [weak] { return std::static_pointer_cast<Menu>(weak.lock()); };
    listener->onTouchBegan = [self](Touch& t) {
        auto menu = self();
        if (!menu || !menu->enabled_ || !menu->shown()) return false;
        MenuItemImage* item = menu->itemAt(t.location);
        // Returning false leaves the touch unclaimed, so a press between items is not swallowed by
        // the menu.
        if (!item) return false;
        item->setSelected(true);
        menu->pressed_[t.id] = item->weak();
        return true;
    };
    // The item a finger pressed, and whether another finger still holds it down.
    auto pressedBy = [](Menu& menu, int finger, bool& heldByAnother) {
        heldByAnother = false;
        const auto it = menu.pressed_.find(finger);
        auto item = it == menu.pressed_.end() ? nullptr : std::static_pointer_cast<MenuItemImage>(it->second.lock());
        // With fingers 1 and 2 both on one item, asking for finger 1 gives that item and sets
        // heldByAnother, so lifting finger 1 leaves it selected. A destroyed item locks to null
        // and never counts as held.
        for (const auto& [other, weak] : menu.pressed_)
            if (other != finger && item && weak.lock() == item) heldByAnother = true;
        return item;
    };
    listener->onTouchMoved = [self, pressedBy](Touch& t) {
        auto menu = self();
        if (!menu) return;
        bool held = false;
        if (auto item = pressedBy(*menu, t.id, held))
            item->setSelected(held || (item->isEnabled() && contains(*item, t.location)));
    };
    listener->onTouchEnded = [self, pressedBy](Touch& t) {
        auto menu = self();
        if (!menu) return;
        bool held = false;
        auto item = pressedBy(*menu, t.id, held);
        // Erased only after pressedBy() has read the entry, yet before the early return and the
        // action, so no path leaves a finished finger behind.
        menu->pressed_.erase(t.id);
        if (!item) return;
        // The look is settled before the action runs, so the action sees the item released unless
        // another finger holds it.
        item->setSelected(held);
        // The parent test stops an item that was removed or moved to another menu during the press
        // from acting; activate() checks the item's own enabled flag.
        if (menu->enabled_ && item->parent() == menu.get() && contains(*item, t.location)) item->activate();
    };
    listener->onTouchCancelled = [self, pressedBy](Touch& t) {
        auto menu = self();
        if (!menu) return;
        bool held = false;
        if (auto item = pressedBy(*menu, t.id, held)) item->setSelected(held);
        menu->pressed_.erase(t.id);
    };
    if (EventDispatcher* dispatcher = EventDispatcher::current())
        dispatcher->addListenerWithSceneGraphPriority(listener, menu.get());
    return menu;
}

void Menu::addItem(const Ref<MenuItemImage>& item) {
    // Null entries are skipped, so the list given to create() may contain them.
    if (item) addChild(item);
}

void Menu::setEnabled(bool enabled) { enabled_ = enabled; }

bool Menu::shown() const { return shownInTree(this); }

MenuItemImage* Menu::itemAt(Vec2 world) const {
    // The top-most item first: children are kept in drawing order.
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(it->get());
        // A hidden or disabled item does not block the one beneath it: the search goes on to the
        // next child.
        if (item && item->isVisible() && item->isEnabled() && contains(*item, world)) return item;
    }
    return nullptr;
}

}  // namespace engine
