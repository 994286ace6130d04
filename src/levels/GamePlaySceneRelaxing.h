#pragma once
// Level 4, relaxing: a back spa in a fixed order of tasks. Soap the girl's back, shower, towel
// dry, brush on a mask, shower again, towel dry again, rub in oil with the sponge and the massage
// hand, then lay five hot stones on her back one by one. The rubbing tasks run on the shared
// Rubbing mechanism, measured by the opacity of a layer on the back; the stones are tapped. After
// the fifth stone the stones slide away and the level-complete popup follows 4 s later.

#include <array>
#include <string_view>

#include "engine/events/Events.h"
#include "levels/Level.h"
#include "levels/Rubbing.h"

namespace engine {
class ParticleSystem;
class PhysicsWorld;
class Timeline;
}  // namespace engine

class GamePlaySceneRelaxing : public Level<GamePlaySceneRelaxing> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlaySceneRelaxing";
    // The tasks in their order; each has a live flag (its tool or button answers taps).
    enum Task {
        Soap, Shower1, Towel1, Brush, Shower2, Towel2, Sponge, Massage,
        Rock1, Rock2, Rock3, Rock4, Rock5,
        TaskCount
    };
    static constexpr int kRocks = 5;


    GamePlaySceneRelaxing();

    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // --- state the tests read
    bool isLive(Task t) const { return taskLive_[t]; }
    // The tool of a drag task (Soap, Towel1, Brush, Towel2, Massage) follows the finger.
    bool isDragging(Task t) const;
    bool rubSoundOn() const { return rubbing_.loopSoundOn(); }
    bool soapVoiceDone() const { return soapVoiceDone_ != 0; }
    engine::Node* rock(int k) const { return rocks_[k]; }
    engine::ParticleSystem* bubbles() const { return bubbles_.get(); }

private:
    friend class Level<GamePlaySceneRelaxing>;
    void showLevel();
    // The drag tasks, as the dragging flags are kept.
    enum Drag { DragSoap, DragTowel1, DragBrush, DragTowel2, DragMassage, DragCount };
    // The timelines the level plays, run on their nodes.
    enum Tl { RootIdle, RootShelf, SoapTl, ShowerBtnTl, ShowerTl, TowelBtnTl, BrushTl, SpongeTl, HandTl, TlCount };

    bool setUpLevel();
    void addRubbingRows();
    // The taps, in the order they are tested.
    void takeSoap();
    void runShower(Task which);
    void takeTowel(Task which);
    void takeBrush();
    void takeSponge();
    void takeMassageHand();
    void placeRock(int k);
    void startRockCue(int k);
    void finish();
    void playTimeline(Tl t, std::string_view animation, bool loop);
    void pauseTimeline(Tl t, int frame);
    void showHint();

    Rubbing rubbing_;
    std::array<bool, TaskCount> taskLive_{};
    std::array<bool, DragCount> taskDragging_{};
    int soapVoiceDone_ = 0;
    int oilVoiceDone_ = 0;

    engine::Node* dummy_ = nullptr;
    engine::Node* soap_ = nullptr;
    engine::Node* soapMask_ = nullptr;
    engine::Node* greenMask_ = nullptr;
    engine::Node* waterDrops_ = nullptr;
    engine::ParticleSystem* soapBubble_ = nullptr;
    engine::ParticleSystem* rockSmoke_ = nullptr;
    engine::Node* showerBtn_ = nullptr;
    engine::Node* shower_ = nullptr;
    engine::Node* towelBtn_ = nullptr;
    engine::Node* towel_ = nullptr;
    engine::Node* bowl_ = nullptr;
    engine::Node* brush_ = nullptr;
    engine::Node* oilSponge_ = nullptr;
    engine::Node* oilDrop_ = nullptr;
    engine::Node* handIndication_ = nullptr;
    std::array<engine::Node*, kRocks> rocks_{};
    // The bubbles that follow the brush; added when the scene is shown.
    engine::Ref<engine::ParticleSystem> bubbles_;
    std::array<engine::Ref<engine::Timeline>, TlCount> timelines_;
};
