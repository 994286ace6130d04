#pragma once
// Level 3, the spa. The girl lies on a spa lounger and gets twelve treatments in a fixed order:
// rose petals, shampoo rubbed in with the sponge, a shower, the towel, a face mask brushed on, a
// second shower and towel, the wax pot opened, wax spread on her leg with the hand, then three
// wax strips laid and pulled off. Each task unlocks the next; the four rubbing tasks and the wax
// hand run on the shared Rubbing mechanism. The last strip opens the level-complete popup.

#include <array>
#include <string_view>

#include "engine/events/Events.h"
#include "levels/Level.h"
#include "levels/Rubbing.h"

namespace engine {
class PhysicsWorld;
class ParticleSystem;
class Timeline;
}  // namespace engine

class GamePlaySceneSpa : public Level<GamePlaySceneSpa> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlaySceneSpa";

    GamePlaySceneSpa();

    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // The level's timelines, each run on its own node when the scene is shown.
    enum TimelineId {
        GirlTl, RootTl, CurtainTl, RoseBtnTl, MovingRoseTl, ShampooTl, ShowerBtnTl, ShowerTl, TowelBtnTl,
        BrushTl, WaxTl, HandIndicationTl, StripTl, TimelineCount
    };

    // --- state the tests read
    const Rubbing& rubbing() const { return rubbing_; }
    engine::Timeline* timeline(TimelineId id) const { return timelines_[id].get(); }
    // A node of the scene file the level looks up, by its name ("foam1", "strip1", ...).
    engine::Node* node(std::string_view name) const;
    engine::ParticleSystem* bubbles() const { return bubbles_.get(); }
    bool touchBusy() const { return touchBusy_; }
    bool loopSoundOn() const { return rubbing_.loopSoundOn(); }
    int towelSpeechCount() const { return towelSpeechCount_; }
    // The task flags, by their names.
    bool roseReady() const { return roseReady_; }
    bool shampooReady() const { return shampooReady_; }
    bool spongeHeld() const { return spongeHeld_; }
    bool shower1Ready() const { return shower1Ready_; }
    bool shower2Ready() const { return shower2Ready_; }
    bool towel1Ready() const { return towel1Ready_; }
    bool towel2Ready() const { return towel2Ready_; }
    bool towel1Held() const { return towel1Held_; }
    bool towel2Held() const { return towel2Held_; }
    bool brushReady() const { return brushReady_; }
    bool brushHeld() const { return brushHeld_; }
    bool waxPotReady() const { return waxPotReady_; }
    bool waxHandReady() const { return waxHandReady_; }
    bool waxHandHeld() const { return waxHandHeld_; }
    bool stripReady(int n) const { return stripReady_[n - 1]; }          // n 1 to 3
    bool stripPullReady(int n) const { return stripPullReady_[n - 1]; }  // n 1 to 3

private:
    friend class Level<GamePlaySceneSpa>;
    bool setUpLevel();
    bool afterSetUp();
    void showLevel();
    void addRubbingRows();
    void playTimeline(TimelineId id, std::string_view animation, bool loop);
    void stillTimeline(TimelineId id);
    // Runs `action` on a node of the scene file (nothing when the node is missing).
    void runOn(engine::Node* node, engine::ActionRef action);

    // The tasks started by a touch, in the order the girl is pampered: the head first (petals,
    // shampoo, two showers and towels, the brush), then the leg (the wax pot, the wax hand, two
    // strips laid and pulled).
    void scatterPetals();
    void takeSponge();
    void startShower(int n);  // the first shower (1) after the shampoo, the second (2) after the brush
    void takeTowel(int n);    // the towel after shower n
    void takeBrush();
    void openWaxPot();
    void takeWaxHand();
    void layStrip(int n);
    void pullStrip(int n);

    Rubbing rubbing_;

    // The scene file's nodes the level looks up.
    engine::Node *face_ = nullptr, *foam_[3] = {}, *waterDrops_ = nullptr, *mask_ = nullptr;
    engine::Node *dummy_ = nullptr, *dummy1_ = nullptr;
    engine::Node *roseBtn_ = nullptr, *movingRose_ = nullptr, *shampoo_ = nullptr, *sponge_ = nullptr;
    engine::Node *showerBtn_ = nullptr, *shower_ = nullptr, *towelBtn_ = nullptr, *towel_ = nullptr;
    engine::Node *curtain_ = nullptr, *bowl_ = nullptr, *brush_ = nullptr, *dummyVax_ = nullptr, *wax_ = nullptr;
    engine::Node* waxLayer_[3] = {};
    engine::Node *handIndication_ = nullptr, *hand2_ = nullptr;
    engine::Node *strip_ = nullptr, *strip1_ = nullptr, *stripRemove_ = nullptr;

    std::array<engine::Ref<engine::Timeline>, TimelineCount> timelines_{};
    engine::Ref<engine::ParticleSystem> bubbles_;

    bool touchBusy_ = false;
    bool roseReady_ = true;
    bool shampooReady_ = false, spongeHeld_ = false;
    bool shower1Ready_ = false, shower2Ready_ = false;
    bool towel1Ready_ = false, towel2Ready_ = false, towel1Held_ = false, towel2Held_ = false;
    bool brushReady_ = false, brushHeld_ = false;
    bool waxPotReady_ = false;
    bool waxHandReady_ = false, waxHandHeld_ = false;
    std::array<bool, 3> stripReady_{}, stripPullReady_{};
    int towelSpeechCount_ = 0;
};
