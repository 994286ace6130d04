#pragma once
// Level 5, hair colour. The girl gets a new hair style, one tap at a time: the style book and
// its four pages, the cut, the shower, the comb, three flowers into the bowl (any order; the dye
// is mixed in the touch that drops the third), the dye painted on; then free styling with the
// straightener, the curler and six hair bands, in any order and as often as the player likes.
// From the dyeing on, the camera saves a picture on every tap. No completion popup: the player
// leaves by home or next (make-up).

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

class GamePlaySceneHairColor : public Level<GamePlaySceneHairColor> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlaySceneHairColor";

    GamePlaySceneHairColor();

    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // Completion of the camera's capture: a successful one is saved to the gallery.
    void onScreenShot(bool succeeded, const std::string& path);

    // --- state the tests read
    bool isTouchBusy() const { return touchBusy_; }
    int flowerCount() const { return flowerCount_; }
    bool isBookReady() const { return bookReady_; }
    bool isPageReady(int page) const { return pageReady_[page]; }
    bool isBrushReady() const { return brushReady_; }
    bool isStraightenerReady() const { return straightenerReady_; }
    bool isCurlerReady() const { return curlerReady_; }
    bool isHairBandReady() const { return hairBandReady_; }
    // A named node of the scene file (see the table in setUpLevel), or null.
    engine::Node* node(std::string_view name) const;

private:
    friend class Level<GamePlaySceneHairColor>;
    bool setUpLevel();
    void showLevel();
    void addSteps();
    // The rows of the tap table, one per task.
    void addBookSteps();
    void addWashSteps();
    void addDyeSteps();
    void addStylingSteps();
    void addBandSteps();
    // The styling tools (straightener, curler, band button) stop at their still frame / loop.
    void stillTools();
    // A button timeline stopped at its still frame.
    void still(const engine::Ref<engine::Timeline>& timeline) const;
    void loopTools();
    // Band menu page 0 (bands 1 to 3) or 1 (bands 4 to 6), with the grid and its page buttons.
    void showBandPage(int page);
    void wearBand(int n);

    TapSteps steps_;

    // Member state, in the order of the tasks.
    bool touchBusy_ = false;
    bool bookReady_ = true;
    std::array<bool, 4> pageReady_{};
    bool scissorReady_ = false;
    bool showerReady_ = false;
    bool combReady_ = false;
    bool bowlReady_ = false;
    std::array<bool, 3> flowerReady_{};
    int flowerCount_ = 0;
    bool brushReady_ = false;
    bool straightenerReady_ = false;
    bool curlerReady_ = false;
    bool hairBandReady_ = false;
    std::array<bool, 6> bandReady_{};
    bool bandNextReady_ = false;
    bool bandBackReady_ = false;

    // Nodes of "hairColor.csb".
    engine::Node* curtain_ = nullptr;
    engine::Node* face_ = nullptr;
    std::array<engine::Node*, 3> foam_{};
    std::array<engine::Node*, 3> colorHair_{};  // colorHair, colorHair1, colorHair2
    engine::Node* hair_ = nullptr;
    engine::Node* straightHairL_ = nullptr;
    engine::Node* straightHairR_ = nullptr;
    std::array<engine::Node*, 4> curls_{};  // hair1 .. hair4
    engine::Node* wornBand_ = nullptr;
    engine::Node* dummy_ = nullptr;
    engine::Node* bookBtn_ = nullptr;
    engine::Node* book_ = nullptr;
    engine::Node* scissor_ = nullptr;
    engine::Node* showerBtn_ = nullptr;
    engine::Node* shower_ = nullptr;
    engine::Node* comb_ = nullptr;
    engine::Node* bowl_ = nullptr;
    engine::Node* bowl2_ = nullptr;
    engine::Node* bowlPart_ = nullptr;
    engine::Node* window_ = nullptr;
    std::array<engine::Node*, 3> flowers_{};
    engine::Node* brush_ = nullptr;
    engine::Node* brush2_ = nullptr;
    engine::Node* straightner_ = nullptr;
    engine::Node* straightnerDummy_ = nullptr;
    engine::Node* curler_ = nullptr;
    engine::Node* curlerDummy_ = nullptr;
    engine::Node* bandBtn_ = nullptr;
    engine::Node* grid_ = nullptr;
    engine::Node* bandNextBtn_ = nullptr;
    engine::Node* bandBackBtn_ = nullptr;
    std::array<engine::Node*, 6> smallBands_{};
    engine::Node* shelf_ = nullptr;

    // Timelines, each run by its node from the show step on.
    engine::Ref<engine::Timeline> rootTl_, faceTl_, curtainTl_, bookBtnTl_, bookTl_, scissorTl_, showerBtnTl_,
        showerTl_, combTl_, bowlTl_, brushTl_, brush2Tl_, straightnerTl_, curlerTl_, bandBtnTl_;
};
