#include "levels/GamePlaySceneNews.h"

#include <string>
#include <string_view>

#include "screen/Screen.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"

using namespace engine;
using namespace engine::act;

namespace {

constexpr std::string_view kClick = "sounds/selection.mp3";
constexpr std::string_view kPopupCome = "sounds/popup-come.mp3";
constexpr float kPopupStay = 5.17f;  // seconds a speech popup stays before the next act

// ---------------------------------------------------------------- the ring bar

constexpr const char* kRingNames[3] = {"ring1", "ring2", "ring3"};
constexpr const char* kRingAnimations[3] = {"ring1Ani", "ring2Ani", "ring3Ani"};
// The still frame each ring's timeline is paused at once its act has begun.
constexpr int kRingPausedAt[3] = {80, 160, 250};

// ---------------------------------------------------------------- the phone

// In the dialling order: the key, the digit it shows, where the hint hand goes next.
struct KeyValues {
    const char* key;
    const char* digit;
    Vec2 handNext;
};
constexpr KeyValues kKeyTable[GamePlaySceneNews::kKeys] = {
    {"four", "d4", {274, 359}},
    {"one", "d1", {447, 239}},
    {"nine", "d9", {442, 293}},
    {"six", "d6", {}},
};
constexpr Vec2 kHandOnFirstKey = {277, 316};
constexpr int kPhoneAtRest = 100;

// ---------------------------------------------------------------- the bag

struct ItemValues {
    const char* name;
    const char* timeline;
    const char* idle;
    Vec2 home;
    const char* landingVoice;
    const char* extraVoice;  // 2 s after the drop; null: none
};
constexpr ItemValues kItemTable[GamePlaySceneNews::kItems] = {
    {"glasses", "glasses.csb", "glassesAni", {691.65f, 568.23f}, "sounds/news/speaking/while-packing-items1.mp3", nullptr},
    {"ring", "ring.csb", "ringAni", {794.48f, 564.22f}, "sounds/news/speaking/while-packing-items2.mp3", nullptr},
    {"lipStick", "lipStick.csb", "lipStickAni", {666.28f, 480.2f}, "sounds/news/speaking/while-packing-items1.mp3",
     nullptr},
    {"crown", "crown.csb", "crownAni", {691.36f, 481.29f}, "sounds/news/speaking/while-packing-items2.mp3", nullptr},
    {"purse", "purse.csb", "purseAni", {780.17f, 489.36f}, "sounds/expressions/aPerfect.mp3",
     "sounds/expressions/lala.mp3"},
    {"makeUpBox", "makeUpBox.csb", "boxAni", {663.53f, 388.53f}, "sounds/expressions/yei.mp3", nullptr},
    {"lotion", "lotion.csb", "lotionAni", {805.06f, 397.45f}, "sounds/expressions/fab.mp3",
     "sounds/expressions/socool.mp3"},
};
constexpr Vec2 kHandOnBag = {717, 260};
constexpr Vec2 kDropSpin = {688, 287};
constexpr Vec2 kDropInBag = {715, 102};

}  // namespace

// ---------------------------------------------------------------- creation

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on).
bool GamePlaySceneNews::setUpLevel() {
    Node* root = frame_.loadScene("news.csb");
    btns_ = findChild(root, "btns");
    for (auto& t : btnsTimelines_) t = SceneReader::createTimeline("btnsIn.csb");
    for (int k = 0; k < 3; ++k) rings_[k] = findChild(btns_, kRingNames[k]);
    display_ = findChild(root, "display");
    popUp_ = findChild(root, "popUp");
    popText_ = findChild(findChild(popUp_, "popBg"), "text");
    popUpTimeline_ = SceneReader::createTimeline("popUp_0.csb");
    mobileBg_ = findChild(root, "mobileBg");
    mobile_ = findChild(root, "mobile");
    keyPad_ = findChild(mobile_, "mobile");
    mobileTimeline_ = SceneReader::createTimeline("mobile.csb");
    for (int k = 0; k < kKeys; ++k) {
        digits_[k] = findChild(keyPad_, kKeyTable[k].digit);
        keys_[k] = findChild(keyPad_, kKeyTable[k].key);
    }
    bag_ = findChild(root, "bag");
    bagTimeline_ = SceneReader::createTimeline("bag.csb");
    bagPart_ = findChild(root, "bagPart");
    closeBag_ = findChild(root, "closeBag");
    for (int i = 0; i < kItems; ++i) {
        items_.add(findChild(root, kItemTable[i].name), bagPart_, kItemTable[i].home);
        itemTimelines_[i] = SceneReader::createTimeline(kItemTable[i].timeline);
    }
    showNode(closeBag_, false);
    return true;
}

