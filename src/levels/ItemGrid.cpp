/*
 * Runs a paged picker of item pictures. One hidden sprite is built per picture and family, and the
 * shared page and category decide which of them are shown. Opening shows one page of one category,
 * a touch on an arrow changes the page and opens again, and a touch on an item yields its family
 * and number. The scene nodes must be looked up and the sprites created before opening has
 * anything to show. Helpers alongside it fly a selector picture to a target and play random speech
 * lines.
 */
#include "levels/ItemGrid.h"

#include <climits>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "screen/Music.h"

using namespace engine;
using namespace engine::act;

std::string DressingFamily::appliedPicture(int n) const { return std::string(applied) + std::to_string(n) + ".png"; }

ItemGridValues DressingGrid::gridValues() const {
    ItemGridValues v;
    v.slots = slots;
    v.pages = pages;
    // The order of families becomes the family index that category, hitOrder and item() use.
    for (const auto& f : families) v.gridPictures.emplace_back(f.gridPictures);
    v.hitOrder = hitOrder;
    return v;
}

ItemGrid::ItemGrid(ItemGridValues values) : v_(std::move(values)) {
    // At least one page keeps the modulo in pageAt from dividing by zero.
    if (v_.pages < 1) v_.pages = 1;
}

void ItemGrid::lookUp(Node* sceneRoot) {
    sceneRoot_ = sceneRoot;
    panel_ = findChild(sceneRoot, "itemsGrid");
    up_ = findChild(sceneRoot, "up");
    down_ = findChild(sceneRoot, "down");
    for (int i = 0; i < 2; ++i) {
        cues_[i] = sceneRoot ? sceneRoot->getChildByName("btn" + std::to_string(i)) : nullptr;
        if (!cues_[i]) reportMissing("child", "btn" + std::to_string(i));
        startCuePulse(cues_[i]);
    }
}

// One round takes four seconds: up to 0.6, back to 0.5, then a three-second rest.
void ItemGrid::startCuePulse(Node* cue) {
    if (!cue) return;
    cue->runAction(repeatForever(
        sequence(eased(Curve::BackOut, sequence(scaleTo(0.5f, 0.6f), scaleTo(0.5f, 0.5f))), wait(3.f))));
}

void ItemGrid::createItems() {
    items_.assign(v_.gridPictures.size(), {});
    const int slots = static_cast<int>(v_.slots.size());
    for (size_t f = 0; f < v_.gridPictures.size(); ++f) {
        for (int n = 1; n <= perFamily(); ++n) {
            auto sprite = Sprite::create(v_.gridPictures[f] + std::to_string(n) + ".png");
            // Pages share the slots: with 6 slots, items 1 and 7 both land on slot 0, so
            // visibility alone keeps them apart.
            sprite->setPosition(v_.slots[(n - 1) % slots]);
            sprite->setVisible(false);
            items_[f].push_back(std::move(sprite));
        }
    }
}

// Sprites that already have a parent are skipped, so a repeated call adds none twice.
void ItemGrid::addItemsTo(Node* layer, int z) {
    if (!layer) return;
    for (auto& family : items_)
        for (auto& sprite : family)
            if (!sprite->parent()) layer->addChild(sprite, z);
}

void ItemGrid::hideAtShow() {
    for (Node* n : {panel_, up_, down_, cues_[0], cues_[1]})
        if (n) n->setVisible(false);
}

// Families count from 0 but numbers from 1; anything out of range gives null, which open() and
// itemAt() rely on.
Sprite* ItemGrid::item(int family, int number) const {
    if (family < 0 || family >= static_cast<int>(items_.size())) return nullptr;
    if (number < 1 || number > static_cast<int>(items_[family].size())) return nullptr;
    return items_[family][number - 1].get();
}

