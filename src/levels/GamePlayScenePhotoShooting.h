#pragma once
// Level 9, the photo shoot. A model is photographed in four outfits, then the photos appear in
// magazines: fifteen taps in a fixed order (the photographer for a shot, the next dress on the
// rack between the shots, then the table and the magazine that comes out of it, four times),
// each one answering only once the step before has ended. The hint hand shows the next tap; the
// friend's intro voice comes back every 9.1 s. The last magazine opens the level-complete popup.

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

class GamePlayScenePhotoShooting : public Level<GamePlayScenePhotoShooting> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlayScenePhotoShooting";

    GamePlayScenePhotoShooting();

    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // --- state the tests read
    // The fifteen flags in the order they are set: shots 1 to 4 interleaved with dresses 1 to 3
    // (shot 1, dress 1, shot 2, dress 2, shot 3, dress 3, shot 4), then magazine steps 1 to 8.
    // Index 0 to 14.
    bool isStepReady(int index) const { return *flags_[index]; }
    static constexpr int kSteps = 15;
    // A named node of the scene file, or null.
    engine::Node* node(std::string_view name) const;

private:
    friend class Level<GamePlayScenePhotoShooting>;
    bool setUpLevel();
    void showLevel();
    // The rows of the tap table: shot n + 1 and outfit change n + 1 (n from 0), the magazines.
    void addShotStep(int n);
    void addDressStep(int n);
    void addMagazineSteps();
    // Puts the hint hand at p and shows it.
    void pointAt(engine::Vec2 p);
    // The friend's speech bubble: a new text picture, its sounds and its pop.
    void popUpSays(const std::string& picture, std::initializer_list<TextKey> sounds);

    TapSteps steps_;

    std::array<bool, 4> shotReady_{};
    std::array<bool, 3> dressReady_{};
    std::array<bool, 8> magazineReady_{};
    std::array<bool*, kSteps> flags_{};

    // Nodes of "photoShooting.csb".
    engine::Node* curtains_ = nullptr;
    engine::Node* girl2_ = nullptr;
    engine::Node* model_ = nullptr;  // "girl"
    std::array<engine::Node*, 4> arms_{};  // leftArm, rightArm, leftArm1, rightArm1
    std::array<engine::Node*, 4> dresses_{};  // dress1 .. dress4
    engine::Node* cameraGirl_ = nullptr;
    std::array<engine::Node*, 3> rackDresses_{};  // dressMove2 .. dressMove4
    std::array<engine::Node*, 4> magazines_{};  // magzine1, mgzine2, magzine3, magzine4
    engine::Node* table_ = nullptr;
    engine::Node* statu_ = nullptr;
    engine::Node* pic_ = nullptr;
    engine::Node* popUp_ = nullptr;
    engine::Node* popUpText_ = nullptr;
    engine::Node* mainGirl_ = nullptr;

    // Timelines, each run by its node from the show step on.
    engine::Ref<engine::Timeline> rootTl_, curtainsTl_, girl2Tl_, mainGirlTl_, popUpTl_;
};
