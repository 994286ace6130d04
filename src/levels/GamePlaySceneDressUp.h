#pragma once
// Level 2, dress-up and the gym. Four category buttons open the item grid on six hair bands,
// tops, bottoms or shoes (two pages of three). A hair band goes on at once; the other three fly
// to the girl on a selector and land there. After each choice the girl reacts and the tick
// starts to pulse; the tick takes her to the gym, where every tap on the exercise area makes her
// work out once more. Every choice switches the camera on. No completion popup: the player
// leaves by home or next.

#include <array>
#include <string>
#include <string_view>

#include "engine/events/Events.h"
#include "levels/DressingLevel.h"

namespace engine {
class PhysicsWorld;
class Timeline;
}  // namespace engine

class GamePlaySceneDressUp : public DressingLevel<GamePlaySceneDressUp> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlaySceneDressUp";
    // Item families, as the grid's categories.
    enum Family { HairBand = 0, Top = 1, Bottom = 2, Shoes = 3 };


    GamePlaySceneDressUp();

    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);

    // Opens the item grid on the current category and stops the tick.
    void gridFun();
    // Puts item n (1 to 6) of a family on the girl.
    void chooseItem(int family, int n);

    // --- state the tests read
    bool isTickLive() const { return tickLive_; }
    bool isExerciseLive() const { return exerciseLive_; }
    // The girl's node that a family changes ("hairBand", "shirt", "pent", "shoes").
    engine::Node* dressNode(int family) const { return dressNodes_[family]; }
    engine::Node* gymGirl() const { return gymGirl_; }
    engine::Node* gymLens() const { return gymLens_; }
    engine::Vec2 gymLensRest() const { return gymLensRest_; }

private:
    friend class Level<GamePlaySceneDressUp>;
    friend class DressingLevel<GamePlaySceneDressUp>;
    bool setUpLevel();
    void showGirl();
    void showLevel();
    // The tick: off to the gym.
    void goToGym();
    // One tap on the exercise area.
    void exercise();
    // The girl's happy reaction to a new item, after `lead` seconds; it ends with the tick live.
    engine::ActionRef dressReaction(float lead);

    bool tickLive_ = false;
    bool exerciseLive_ = false;
    engine::Node* tickBtn_ = nullptr;
    engine::Node* popUp_ = nullptr;
    engine::Node* popText_ = nullptr;
    engine::Node* gymBg_ = nullptr;
    engine::Node* gymGirl_ = nullptr;
    engine::Node* gymLens_ = nullptr;
    engine::Vec2 gymLensRest_;
    engine::Node* clock_ = nullptr;
    engine::Node* exerciseBtn_ = nullptr;
    // Per family: the girl's node.
    std::array<engine::Node*, 4> dressNodes_{};
    // Two copies of the girl's timeline: A for her idle, B for her reaction.
    engine::Ref<engine::Timeline> girlTimelineA_, girlTimelineB_;
    engine::Ref<engine::Timeline> gymTimeline_;
    engine::Ref<engine::Timeline> clockTimeline_;
    engine::Ref<engine::Timeline> exerciseTimeline_;
    engine::Ref<engine::Timeline> popTimeline_;
};
