#pragma once
// What the two dressing levels (dress-up and make-up) share, on top of the level skeleton: the
// girl with her bar of four category buttons, the item grid the buttons open, the selectors that
// fly a chosen item to the girl, the chatter, the camera's photo, and their show order (the
// level's own show steps come first and the frame's steps follow them).
//
// A dressing level is `class X : public DressingLevel<X>`, made with its DressingGrid (slots,
// pages, the four families); besides what Level<X> asks for it writes showGirl() (her timelines,
// run right after the grid is hidden), gridFun() and chooseItem(family, n), and calls
// lookUpFamilies and lookUpDressing from its set-up.

#include <array>
#include <string>
#include <string_view>

#include "engine/actions/Action.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "levels/ItemGrid.h"
#include "levels/Level.h"

// The keys both dressing levels' data files hold (levels/LevelData.h).
namespace dressingKey {
constexpr DataFileKeys file{"levels/GamePlaySceneDressUp.json"};
constexpr DataFileKeys alsoFile{"levels/GamePlaySceneMakeUp.json"};
namespace buttons {
constexpr PointKey camera{"buttons.camera", {}};
constexpr PointKey home{"buttons.home", {}};
constexpr PointKey next{"buttons.next", {}};
}  // namespace buttons
namespace choose {
constexpr NumberKey flightTakes{"choose.flightTakes", 0.f};
}  // namespace choose
namespace show {
constexpr NumberKey categoriesLiveAfter{"show.categoriesLiveAfter", 0.f};
}  // namespace show
namespace sounds {
constexpr TextKey gridClick{"sounds.gridClick", ""};  // the grid's paging and category click
}  // namespace sounds
namespace chatter {
constexpr TextKey opening{"chatter.opening", ""};  // her first line
constexpr TextsKey lines{"chatter.lines"};  // one said at random every 13 s
}  // namespace chatter
}  // namespace dressingKey

template <class Derived>
class DressingLevel : public Level<Derived> {
public:
    // The level's own show steps first, then the frame's: the scene file at z 1, the button
    // bar's timeline, the grid hidden, the girl's timelines, the category buttons live after
    // "show.categoriesLiveAfter", the chatter, the grid's items at z 2, the sprite buttons at the
    // data's "buttons" points, the selectors hidden, the level's own steps, the interstitial,
    // the particles and the frame's closing steps.
    void onEnter() override {
        MiniGameFrame& frame = this->frame_;
        if (frame.sceneNode) this->addChild(frame.sceneNode->self(), 1);
        if (girlBtns_ && btnsTimeline_) girlBtns_->runAction(btnsTimeline_);
        grid_.hideAtShow();
        self().showGirl();
        this->runAction(engine::act::sequence(engine::act::wait(this->seconds(dressingKey::show::categoriesLiveAfter)),
                                              engine::act::call([this] { categoryBtnLive_.fill(true); })));
        startDressingChatter(*this, this->sound_, chatterIndex_, this->tunedText(dressingKey::chatter::opening),
                             this->tuned(dressingKey::chatter::lines));
        grid_.addItemsTo(this, 2);
        frame.addSpriteButtons(this->tunedPoint(dressingKey::buttons::home), this->tunedPoint(dressingKey::buttons::next),
                               this->tunedPoint(dressingKey::buttons::camera), 1);
        for (const auto& flight : flights_)
            if (flight.selector) flight.selector->setVisible(false);
        self().showLevel();
        frame.prepareInterstitial();
        frame.addParticles();
        frame.closeShow();
    }

    void onTouchMoved(engine::Touch& touch) { this->frame_.followTouch(touch); }
    void onTouchEnded(engine::Touch&) { this->frame_.endTouch(); }

    // Closes the item grid.
    void gridFunOut() { grid_.close(); }
    // Completion of the camera's capture: a successful one is saved to the gallery.
    void onScreenShot(bool succeeded, const std::string&) { MiniGameFrame::savePhotoWhen(succeeded); }

    // --- state the tests read
    ItemGrid& grid() { return grid_; }
    int chatterIndex() const { return chatterIndex_; }
    bool isApplying() const { return applying_; }
    bool isCategoryLive(int i) const { return categoryBtnLive_[i]; }
    // The selector a family flies on (none for the family that goes on at once).
    engine::Node* selector(int family) const { return flights_[family].selector; }
    engine::Node* girl() const { return girl_; }

protected:
    explicit DressingLevel(const DressingGrid& table) : table_(table), grid_(table.gridValues()) {}

    // Per family, in order: `familyNode(f)` (the level looks up what the family changes on the
    // girl), then the family's selector below `root` with its flight (none without a selector).
    template <class F>
    void lookUpFamilies(engine::Node* root, F&& familyNode) {
        for (int f = 0; f < 4; ++f) {
            familyNode(f);
            const DressingFamily& family = table_.families[f];
            if (!family.selector.empty()) flights_[f] = flightTo(findChild(root, family.selector), family.target);
        }
    }
    // The picture item n of a family puts on the girl.
    std::string appliedPicture(int family, int n) const { return table_.families[family].appliedPicture(n); }

    // The button bar "girlBtns" with its timeline file and its four category buttons, then the
    // grid's nodes below `root`; the grid's item sprites are created.
    void lookUpDressing(engine::Node* root, std::string_view buttonsTimeline) {
        girlBtns_ = findChild(root, "girlBtns");
        btnsTimeline_ = engine::SceneReader::createTimeline(buttonsTimeline);
        categoryBtn_ = findCategoryButtons(girlBtns_);
        grid_.setClick(this->tunedText(dressingKey::sounds::gridClick));
        grid_.lookUp(root);
        grid_.createItems();
    }
    // The flight of a family's selector from the grid's middle slot to `target`, taking the
    // data's "choose.flightTakes".
    SelectorFlight flightTo(engine::Node* selector, engine::Vec2 target) const {
        return SelectorFlight{selector, target, grid_.values().slots.at(1), this->seconds(dressingKey::choose::flightTakes)};
    }
    // A tap on a live category button (while nothing flies) opens the grid on its family with
    // the grid's click.
    void tapCategory(engine::Vec2 p) {
        for (int i = 0; i < 4; ++i) {
            // Not live before "show.categoriesLiveAfter", nor while a selector flies.
            if (this->frame_.verdict.test(!applying_ && categoryBtnLive_[i], categoryBtn_[i], p,
                                          TouchVerdict::Waits::Button)) {
                grid_.category = i;
                this->sound_.playEffect(grid_.values().click, false);
                self().gridFun();
            }
        }
    }
    void showGirl() {}

    const DressingGrid& table_;
    ItemGrid grid_;
    int chatterIndex_ = 1;
    bool applying_ = false;
    std::array<bool, 4> categoryBtnLive_{};
    std::array<engine::Node*, 4> categoryBtn_{};
    engine::Node* girl_ = nullptr;
    engine::Node* dummy_ = nullptr;
    engine::Node* girlBtns_ = nullptr;
    // Per family the selector flight (none for the family that goes on at once).
    std::array<SelectorFlight, 4> flights_{};
    engine::Ref<engine::Timeline> btnsTimeline_;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};