// ---------------------------------------------------------------- show

void GamePlaySceneNews::showLevel() {
    if (btns_)
        for (auto& t : btnsTimelines_) btns_->runAction(t);
    // The TV picture and the phone's backdrop start invisible.
    for (Node* n : {display_, mobileBg_})
        if (n) n->runAction(fadeOut(0.001f));
    for (Node* d : digits_) showNode(d, false);
    if (popUp_) popUp_->runAction(popUpTimeline_);
    if (mobile_) mobile_->runAction(mobileTimeline_);
    if (bag_) bag_->runAction(bagTimeline_);
    showNode(bagPart_, false);
    for (int i = 0; i < kItems; ++i)
        if (Node* n = items_.item(i)) n->runAction(itemTimelines_[i]);
}

void GamePlaySceneNews::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    frame_.runIntro(this, {call([this] { playTimeline(btnsTimelines_[0], "btnsInAni", false); }), wait(2.1f),
                           call([this] {
                               playTimeline(btnsTimelines_[1], kRingAnimations[0], true);
                               ringLive_[0] = true;
                           }),
                           wait(1.f)});
}

// ---------------------------------------------------------------- touches

bool GamePlaySceneNews::onTouchBegan(Touch& touch) {
    const auto at = frame_.openTouch(touch);
    if (!at) return false;
    // Once the bag is packed the level is over: the popup answers, the level no longer does.
    if (levelDone_) return false;
    const Vec2 p = *at;
    frame_.testFrameButtons(p);
    frame_.sparkleAt(p);

    const auto onRing = [&](int k) { return ringLive_[k] && rings_[k] && rings_[k]->boundingBox().containsPoint(p); };
    if (onRing(0)) watchNews();
    if (onRing(1)) openPhone();
    for (int k = 0; k < kKeys; ++k)
        if (keyLive_[k] && keys_[k] && getChildRect(keyPad_, keys_[k]).containsPoint(p)) pressKey(k);
    if (onRing(2)) openBag();
    for (int i : items_.pickUp(p)) pickItem(i);
    return true;
}

void GamePlaySceneNews::onTouchMoved(Touch& touch) {
    const Vec2 p = frame_.followTouch(touch);
    if (!items_.dragging().empty() && frame_.sparkleTrail) frame_.sparkleTrail->stopSystem();
    for (int i : items_.follow(p)) dropItem(i);
}

void GamePlaySceneNews::onTouchEnded(Touch&) {
    frame_.endTouch();
    for (int i : items_.release()) sendItemHome(i);
    if (packedCount_ == kItems && !levelDone_) closeTheBag();
}


// ---------------------------------------------------------------- act 1: the news on the TV

void GamePlaySceneNews::watchNews() {
    playEffect(std::string(kClick), false);
    pauseTimeline(btnsTimelines_[1], kRingPausedAt[0]);
    ringLive_[0] = false;
    if (display_) display_->runAction(fadeIn(3.f));
    playEffect("sounds/news/speaking/when-watch-tv.mp3", false);
    playEffect("sounds/news/watching-tv.mp3", true);
    if (!popUp_) return;
    popUp_->runAction(sequence(wait(4.f), call([this] {
                                   stopAllEffect();
                                   playTimeline(popUpTimeline_, "popAni", false);
                                   playEffect("sounds/popups2/news/popup.mp3", false);
                                   playEffect(std::string(kPopupCome), false);
                               }),
                               wait(kPopupStay), call([this] {
                                   if (frame_.burst) frame_.burst->resetSystem();
                                   playTimeline(btnsTimelines_[2], kRingAnimations[1], true);
                                   ringLive_[1] = true;
                               })));
}

// ---------------------------------------------------------------- act 2: the phone call

void GamePlaySceneNews::openPhone() {
    playEffect(std::string(kClick), false);
    pauseTimeline(btnsTimelines_[2], kRingPausedAt[1]);
    ringLive_[1] = false;
    if (mobileBg_) mobileBg_->runAction(fadeIn(1.f));
    if (!popUp_) return;
    popUp_->runAction(sequence(wait(1.5f), call([this] { playTimeline(mobileTimeline_, "mobileAni", false); }),
                               wait(2.2f), call([this] {
                                   if (frame_.hintHand) {
                                       frame_.hintHand->setVisible(true);
                                       frame_.hintHand->setPosition(kHandOnFirstKey);
                                   }
                                   keyLive_[0] = true;
                               })));
}

