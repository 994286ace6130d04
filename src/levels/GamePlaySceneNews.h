#pragma once
// Level 1, the news. The girl's morning in three acts, each opened by a ring button of the bar
// that pulses in turn: she watches the news on the TV, dials 4, 1, 9, 6 on her phone and takes a
// call, then packs seven things into her bag by dragging them onto it. When the seventh is in,
// the next touch end closes the bag, slides it away and brings the level-complete popup; from
// then on the level claims no touch. Its timings, points and sounds are in its data file.

#include <array>
#include <string>
#include <string_view>

#include "engine/events/Events.h"
#include "levels/DragToTarget.h"
#include "levels/Level.h"

namespace engine {
class PhysicsWorld;
class Timeline;
}  // namespace engine

class GamePlaySceneNews : public Level<GamePlaySceneNews> {
public:
    // The name the level registry, traces and scripts know it by.
    static constexpr std::string_view kClassName = "GamePlaySceneNews";
    static constexpr int kItems = 7;
    static constexpr int kKeys = 4;



    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    // The level's tuning, read from its data file when the level is built.
    struct Tuning {
        std::string click, popupComes;  // the button click; the speech popup's arrival
        float speechPopupStays = 0;     // seconds a speech popup stays before the next act
        float barEntersFor = 0, quietAfterRingOne = 0;
        float tvFadesIn = 0, tvPopupAfter = 0;
        std::string tvVoice, tvSound, tvPopupVoice;
        float phoneBackdropFadesIn = 0, phoneComesAfter = 0, firstKeyAfter = 0;
        engine::Vec2 handOnFirstKey;
        std::array<engine::Vec2, kKeys - 1> handOnNextKey{};
        std::string keySound, ringing, bubblePicture, callVoice;
        float ringsFor = 0, slidesAfter = 0, slideTakes = 0, bubbleAfter = 0, leaveTakes = 0;
        float ringThreeAfter = 0, phoneBackdropFadesOut = 0;
        engine::Vec2 slideBy, leavesBy;
        float bagOpensFor = 0, toSpinTakes = 0, spinTakes = 0, sinkTakes = 0, laterVoiceAfter = 0;
        std::string bagTouchSound, bagVoice, dropSound;
        engine::Vec2 handOnBag, spinAt, sinkTo;
        struct Item {
            engine::Vec2 shelf;
            std::string voice, laterVoice;  // laterVoice: empty for none
        };
        std::array<Item, kItems> items{};
        float bagClosesAfter = 0, itemsHideAfter = 0, closedBagSlideTakes = 0;
        engine::Vec2 closedBagSlideBy;
    };

    // --- state the tests read
    const Tuning& tuning() const { return tune_; }
    const DragToTarget& items() const { return items_; }
    int packedCount() const { return packedCount_; }
    bool isLevelDone() const { return levelDone_; }
    // Ring k (1 to 3) answers taps.
    bool isRingLive(int k) const { return ringLive_[k - 1]; }
    // Phone key k in the dialling order 4, 1, 9, 6 (0 to 3) answers taps.
    bool isKeyLive(int k) const { return keyLive_[k]; }
    engine::Node* ring(int k) const { return rings_[k - 1]; }
    engine::Node* key(int k) const { return keys_[k]; }
    engine::Node* digit(int k) const { return digits_[k]; }
    engine::Node* item(int i) const { return items_.item(i); }
    engine::Node* bagPart() const { return bagPart_; }
    engine::Node* closeBag() const { return closeBag_; }
    engine::Node* display() const { return display_; }

private:
    friend class Level<GamePlaySceneNews>;
    bool setUpLevel();
    void readTuning();
    void showLevel();
    // The acts, in their order.
    void watchNews();
    void openPhone();
    void pressKey(int k);
    void takeCall();
    void openBag();
    void pickItem(int i);
    void dropItem(int i);
    void sendItemHome(int i);
    void closeTheBag();

    Tuning tune_;
    DragToTarget items_;
    int packedCount_ = 0;
    bool levelDone_ = false;
    std::array<bool, 3> ringLive_{};
    std::array<bool, kKeys> keyLive_{};

    engine::Node* btns_ = nullptr;
    std::array<engine::Node*, 3> rings_{};
    engine::Node* display_ = nullptr;
    engine::Node* popUp_ = nullptr;
    engine::Node* popText_ = nullptr;
    engine::Node* mobileBg_ = nullptr;
    engine::Node* mobile_ = nullptr;
    engine::Node* keyPad_ = nullptr;  // the keys' parent, for their rectangles on the screen
    std::array<engine::Node*, kKeys> digits_{};
    std::array<engine::Node*, kKeys> keys_{};
    engine::Node* bag_ = nullptr;
    engine::Node* bagPart_ = nullptr;
    engine::Node* closeBag_ = nullptr;

    // The bar's four copies of "btnsIn.csb": the bar, then rings 1 to 3.
    std::array<engine::Ref<engine::Timeline>, 4> btnsTimelines_;
    engine::Ref<engine::Timeline> popUpTimeline_;
    engine::Ref<engine::Timeline> mobileTimeline_;
    engine::Ref<engine::Timeline> bagTimeline_;
    std::array<engine::Ref<engine::Timeline>, kItems> itemTimelines_;
};
