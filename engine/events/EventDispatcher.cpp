/*
 * Keeps registered listeners in one flat list and calls the right ones for each input event. A
 * touch going down, a key or an acceleration is offered along an ordered snapshot built from that
 * list and the current draw order, so handlers may change the list meanwhile. Listeners that
 * accept a touch are stored as a claim under its id, and the later phases of that touch go to the
 * claim without ordering anything again. Registration sets registered_, removal clears it, and
 * every delivery loop tests it before calling, so a listener removed halfway hears nothing more.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

EventDispatcher* EventDispatcher::current() { return Context::find<EventDispatcher>(); }

void EventDispatcher::addListenerWithSceneGraphPriority(const Ref<EventListener>& listener, Node* node) {
    // A listener already registered is left as it is, so it is in the list at most once; remove it
    // first to give it another node or priority.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->priority_ = 0;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::addListenerWithFixedPriority(const Ref<EventListener>& listener, int priority) {
    // 0 is refused because orderedListeners places a listener without a node by the sign of its
    // priority: below 0 before the scene graph, otherwise after it.
    if (!listener || listener->registered_ || priority == 0) return;
    listener->node_ = nullptr;
    listener->priority_ = priority;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    std::erase_if(listeners_, [listener](const Ref<EventListener>& l) {
        if (l.get() != listener) return false;
        // Erasing the entry is not enough: a dispatch under way walks its own copy of the list and
        // claims point at the listener too, so the flag is what silences it. Clearing it also
        // allows a new registration.
        l->registered_ = false;
        return true;
    });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::erase_if(listeners_, [node](const Ref<EventListener>& l) {
        if (l->node_ != node) return false;
        l->registered_ = false;
        return true;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) l->registered_ = false;
    listeners_.clear();
    // Claimed touches end here without onTouchCancelled; a later move or end of those fingers
    // finds no claim and is dropped.
    claims_.clear();
}

void EventDispatcher::forgetNode(Node* node) {
    if (listeners_.empty()) return;
    // node_ is a raw pointer, so a listener left behind would make the next orderedListeners read
    // a destroyed node.
    removeEventListenersForTarget(node);
}

std::vector<Ref<EventListener>> EventDispatcher::orderedListeners(Node* root) const {
    std::vector<Ref<EventListener>> negative, graph, positive;
    std::unordered_map<const Node*, int> drawIndex;
    if (root) {
        int i = 0;
        root->visitInDrawOrder([&](Node& n, const Affine&) { drawIndex[&n] = i++; }, false);
    }
    for (const auto& l : listeners_) {
        if (l->node_) {
            // A node outside the walked tree has no index, so its listener sits this event out.
            // This also guarantees that the at() calls in the sort below find their key; with no
            // root the graph group stays empty.
            if (l->node_->isRunning() && drawIndex.count(l->node_)) graph.push_back(l);
        } else if (l->priority_ < 0) {
            negative.push_back(l);
        } else {
            positive.push_back(l);
        }
    }
    auto byPriority = [](const Ref<EventListener>& a, const Ref<EventListener>& b) {
        return a->priority_ < b->priority_;
    };
    // Stable, so equal priorities keep the order they were added in: 5, -2, -7 and a second 5 are
    // heard as -7, -2, 5, 5.
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // Top-most drawn first; listeners of one node in the order they were added.
    std::stable_sort(graph.begin(), graph.end(), [&](const Ref<EventListener>& a, const Ref<EventListener>& b) {
        // Nodes visited as A, B, C get 0, 1, 2, so the listeners of C come first.
        return drawIndex.at(a->node_) > drawIndex.at(b->node_);
    });
    negative.insert(negative.end(), graph.begin(), graph.end());
    negative.insert(negative.end(), positive.begin(), positive.end());
    return negative;
}

void EventDispatcher::dispatch(const InputEvent& event) {
    if (auto* t = std::get_if<TouchInput>(&event)) dispatchTouch(t->phase, t->id, t->point);
    else if (auto* k = std::get_if<KeyInput>(&event)) dispatchKey(k->key, k->pressed);
    else if (auto* a = std::get_if<Acceleration>(&event)) dispatchAcceleration(*a);
}

void EventDispatcher::dispatchTouch(TouchInput::Phase phase, int id, Vec2 point) {
    using Phase = TouchInput::Phase;
    if (phase == Phase::Began) {
        // A finger that goes down again while its last touch is still claimed lost that
        // touch's end (a platform that dropped it): the old touch is cancelled first.
        if (claims_.count(id)) dispatchTouch(Phase::Cancelled, id, claims_.at(id).touch.location);
        Claim claim;
        claim.touch = {id, point, point, point};
        Node* root = this->root();
        for (const auto& l : orderedListeners(root)) {
            auto* tl = dynamic_cast<TouchListener*>(l.get());
            // registered_ is tested again because an earlier handler in this loop may have removed
            // this listener. One without onTouchBegan cannot claim, so it hears no later phase
            // either.
            if (!tl || !tl->isEnabled() || !tl->registered_ || !tl->onTouchBegan) continue;
            // The handler gets a mutable reference; a copy keeps its changes from the next
            // listener and from the claim.
            Touch touch = claim.touch;
            if (!tl->onTouchBegan(touch)) continue;
            claim.claimers.push_back(l);
            // Swallowing counts only after a claim: a swallowing listener that returns false
            // blocks nobody, and earlier claimers keep their claim.
            if (tl->swallowTouches) break;
        }
        if (!claim.claimers.empty()) claims_[id] = std::move(claim);
        return;
    }
    auto it = claims_.find(id);
    if (it == claims_.end()) return;
    Claim& claim = it->second;
    // Shifted before location is overwritten: down at (10, 10), then moves to (15, 10) and (18,
    // 12), give previous locations (10, 10) and (15, 10), while startLocation stays (10, 10).
    claim.touch.previousLocation = claim.touch.location;
    claim.touch.location = point;
    const Touch touch = claim.touch;
    auto claimers = claim.claimers;  // a handler may end the claim or remove listeners
    // Erased before the handlers run, so a Began for the same id sent from one of them starts a
    // new touch. The claim reference is dead from here on; only the copies above may be used.
    if (phase != Phase::Moved) claims_.erase(it);
    for (const auto& w : claimers) {
        auto l = w.lock();
        auto* tl = dynamic_cast<TouchListener*>(l.get());
        // An expired listener locks to null and is skipped here as well. isEnabled is not asked,
        // so a listener disabled during a touch still gets its end.
        if (!tl || !tl->registered_) continue;
        Touch copy = touch;
        switch (phase) {
        case Phase::Moved: if (tl->onTouchMoved) tl->onTouchMoved(copy); break;
        case Phase::Ended: if (tl->onTouchEnded) tl->onTouchEnded(copy); break;
        case Phase::Cancelled: if (tl->onTouchCancelled) tl->onTouchCancelled(copy); break;
        case Phase::Began: break;
        }
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    Node* root = this->root();
    for (const auto& l : orderedListeners(root)) {
        auto* kl = dynamic_cast<KeyboardListener*>(l.get());
        // Keys cannot be claimed or swallowed: each enabled keyboard listener still registered
        // hears the key.
        if (!kl || !kl->isEnabled() || !kl->registered_) continue;
        if (pressed && kl->onKeyPressed) kl->onKeyPressed(key);
        if (!pressed && kl->onKeyReleased) kl->onKeyReleased(key);
    }
}

void EventDispatcher::dispatchAcceleration(const Acceleration& a) {
    Node* root = this->root();
    for (const auto& l : orderedListeners(root)) {
        auto* al = dynamic_cast<AccelerationListener*>(l.get());
        if (al && al->isEnabled() && al->registered_ && al->onAcceleration) al->onAcceleration(a);
    }
}

}  // namespace engine
