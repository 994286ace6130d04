#pragma once
// Level 6, make-up. The girl is shown close up; four category buttons open the item grid on
// twelve eye shadows, blushes, eyelash sets or lipsticks (three pages of four). An eye shadow
// goes on at once; the other three fly to the face on a selector and land there. Every choice
// switches the camera on. No completion popup: the player leaves by home or next.

#include <array>
#include <string_view>

#include "engine/events/Events.h"
#include "levels/DressingLevel.h"

namespace engine {
class PhysicsWorld;
class Timeline;
}  // namespace engine

class GamePlaySceneMakeUp : public DressingLevel<GamePlaySceneMakeUp> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlaySceneMakeUp";
    // Item families, as the grid's categories.
    enum Family { EyeShadow = 0, Blush = 1, EyeLashes = 2, Lipstick = 3 };


    GamePlaySceneMakeUp();

    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);

    // Opens the item grid on the current category.
    void gridFun();
    // Puts item n (1 to 12) of a family on the girl.
    void chooseItem(int family, int n);

    // --- state the tests read
    engine::Node* faceNode(int family) const { return faceNodes_[family]; }

private:
    friend class Level<GamePlaySceneMakeUp>;
    friend class DressingLevel<GamePlaySceneMakeUp>;
    bool setUpLevel();
    void showGirl();
    void showLevel();

    // Per family: the face node.
    std::array<engine::Node*, 4> faceNodes_{};
    engine::Ref<engine::Timeline> girlTimeline_;
};