void ItemGrid::open() {
    for (Node* n : {panel_, up_, down_})
        if (n) n->setVisible(true);
    for (Node* cue : cues_) {
        if (!cue) continue;
        cue->stopAllActions();
        // A pulse can be stopped halfway, so the resting scale is put back by hand.
        cue->setScale(0.5f, 0.5f);
    }
    cuePulsing = {false, false};
    // Everything is hidden first, or the page or category shown before would stay under the new
    // one.
    for (auto& family : items_)
        for (auto& sprite : family) sprite->setVisible(false);
    const int slots = static_cast<int>(v_.slots.size());
    // With 6 slots, page 1 shows items 7 to 12.
    for (int s = 0; s < slots; ++s)
        if (Sprite* sprite = item(category, page * slots + s + 1)) sprite->setVisible(true);
}

void ItemGrid::close() {
    for (Node* n : {panel_, up_, down_})
        if (n) n->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        // Looked up again by name, as the scene file has them now.
        cues_[i] = sceneRoot_ ? sceneRoot_->getChildByName("btn" + std::to_string(i)) : nullptr;
        if (!cues_[i]) continue;
        cues_[i]->stopAllActions();  // never two pulses at once
        startCuePulse(cues_[i]);
    }
    cuePulsing = {true, true};
    for (auto& family : items_)
        for (auto& sprite : family) sprite->setVisible(false);
}

// Hidden arrows are ignored, so a closed grid returns false. Pages wrap: of 3, up goes from 2 to 0
// and down from 0 to 2.
bool ItemGrid::pageAt(Vec2 p, Music& sound) {
    if (up_ && up_->isVisible() && up_->boundingBox().containsPoint(p)) {
        page = (page + 1) % v_.pages;
    } else if (down_ && down_->isVisible() && down_->boundingBox().containsPoint(p)) {
        page = page == 0 ? v_.pages - 1 : page - 1;
    } else {
        return false;
    }
    sound.playEffect(v_.click, false);
    open();
    return true;
}

// The first visible hit wins, by page, then slot, then hitOrder; a family absent from hitOrder
// can't be picked.
std::optional<ItemGrid::Choice> ItemGrid::itemAt(Vec2 p) const {
    const int slots = static_cast<int>(v_.slots.size());
    for (int k = 0; k < v_.pages; ++k)
        for (int s = 0; s < slots; ++s)
            for (int family : v_.hitOrder) {
                const int n = k * slots + s + 1;
                const Sprite* sprite = item(family, n);
                if (sprite && sprite->isVisible() && sprite->boundingBox().containsPoint(p)) return Choice{family, n};
            }
    return std::nullopt;
}

void SelectorFlight::fly(const std::string& picture, std::function<void()> landed) const {
    if (!selector) return;
    if (auto* sprite = dynamic_cast<Sprite*>(selector)) sprite->setTexture(picture);
    // Cuts off a flight still under way; its landed callback then never runs.
    selector->stopAllActions();
    selector->setVisible(true);
    const Vec2 back = home;
    // The callback runs on arrival, while the selector still shows at the target; only afterwards
    // is it hidden and put back.
    selector->runAction(sequence(moveTo(seconds, target), call([landed = std::move(landed)] {
                                     if (landed) landed();
                                 }),
                                 hide(), place(back)));
}

// ---------------------------------------------------------------- around the grid

std::array<Node*, 4> findCategoryButtons(Node* girlBtns) {
    std::array<Node*, 4> buttons{};
    for (int i = 0; i < 4; ++i) buttons[i] = findChild(girlBtns, "btn" + std::to_string(i));
    return buttons;
}

// The sound and index are captured by reference, so both must outlive the action running on the
// level. Each round lasts 13 seconds, with its line starting at the third.
void startDressingChatter(Node& level, Music& sound, int& chatterIndex, const std::string& opening,
                          std::vector<std::string> lines) {
    sound.playEffect(opening, false);
    level.runAction(repeatForever(sequence(
        wait(1.f),
        call([&chatterIndex] { chatterIndex = engine::director().random().range(0, INT_MAX) % 4; }),
        wait(2.f),
        call([&sound, &chatterIndex, lines = std::move(lines)] {
            // The draw gives 0 to 3, so with three lines a 3 leaves that round silent.
            if (chatterIndex >= 0 && static_cast<size_t>(chatterIndex) < lines.size())
                sound.playEffect(lines[static_cast<size_t>(chatterIndex)], false);
        }),
        wait(10.f))));
}
