#pragma once
// Level 6, make-up. The girl is shown close up; four category buttons open the item grid on
// twelve eye shadows, blushes, eyelash sets or lipsticks (three pages of four). An eye shadow
// goes on at once; the other three fly to the face on a selector and land there. Every choice
// switches the camera on. No completion popup: the player leaves by home or next.

#include <array>

#include "engine/events/Events.h"
#include "levels/ItemGrid.h"
#include "levels/Level.h"

namespace engine {
class PhysicsWorld;
class Timeline;
}  // namespace engine

class GamePlaySceneMakeUp : public Level<GamePlaySceneMakeUp> {
public:
    // Item families, as the grid's categories.
    enum Family { EyeShadow = 0, Blush = 1, EyeLashes = 2, Lipstick = 3 };


    GamePlaySceneMakeUp();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // Open and close the item grid on the current category.
    void gridFun();
    void gridFunOut();
    // Puts item n (1 to 12) of a family on the girl.
    void chooseItem(int family, int n);
    // Completion of the camera's capture: a successful one is saved to the gallery.
    void onScreenShot(bool succeeded, const std::string& path);

    // --- state the tests read
    ItemGrid& grid() { return grid_; }
    int chatterIndex() const { return chatterIndex_; }
    bool isApplying() const { return applying_; }
    bool isCategoryLive(int i) const { return categoryBtnLive_[i]; }
    engine::Node* faceNode(int family) const { return faceNodes_[family]; }
    engine::Node* selector(int family) const { return flights_[family].selector; }
    engine::Node* girl() const { return girl_; }

private:
    friend class Level<GamePlaySceneMakeUp>;
    bool setUpLevel();

    ItemGrid grid_;
    int chatterIndex_ = 1;
    bool applying_ = false;
    std::array<bool, 4> categoryBtnLive_{};
    std::array<engine::Node*, 4> categoryBtn_{};
    engine::Node* girl_ = nullptr;
    engine::Node* dummy_ = nullptr;
    engine::Node* girlBtns_ = nullptr;
    // Per family: the face node and the selector flight (none for eye shadow).
    std::array<engine::Node*, 4> faceNodes_{};
    std::array<SelectorFlight, 4> flights_{};
    engine::Ref<engine::Timeline> btnsTimeline_;
    engine::Ref<engine::Timeline> girlTimeline_;
};
