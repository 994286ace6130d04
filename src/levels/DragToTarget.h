#pragma once
// Dragging items onto a target: the mechanism of the levels where the player packs things into a
// bag or a trolley. It keeps, per item, the node, the target it is dropped on, the position it
// goes back to, and two flags: live (the item can be picked up) and dragging (it follows the
// finger). The level drives it from its touch handlers and does its own sounds and sequences
// with the indices it gets back:
//
//   touch began:  for (int i : drag.pickUp(p))  { the item's pick-up feedback }
//   touch moved:  for (int i : drag.follow(at)) { the item landed: its drop sequence }
//   touch ended:  for (int i : drag.release())  { the item went home: its idle again }
//
// The rules:
//   - only a live item whose bounding box contains the point when the touch begins is picked up,
//     so an item the finger passes over later never follows it;
//   - a dragged item is put at the finger on every move, and lands on the first move whose
//     bounding box meets its target's (both boxes in their parents' spaces, as the level lays
//     them out); a landed item is neither live nor dragging, so it cannot be picked up again and
//     the release that follows changes nothing for it;
//   - at the release every item still dragging goes back to its home position and stays live.
// Items are kept and reported in the order they were added. Nodes belong to the scene graph;
// the mechanism keeps plain pointers and ignores a null node or target (a lookup that failed).

#include <vector>

#include "engine/core/Geometry.h"
#include "screen/TouchVerdict.h"

namespace engine {
class Node;
}

class DragToTarget {
public:
    // Adds an item dropped on `target`, going back to `home` (design points in the item's parent
    // space) when released elsewhere; it starts neither live nor dragging. Returns its index.
    int add(engine::Node* item, engine::Node* target, engine::Vec2 home);
    // The same with the item's present position as its home.
    int add(engine::Node* item, engine::Node* target);
    int size() const { return static_cast<int>(items_.size()); }

    // --- flags
    void setLive(int i, bool live);
    void setAllLive(bool live);
    bool isLive(int i) const;
    bool isDragging(int i) const;
    bool anyDragging() const;
    engine::Node* item(int i) const;
    engine::Vec2 home(int i) const;

    // --- the three steps of a touch
    // Touch began at p (the items' parent space): every live item under p starts dragging.
    // Returns the items picked up, in order. With a verdict, a pick-up answers the touch and an
    // item under p that is not live is what the touch met.
    std::vector<int> pickUp(engine::Vec2 p, TouchVerdict* verdict = nullptr);
    // Touch moved to `at` (the items' parent space): every dragging item is put there; those whose
    // box now meets their target's land (live and dragging cleared). Returns the items landed.
    std::vector<int> follow(engine::Vec2 at);
    // The items that follow the finger now (called before follow() by a level that reacts to
    // every move of a dragged item).
    std::vector<int> dragging() const;
    // Touch ended or cancelled: every dragging item stops and is put back at its home. Returns the
    // items sent home; with a verdict each is traced as refused ("glasses was let go off its
    // target bagPart").
    std::vector<int> release(const TouchVerdict* verdict = nullptr);

private:
    struct Item {
        engine::Node* node = nullptr;
        engine::Node* target = nullptr;
        engine::Vec2 home;
        bool live = false;
        bool dragging = false;
    };
    bool valid(int i) const { return i >= 0 && i < size(); }
    std::vector<Item> items_;
};
