#pragma once
// Level 2, dress-up and the gym. Four category buttons open the item grid on six hair bands,
// tops, bottoms or shoes (two pages of three). A hair band goes on at once; the other three fly
// to the girl on a selector and land there. After each choice the girl reacts and the tick
// starts to pulse; the tick takes her to the gym, where every tap on the exercise area makes her
// work out once more. Every choice switches the camera on. No completion popup: the player
// leaves by home or next.

#include <array>
#include <string>

#include "engine/events/Events.h"
#include "levels/ItemGrid.h"
#include "levels/Level.h"

namespace engine {
class PhysicsWorld;
class Timeline;
}  // namespace engine

class GamePlaySceneDressUp : public Level<GamePlaySceneDressUp> {
public:
    // Item families, as the grid's categories.
    enum Family { HairBand = 0, Top = 1, Bottom = 2, Shoes = 3 };


    GamePlaySceneDressUp();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // Open and close the item grid on the current category; opening also stops the tick.
    void gridFun();
    void gridFunOut();
    // Puts item n (1 to 6) of a family on the girl.
    void chooseItem(int family, int n);
    // Completion of the camera's capture: a successful one is saved to the gallery.
    void onScreenShot(bool succeeded, const std::string& path);

    // --- state the tests read
    ItemGrid& grid() { return grid_; }
    int chatterIndex() const { return chatterIndex_; }
    bool isApplying() const { return applying_; }
    bool isCategoryLive(int i) const { return categoryBtnLive_[i]; }
    bool isTickLive() const { return tickLive_; }
    bool isExerciseLive() const { return exerciseLive_; }
    // The girl's node that a family changes ("hairBand", "shirt", "pent", "shoes").
    engine::Node* dressNode(int family) const { return dressNodes_[family]; }
    // The selector a family flies on (none for hair bands).
    engine::Node* selector(int family) const { return flights_[family].selector; }
    engine::Node* girl() const { return girl_; }
    engine::Node* gymGirl() const { return gymGirl_; }
    engine::Node* gymLens() const { return gymLens_; }
    engine::Vec2 gymLensRest() const { return gymLensRest_; }

private:
    friend class Level<GamePlaySceneDressUp>;
    bool setUpLevel();
    // The tick: off to the gym.
    void goToGym();
    // One tap on the exercise area.
    void exercise();
    // The girl's happy reaction to a new item, after `lead` seconds; it ends with the tick live.
    engine::ActionRef dressReaction(float lead);

    ItemGrid grid_;
    int chatterIndex_ = 1;
    bool applying_ = false;
    bool tickLive_ = false;
    bool exerciseLive_ = false;
    std::array<bool, 4> categoryBtnLive_{};
    std::array<engine::Node*, 4> categoryBtn_{};
    engine::Node* girl_ = nullptr;
    engine::Node* girlBtns_ = nullptr;
    engine::Node* tickBtn_ = nullptr;
    engine::Node* dummy_ = nullptr;
    engine::Node* popUp_ = nullptr;
    engine::Node* popText_ = nullptr;
    engine::Node* gymBg_ = nullptr;
    engine::Node* gymGirl_ = nullptr;
    engine::Node* gymLens_ = nullptr;
    engine::Vec2 gymLensRest_;
    engine::Node* clock_ = nullptr;
    engine::Node* exerciseBtn_ = nullptr;
    // Per family: the girl's node and the selector flight (none for hair bands).
    std::array<engine::Node*, 4> dressNodes_{};
    std::array<SelectorFlight, 4> flights_{};
    // Two copies of the girl's timeline: A for her idle, B for her reaction.
    engine::Ref<engine::Timeline> girlTimelineA_, girlTimelineB_;
    engine::Ref<engine::Timeline> btnsTimeline_;
    engine::Ref<engine::Timeline> gymTimeline_;
    engine::Ref<engine::Timeline> clockTimeline_;
    engine::Ref<engine::Timeline> exerciseTimeline_;
    engine::Ref<engine::Timeline> popTimeline_;
};
