#pragma once
// Level 10, the fashion contest, the last level. In four turns the player picks a dress from the
// rack (in turns 1, 3 and 4 first a pair of shoes) and taps the runway to make the girl walk it
// under the spot lights; every step is one tap that answers only once the step before has ended.
// After the fourth walk she wins: the camera saves one photo, and on her outing the player taps
// the ice cream for her. No next button and no completion popup: the player leaves by home.

#include <array>
#include <string>
#include <string_view>

#include "engine/events/Events.h"
#include "levels/Level.h"
#include "levels/TapSteps.h"

namespace engine {
class PhysicsWorld;
class Timeline;
}  // namespace engine

class GamePlaySceneFashion : public Level<GamePlaySceneFashion> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlaySceneFashion";

    GamePlaySceneFashion();

    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // Completion of the camera's capture: a successful one is saved to the gallery.
    void onScreenShot(bool succeeded, const std::string& path);

    // --- state the tests read
    // The twelve flags in the order of the steps: shoes 1, dress 1, walk 1, dress 2, walk 2,
    // shoes 2, dress 3, walk 3, shoes 3, dress 4, walk 4, ice cream (index 0 to 11).
    static constexpr int kSteps = 12;
    bool isStepReady(int index) const { return *flags_[index]; }
    // A named node of the scene file, or null.
    engine::Node* node(std::string_view name) const;

private:
    friend class Level<GamePlaySceneFashion>;
    bool setUpLevel();
    void showLevel();
    // The rows of the tap table: shoes pair n + 1, dress and walk of turn n + 1 (n from 0).
    void addShoesStep(int n);
    void addDressStep(int n);
    void addWalkStep(int n);
    void addIceCreamStep();
    // Puts the hint hand at p and shows it; hides it.
    void pointAt(engine::Vec2 p);
    void hideHint();

    TapSteps steps_;

    bool shoes1Ready_ = false, shoes2Ready_ = false, shoes3Ready_ = false;
    std::array<bool, 4> dressReady_{};
    std::array<bool, 4> walkReady_{};
    bool icecreamReady_ = false;
    std::array<bool*, kSteps> flags_{};
    engine::Vec2 touchAt_;  // the touch being tested, layer space

    // Nodes of "fashionContest.csb".
    engine::Node* popUp_ = nullptr;
    engine::Node* popUpText_ = nullptr;
    engine::Node* popUp1_ = nullptr;
    engine::Node* popUp1Text_ = nullptr;
    engine::Node* curtains_ = nullptr;
    engine::Node* girl_ = nullptr;
    std::array<engine::Node*, 4> hangingDress_{};
    std::array<engine::Node*, 3> shoes_{};
    engine::Node* dummy_ = nullptr;
    engine::Node* lights_ = nullptr;
    engine::Node* icecream_ = nullptr;
    engine::Node* mainGirl_ = nullptr;

    // Timelines, each run by its node from the show step on.
    engine::Ref<engine::Timeline> rootTl_, curtainsTl_, lightsTl_, popUpTl_, popUp1Tl_, mainGirlTl_;
};
