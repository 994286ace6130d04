#pragma once
// Level 8, shopping with a friend. First the friend thinks of four things in turn (a picture in
// her thought ball) and the player taps each on the shop counter; then the girl thinks of
// accessories (a picture in her thought bubble) and the player drags each into the trolley:
// four in each of three shops along a street wider than the screen, one at a time, with a
// sparkle at the one to take next. The twelfth ends the level with the completion popup.
//
// Things and accessories are children of the street "bg"; their boxes are hit-tested in the
// layer's space (Animations::getChildRect), so they answer where they are seen while the street
// scrolls.

#include <array>
#include <string_view>

#include "engine/events/Events.h"
#include "levels/DragToTarget.h"
#include "levels/Level.h"

namespace engine {
class ParticleSystem;
class PhysicsWorld;
class Timeline;
}  // namespace engine

class GamePlaySceneShopping : public Level<GamePlaySceneShopping> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlaySceneShopping";
    static constexpr int kThings = 4;
    static constexpr int kAccessories = 12;



    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // --- state the tests read
    // Thing n (0 to 3: "jewlry1", "purse1", "box1", "shoes1") may be tapped now.
    bool itemReady(int n) const { return n >= 0 && n < kThings && itemReady_[n]; }
    // Accessory i (0 to 11, in the order they are taken) is the one to take now / is held.
    bool accessoryReady(int i) const { return drag_.isLive(i); }
    bool accessoryHeld(int i) const { return drag_.isDragging(i); }
    engine::Node* accessory(int i) const { return drag_.item(i); }
    engine::Vec2 accessoryHome(int i) const { return drag_.home(i); }
    engine::Node* thing(int n) const { return n >= 0 && n < kThings ? things_[n] : nullptr; }
    engine::Node* background() const { return bg_; }
    engine::Node* friendLens() const { return friendLens_; }
    engine::Vec2 friendLensRest() const { return friendLensRest_; }
    // A thing's or an accessory's box in the layer's space.
    engine::Rect boxOf(engine::Node* child);

private:
    friend class Level<GamePlaySceneShopping>;
    bool setUpLevel();
    void showLevel();
    void tapThing(int n);
    void takeAccessory(int i);
    void dropAccessory(int i);
    void sendHome(int i);
    // The point where a held accessory of shop `shop` is put: the layer's point in shops 1 and
    // 2, the point in the street's space in shop 3.
    engine::Vec2 heldAt(int shop, engine::Vec2 p) const;

    void say(std::string_view file);
    // An accessory's speech n (1 to 4); "" for another n.
    std::string speech(int n) const;
    void restartBurst();
    void friendPausedAt(int frame);
    void setPicture(engine::Node* node, std::string_view picture);

    DragToTarget drag_;  // live = ready, dragging = held
    std::array<bool, kThings> itemReady_{};

    engine::Node* bg_ = nullptr;
    engine::Node* girl2_ = nullptr;
    engine::Node* ball_ = nullptr;
    engine::Node* mainGirl_ = nullptr;
    std::array<engine::Node*, kThings> things_{};
    engine::ParticleSystem* spark_ = nullptr;
    engine::Node* traliPart_ = nullptr;
    engine::Node* trali_ = nullptr;
    engine::Node* popUp1_ = nullptr;
    engine::Node* popUp1Text_ = nullptr;
    engine::Node* popUp_ = nullptr;
    engine::Node* popUpText_ = nullptr;
    engine::Node* popUpThink_ = nullptr;
    engine::Node* thinkItem_ = nullptr;
    engine::Node* friendLens_ = nullptr;
    engine::Vec2 friendLensRest_;

    engine::Ref<engine::Timeline> sceneTl_, friendTl_, girlTl_, popUp1Tl_, popUpTl_, thinkTl_;
};
