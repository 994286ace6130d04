#pragma once
// Level 7, the tailor's designer shop. The girl visits a tailor who makes her a dress, one tap at
// a time: the cloth, the pencil, the chalk, the scissors (taken, then two cuts), the sewing
// machine, the measuring, the fitting, a stone for the dress from a menu that can be opened
// again, and the tick that ends the level with the completion popup. The tailor's work is the
// shop's own timeline, "ani1" to "ani12", played step by step.

#include <array>
#include <string_view>

#include "engine/events/Events.h"
#include "levels/Level.h"
#include "levels/TapSteps.h"

namespace engine {
class PhysicsWorld;
class Timeline;
}  // namespace engine

class GamePlaySceneDesignerShop : public Level<GamePlaySceneDesignerShop> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlaySceneDesignerShop";

    GamePlaySceneDesignerShop();

    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // The ready flags: each lets one tap act; a step clears its own and the end of the step
    // before sets it, so a tap during a running step does nothing.
    struct Ready {
        bool cloth = false;        // the cloth can be chosen (end of the intro)
        bool pencil = false;       // ring 1, the pencil
        bool chalk = false;
        bool scissorRing = false;  // ring 2, the scissors
        bool cut1 = false;
        bool cut2 = false;
        bool machine = false;
        bool measure = false;      // the tailor
        bool fitting = false;      // the girl
        bool stoneRing = false;    // ring 3 opens the stone menu
        std::array<bool, 6> stone{};  // stone 1 to 6 of the open menu
        bool tick = false;         // the tick ends the level
    };

    // --- state the tests read
    const Ready& ready() const { return ready_; }
    engine::Node* node(std::string_view name) const;  // a named node of the shop, or null
    engine::Timeline* rootTimeline() const { return rootTl_.get(); }
    engine::Timeline* btnsTimeline() const { return btnsTl_.get(); }
    engine::Timeline* machineTimeline() const { return machineTl_.get(); }

private:
    friend class Level<GamePlaySceneDesignerShop>;
    bool setUpLevel();
    void showLevel();
    void addSteps();
    void chooseStone(int n);  // 1 to 6
    void finish();

    void say(std::string_view file);
    void loopSound(std::string_view file);
    void restartBurst();
    void showHint(engine::Vec2 at);
    void hideHint();

    TapSteps steps_;
    Ready ready_;

    engine::Node* chalk_ = nullptr;
    engine::Node* scissor_ = nullptr;
    engine::Node* tickBtn_ = nullptr;
    engine::Node* mainGirl_ = nullptr;
    engine::Node* girl2_ = nullptr;
    engine::Node* tailorEyes_ = nullptr;
    engine::Node* selectedCloth_ = nullptr;
    engine::Node* popUp_ = nullptr;
    engine::Node* popUpText_ = nullptr;
    engine::Node* popUp1_ = nullptr;
    engine::Node* popUp1Text_ = nullptr;
    engine::Node* btns_ = nullptr;
    std::array<engine::Node*, 3> rings_{};
    engine::Node* cloth4Stitch_ = nullptr;
    engine::Node* machineBtn_ = nullptr;
    engine::Node* dressHanging_ = nullptr;
    engine::Node* grid_ = nullptr;
    std::array<engine::Node*, 6> gridStones_{};
    engine::Node* stoneOnDress_ = nullptr;

    engine::Ref<engine::Timeline> rootTl_;
    std::array<engine::Ref<engine::Timeline>, 2> girlTl_;  // "animation3" on the first, "animation2" on the second
    engine::Ref<engine::Timeline> popUpTl_, popUp1Tl_, btnsTl_, machineTl_;
};
