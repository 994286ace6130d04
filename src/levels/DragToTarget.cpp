/*
 * Moves items between rest, dragging and landed with two flags per item. pickUp sets dragging on
 * live items, follow clears both flags when an item meets its target, and release sends home
 * whatever is still dragging. The index that add returns names the item from then on; entries are
 * never removed, so it stays valid.
 */
#include "levels/DragToTarget.h"

#include "engine/scene/Node.h"

using namespace engine;

int DragToTarget::add(Node* item, Node* target, Vec2 home) {
    items_.push_back({item, target, home, false, false});
    return size() - 1;
}

int DragToTarget::add(Node* item, Node* target) { return add(item, target, item ? item->position() : Vec2{}); }

void DragToTarget::setLive(int i, bool live) {
    if (valid(i)) items_[i].live = live;
}

void DragToTarget::setAllLive(bool live) {
    for (auto& it : items_) it.live = live;
}

bool DragToTarget::isLive(int i) const { return valid(i) && items_[i].live; }

bool DragToTarget::isDragging(int i) const { return valid(i) && items_[i].dragging; }

bool DragToTarget::anyDragging() const {
    for (const auto& it : items_)
        if (it.dragging) return true;
    return false;
}

Node* DragToTarget::item(int i) const { return valid(i) ? items_[i].node : nullptr; }

Vec2 DragToTarget::home(int i) const { return valid(i) ? items_[i].home : Vec2{}; }

std::vector<int> DragToTarget::pickUp(Vec2 p, TouchVerdict* verdict) {
    std::vector<int> picked;
    for (int i = 0; i < size(); ++i) {
        Item& it = items_[i];
        // Overlapping live items under p are all picked up, and follow then puts them on the same
        // point.
        if (!it.node || !it.node->boundingBox().containsPoint(p)) continue;
        if (!it.live) {
            if (verdict) verdict->metNotLive(TouchVerdict::reasonFor(it.node->name(), TouchVerdict::Waits::Task));
            continue;
        }
        it.dragging = true;
        picked.push_back(i);
        if (verdict) verdict->answered();
    }
    return picked;
}

std::vector<int> DragToTarget::dragging() const {
    std::vector<int> out;
    // Both flags count: an item switched off by setLive in mid-drag stops following the finger,
    // yet release, which tests dragging alone, still sends it home.
    for (int i = 0; i < size(); ++i)
        if (items_[i].live && items_[i].dragging) out.push_back(i);
    return out;
}

std::vector<int> DragToTarget::follow(Vec2 at) {
    std::vector<int> landed;
    // The list from dragging() is a separate copy, so clearing flags inside the loop does not
    // disturb it.
    for (int i : dragging()) {
        Item& it = items_[i];
        if (!it.node) continue;
        it.node->setPosition(at);
        // Tested after the move, so the item's box is the one at the new point. An item without a
        // target never lands and follows until release.
        if (it.target && it.node->boundingBox().intersectsRect(it.target->boundingBox())) {
            it.live = false;
            it.dragging = false;
            landed.push_back(i);
        }
    }
    return landed;
}

std::vector<int> DragToTarget::release(const TouchVerdict* verdict) {
    std::vector<int> home;
    for (int i = 0; i < size(); ++i) {
        Item& it = items_[i];
        if (!it.dragging) continue;
        it.dragging = false;
        if (it.node) it.node->setPosition(it.home);
        home.push_back(i);
        if (verdict && it.node)
            verdict->refuse(it.node->name() + " was let go off its target" +
                            (it.target && !it.target->name().empty() ? " " + it.target->name() : std::string()));
    }
    return home;
}