void GamePlaySceneNews::pressKey(int k) {
    playEffect("sounds/news/button-press.mp3", false);
    keyLive_[k] = false;
    showNode(digits_[k], true);
    if (k + 1 < kKeys) {
        if (frame_.hintHand) frame_.hintHand->setPosition(kKeyTable[k].handNext);
        keyLive_[k + 1] = true;
        return;
    }
    takeCall();
}

// The last digit: the phone rings, slides aside for the caller's bubble, then leaves.
void GamePlaySceneNews::takeCall() {
    playTimeline(mobileTimeline_, "vibrateAni", true);
    playEffect("sounds/news/phone-dialing.mp3", true);
    showNode(frame_.hintHand, false);
    if (!mobile_) return;
    mobile_->runAction(sequence(
        wait(2.5f), call([this] {
            pauseTimeline(mobileTimeline_, kPhoneAtRest);
            stopAllEffect();
        }),
        wait(0.4f), eased(Curve::BackInOut, moveBy(0.7f, {400, 0})), wait(0.5f), call([this] {
            if (auto* text = dynamic_cast<Sprite*>(popText_)) text->setTexture("exercise/2.png");
            playTimeline(popUpTimeline_, "popAni", false);
            playEffect("sounds/popups3/phone-call-popup.mp3", false);
            playEffect(std::string(kPopupCome), false);
        }),
        wait(kPopupStay), call([this] {
            if (frame_.burst) frame_.burst->resetSystem();
        }),
        eased(Curve::BackInOut, moveBy(0.5f, {500, 0})), wait(0.5f), call([this] {
            if (mobileBg_) mobileBg_->runAction(fadeOut(1.f));
            playTimeline(btnsTimelines_[3], kRingAnimations[2], true);
            ringLive_[2] = true;
        })));
}

// ---------------------------------------------------------------- act 3: packing the bag

void GamePlaySceneNews::openBag() {
    playEffect(std::string(kClick), false);
    ringLive_[2] = false;
    pauseTimeline(btnsTimelines_[3], kRingPausedAt[2]);
    playTimeline(bagTimeline_, "bagAni", false);
    items_.setAllLive(true);
    if (bagPart_) bagPart_->setLocalZOrder(2);
    for (int i = 0; i < kItems; ++i)
        if (Node* n = items_.item(i)) n->setLocalZOrder(2);
    runAction(sequence(wait(1.67f), call([this] {
                           playEffect("sounds/news/touch-on-bag.mp3", false);
                           playEffect("sounds/news/speaking/start-packing.mp3", false);
                           showNode(bagPart_, true);
                           for (int i = 0; i < kItems; ++i) playTimeline(itemTimelines_[i], kItemTable[i].idle, true);
                       })));
}

void GamePlaySceneNews::pickItem(int i) {
    playEffect(std::string(kClick), false);
    pauseTimeline(itemTimelines_[i], 20);
    if (frame_.hintHand) {
        frame_.hintHand->setVisible(true);
        frame_.hintHand->setPosition(kHandOnBag);
    }
}

// The item met the bag's opening: it spins in, sinks behind the bag's front and is counted.
void GamePlaySceneNews::dropItem(int i) {
    ++packedCount_;
    showNode(frame_.hintHand, false);
    Node* item = items_.item(i);
    const ItemValues& v = kItemTable[i];
    item->runAction(sequence(moveTo(0.4f, kDropSpin), rotateBy(0.4f, 360.f),
                             call([item] { item->setLocalZOrder(1); }), moveTo(0.6f, kDropInBag),
                             call([this, &v] {
                                 if (frame_.burst) frame_.burst->resetSystem();
                                 playEffect("sounds/news/dragged.mp3", false);
                                 playEffect(v.landingVoice, false);
                             })));
    if (v.extraVoice) runAction(sequence(wait(2.f), call([this, &v] { playEffect(v.extraVoice, false); })));
}

// Released away from the bag: back to its shelf, bouncing again, still to be packed.
void GamePlaySceneNews::sendItemHome(int i) {
    stopAllEffect();
    showNode(frame_.hintHand, false);
    playTimeline(itemTimelines_[i], kItemTable[i].idle, true);
}

void GamePlaySceneNews::closeTheBag() {
    levelDone_ = true;
    frame_.completeLevel();
    if (!closeBag_) return;
    closeBag_->runAction(sequence(wait(0.5f), call([this] {
                                      showNode(bag_, false);
                                      showNode(bagPart_, false);
                                      showNode(closeBag_, true);
                                  }),
                                  wait(0.6f), call([this] {
                                      for (int i = 0; i < kItems; ++i) showNode(items_.item(i), false);
                                  }),
                                  eased(Curve::BackInOut, moveBy(0.7f, {400, 0}))));
}
