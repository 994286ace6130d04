/*
 * Runs a level in three acts, each started by a tap on a ring: the news on a TV, a phone call
 * dialled key by key, and a bag to pack. setUpLevel reads the tuning and finds the nodes,
 * showLevel attaches the timelines and hides what comes later, and the intro makes the first ring
 * live. From there the flags ringLive_ and keyLive_ carry control: an act clears the flag that
 * started it, and a delayed call in its action sequence arms the next ring. Drops are counted in
 * packedCount_, and the touch end that finds the count full completes the level.
 */
#include "levels/GamePlaySceneNews.h"

#include <string>
#include <string_view>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "screen/Screen.h"

using namespace engine;
using namespace engine::act;

namespace {

// The keys of the level's data file (levels/LevelData.h).
namespace levelKey {
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlaySceneNews.json"};
// Shared by two popups: the news popup in watchNews and the caller's bubble in takeCall. Changing
// it moves the moment the second ring comes alive as well as the moment the phone leaves.
constexpr NumberKey speechPopupStays{"speechPopupStays", 0.f};
namespace bag {
constexpr NumberKey closesAfter{"bag.closesAfter", 0.f};
constexpr TextKey dropSound{"bag.dropSound", ""};
constexpr PointKey handOnBag{"bag.handOnBag", {}};
// Counted from the moment the closed bag appears, not from the last drop. With closesAfter at 2
// and this at 0.5, the items vanish 2.5 seconds after closeTheBag starts.
constexpr NumberKey itemsHideAfter{"bag.itemsHideAfter", 0.f};
constexpr NumberKey laterVoiceAfter{"bag.laterVoiceAfter", 0.f};
constexpr NumberKey opensFor{"bag.opensFor", 0.f};
constexpr NumberKey sinkTakes{"bag.sinkTakes", 0.f};
constexpr PointKey sinkTo{"bag.sinkTo", {}};
// An offset, used with moveBy, while spinAt and sinkTo are positions used with moveTo.
constexpr PointKey slideBy{"bag.slideBy", {}};
constexpr NumberKey slideTakes{"bag.slideTakes", 0.f};
constexpr PointKey spinAt{"bag.spinAt", {}};
constexpr NumberKey spinTakes{"bag.spinTakes", 0.f};
constexpr NumberKey toSpinTakes{"bag.toSpinTakes", 0.f};
constexpr TextKey touchSound{"bag.touchSound", ""};
constexpr TextKey voice{"bag.voice", ""};
namespace items {
namespace glasses {
constexpr PointKey shelf{"bag.items.glasses.shelf", {}};
constexpr TextKey voice{"bag.items.glasses.voice", ""};
constexpr TextOrNoneKey laterVoice{"bag.items.glasses.laterVoice", ""};  // null: none
}  // namespace glasses
namespace ring {
constexpr PointKey shelf{"bag.items.ring.shelf", {}};
constexpr TextKey voice{"bag.items.ring.voice", ""};
constexpr TextOrNoneKey laterVoice{"bag.items.ring.laterVoice", ""};  // null: none
}  // namespace ring
namespace lipStick {
constexpr PointKey shelf{"bag.items.lipStick.shelf", {}};
constexpr TextKey voice{"bag.items.lipStick.voice", ""};
constexpr TextOrNoneKey laterVoice{"bag.items.lipStick.laterVoice", ""};  // null: none
}  // namespace lipStick
namespace crown {
constexpr PointKey shelf{"bag.items.crown.shelf", {}};
constexpr TextKey voice{"bag.items.crown.voice", ""};
constexpr TextOrNoneKey laterVoice{"bag.items.crown.laterVoice", ""};  // null: none
}  // namespace crown
namespace purse {
constexpr PointKey shelf{"bag.items.purse.shelf", {}};
constexpr TextKey voice{"bag.items.purse.voice", ""};
constexpr TextOrNoneKey laterVoice{"bag.items.purse.laterVoice", ""};  // null: none
}  // namespace purse
namespace makeUpBox {
constexpr PointKey shelf{"bag.items.makeUpBox.shelf", {}};
constexpr TextKey voice{"bag.items.makeUpBox.voice", ""};
constexpr TextOrNoneKey laterVoice{"bag.items.makeUpBox.laterVoice", ""};  // null: none
}  // namespace makeUpBox
namespace lotion {
constexpr PointKey shelf{"bag.items.lotion.shelf", {}};
constexpr TextKey voice{"bag.items.lotion.voice", ""};
constexpr TextOrNoneKey laterVoice{"bag.items.lotion.laterVoice", ""};  // null: none
}  // namespace lotion
}  // namespace items
}  // namespace bag
namespace intro {
constexpr NumberKey barEntersFor{"intro.barEntersFor", 0.f};
constexpr NumberKey quietAfterRingOne{"intro.quietAfterRingOne", 0.f};
}  // namespace intro
namespace phone {
constexpr NumberKey backdropFadesIn{"phone.backdropFadesIn", 0.f};
constexpr NumberKey backdropFadesOut{"phone.backdropFadesOut", 0.f};
constexpr NumberKey bubbleAfter{"phone.bubbleAfter", 0.f};
constexpr TextKey bubblePicture{"phone.bubblePicture", ""};
constexpr TextKey callVoice{"phone.callVoice", ""};
constexpr NumberKey comesAfter{"phone.comesAfter", 0.f};
constexpr NumberKey firstKeyAfter{"phone.firstKeyAfter", 0.f};
constexpr PointKey handOnFirstKey{"phone.handOnFirstKey", {}};
// Entry k is the hand's place for key k + 1, because the first key has its own entry,
// handOnFirstKey. The list therefore needs one point fewer than there are keys.
constexpr PointsKey handOnNextKey{"phone.handOnNextKey"};
constexpr TextKey keySound{"phone.keySound", ""};
constexpr NumberKey leaveTakes{"phone.leaveTakes", 0.f};
constexpr PointKey leavesBy{"phone.leavesBy", {}};
constexpr NumberKey ringThreeAfter{"phone.ringThreeAfter", 0.f};
constexpr TextKey ringing{"phone.ringing", ""};
constexpr NumberKey ringsFor{"phone.ringsFor", 0.f};
// Relative like leavesBy, and the two add up: a slide of -200 followed by a leave of -600 ends 800
// to the left of the start.
constexpr PointKey slideBy{"phone.slideBy", {}};
constexpr NumberKey slideTakes{"phone.slideTakes", 0.f};
constexpr NumberKey slidesAfter{"phone.slidesAfter", 0.f};
}  // namespace phone
namespace sounds {
constexpr TextKey click{"sounds.click", ""};
constexpr TextKey popupComes{"sounds.popupComes", ""};
}  // namespace sounds
namespace tv {
constexpr NumberKey pictureFadesIn{"tv.pictureFadesIn", 0.f};
constexpr NumberKey popupAfter{"tv.popupAfter", 0.f};
constexpr TextKey popupVoice{"tv.popupVoice", ""};
constexpr TextKey sound{"tv.sound", ""};
constexpr TextKey voice{"tv.voice", ""};
}  // namespace tv
namespace poses {
constexpr IntegerKey ring1Used{"poses.ring1Used", 0};  // the still frame each ring's timeline is paused at once its act has begun
constexpr IntegerKey ring2Used{"poses.ring2Used", 0};
constexpr IntegerKey ring3Used{"poses.ring3Used", 0};
constexpr IntegerKey phoneAtRest{"poses.phoneAtRest", 0};  // the phone's still frame after the call
}  // namespace poses
}  // namespace levelKey

// ---------------------------------------------------------------- the ring bar

constexpr const char* kRingNames[3] = {"ring1", "ring2", "ring3"};
// Ring k plays on btnsTimelines_[k + 1], since timeline 0 is kept for the bar's entrance. So
// ring1Ani runs on timeline 1 and ring3Ani on timeline 3.
constexpr const char* kRingAnimations[3] = {"ring1Ani", "ring2Ani", "ring3Ani"};

// ---------------------------------------------------------------- the phone

// In the dialling order: the key and the digit it shows.
struct KeyValues {
    const char* key;
    const char* digit;
};
// The row number is the index into keys_, digits_ and keyLive_, so the order of the rows alone
// sets the number dialled: 4, 1, 9, 6. Moving a row also means moving the matching hand positions
// in the data file.
constexpr KeyValues kKeyTable[GamePlaySceneNews::kKeys] = {
    {"four", "d4"}, {"one", "d1"}, {"nine", "d9"}, {"six", "d6"}};

// ---------------------------------------------------------------- the bag

// The items on their shelf, in packing order: name, timeline file, idle animation.
struct ItemValues {
    const char* name;
    const char* timeline;
    const char* idle;
};
// The order fixes the indices but not the play: openBag makes the whole set live together, so the
// player may pack in any order. The index of a row is also the item's index in items_,
// itemTimelines_ and tune_.items.
constexpr ItemValues kItemTable[GamePlaySceneNews::kItems] = {
    {"glasses", "glasses.csb", "glassesAni"}, {"ring", "ring.csb", "ringAni"},
    {"lipStick", "lipStick.csb", "lipStickAni"}, {"crown", "crown.csb", "crownAni"},
    {"purse", "purse.csb", "purseAni"}, {"makeUpBox", "makeUpBox.csb", "boxAni"},
    {"lotion", "lotion.csb", "lotionAni"},
};

// Each item's keys, in the same order.
struct ItemKeys {
    PointKey shelf;
    TextKey voice;
    TextOrNoneKey laterVoice;
};
namespace item = levelKey::bag::items;
// Matched with kItemTable by position only. If a row is moved in one table and not in the other,
// an item gets another item's shelf and voice, and nothing reports it.
constexpr ItemKeys kItemKeys[GamePlaySceneNews::kItems] = {
    {item::glasses::shelf, item::glasses::voice, item::glasses::laterVoice},
    {item::ring::shelf, item::ring::voice, item::ring::laterVoice},
    {item::lipStick::shelf, item::lipStick::voice, item::lipStick::laterVoice},
    {item::crown::shelf, item::crown::voice, item::crown::laterVoice},
    {item::purse::shelf, item::purse::voice, item::purse::laterVoice},
    {item::makeUpBox::shelf, item::makeUpBox::voice, item::makeUpBox::laterVoice},
    {item::lotion::shelf, item::lotion::voice, item::lotion::laterVoice},
};

}  // namespace

// ---------------------------------------------------------------- creation

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on).
bool GamePlaySceneNews::setUpLevel() {
    // Has to come first: the loop over the items below hands each shelf position from tune_ to
    // items_.
    readTuning();
    Node* root = frame_.loadScene("news.csb");
    btns_ = findChild(root, "btns");
    // Each pass creates a separate timeline from the same file, one for the bar's entrance and one
    // for each ring. Pausing one ring at its still frame then leaves the next ring's loop free to
    // run on its own timeline.
    for (auto& t : btnsTimelines_) t = SceneReader::createTimeline("btnsIn.csb");
    for (int k = 0; k < 3; ++k) rings_[k] = findChild(btns_, kRingNames[k]);
    display_ = findChild(root, "display");
    popUp_ = findChild(root, "popUp");
    // The picture inside the popup. takeCall replaces it, so the one popup serves both the news
    // and the caller's bubble.
    popText_ = findChild(findChild(popUp_, "popBg"), "text");
    popUpTimeline_ = SceneReader::createTimeline("popUp_0.csb");
    mobileBg_ = findChild(root, "mobileBg");
    mobile_ = findChild(root, "mobile");
    // Both nodes are named "mobile": the outer one is moved about the screen and runs the
    // timeline, the inner one holds the keys and the digits.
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
        // Items are added in table order, which keeps the index that items_ hands back from
        // pickUp, follow and release equal to the row in kItemTable.
        items_.add(findChild(root, kItemTable[i].name), bagPart_, tune_.items[i].shelf);
        itemTimelines_[i] = SceneReader::createTimeline(kItemTable[i].timeline);
    }
    showNode(closeBag_, false);
    return true;
}

// Copies the data file's values into tune_ once, so the acts and their delayed calls read plain
// members. The still frames under levelKey::poses are the exception: they are fetched with tuned()
// at the moment of use. A new Tuning field needs a line here, or it keeps its initial value.
void GamePlaySceneNews::readTuning() {
    const LevelData& d = frame_.data();
    Tuning& t = tune_;
    t.click = d.get(levelKey::sounds::click);
    t.popupComes = d.get(levelKey::sounds::popupComes);
    t.speechPopupStays = d.get(levelKey::speechPopupStays);
    t.barEntersFor = d.get(levelKey::intro::barEntersFor);
    t.quietAfterRingOne = d.get(levelKey::intro::quietAfterRingOne);
    t.tvFadesIn = d.get(levelKey::tv::pictureFadesIn);
    t.tvVoice = d.get(levelKey::tv::voice);
    t.tvSound = d.get(levelKey::tv::sound);
    t.tvPopupAfter = d.get(levelKey::tv::popupAfter);
    t.tvPopupVoice = d.get(levelKey::tv::popupVoice);
    t.phoneBackdropFadesIn = d.get(levelKey::phone::backdropFadesIn);
    t.phoneComesAfter = d.get(levelKey::phone::comesAfter);
    t.firstKeyAfter = d.get(levelKey::phone::firstKeyAfter);
    t.handOnFirstKey = d.get(levelKey::phone::handOnFirstKey);
    const std::vector<Vec2> next = d.get(levelKey::phone::handOnNextKey);
    // Bounded by both sizes: surplus points in the file are ignored, and a list that is too short
    // leaves the remaining entries as they were.
    for (size_t k = 0; k < t.handOnNextKey.size() && k < next.size(); ++k) t.handOnNextKey[k] = next[k];
    t.keySound = d.get(levelKey::phone::keySound);
    t.ringing = d.get(levelKey::phone::ringing);
    t.ringsFor = d.get(levelKey::phone::ringsFor);
    t.slidesAfter = d.get(levelKey::phone::slidesAfter);
    t.slideBy = d.get(levelKey::phone::slideBy);
    t.slideTakes = d.get(levelKey::phone::slideTakes);
    t.bubbleAfter = d.get(levelKey::phone::bubbleAfter);
    t.bubblePicture = d.get(levelKey::phone::bubblePicture);
    t.callVoice = d.get(levelKey::phone::callVoice);
    t.leavesBy = d.get(levelKey::phone::leavesBy);
    t.leaveTakes = d.get(levelKey::phone::leaveTakes);
    t.ringThreeAfter = d.get(levelKey::phone::ringThreeAfter);
    t.phoneBackdropFadesOut = d.get(levelKey::phone::backdropFadesOut);
    t.bagOpensFor = d.get(levelKey::bag::opensFor);
    t.bagTouchSound = d.get(levelKey::bag::touchSound);
    t.bagVoice = d.get(levelKey::bag::voice);
    t.handOnBag = d.get(levelKey::bag::handOnBag);
    t.spinAt = d.get(levelKey::bag::spinAt);
    t.toSpinTakes = d.get(levelKey::bag::toSpinTakes);
    t.spinTakes = d.get(levelKey::bag::spinTakes);
    t.sinkTo = d.get(levelKey::bag::sinkTo);
    t.sinkTakes = d.get(levelKey::bag::sinkTakes);
    t.dropSound = d.get(levelKey::bag::dropSound);
    t.laterVoiceAfter = d.get(levelKey::bag::laterVoiceAfter);
    for (int i = 0; i < kItems; ++i) {
        t.items[i].shelf = d.get(kItemKeys[i].shelf);
        t.items[i].voice = d.get(kItemKeys[i].voice);
        t.items[i].laterVoice = d.get(kItemKeys[i].laterVoice);
    }
    t.bagClosesAfter = d.get(levelKey::bag::closesAfter);
    t.itemsHideAfter = d.get(levelKey::bag::itemsHideAfter);
    t.closedBagSlideBy = d.get(levelKey::bag::slideBy);
    t.closedBagSlideTakes = d.get(levelKey::bag::slideTakes);
}

// ---------------------------------------------------------------- show

void GamePlaySceneNews::showLevel() {
    // Running a timeline on its node ties the two together; the acts later only choose which
    // animation it plays. That is why the timelines are attached here, before the intro or a tap
    // can start one.
    if (btns_)
        for (auto& t : btnsTimelines_) btns_->runAction(t);
    // The TV picture and the phone's backdrop start invisible.
    for (Node* n : {display_, mobileBg_})
        if (n) n->runAction(fadeOut(0.001f));
    // The digits start hidden and pressKey shows them one at a time, so the display fills as the
    // number is dialled.
    for (Node* d : digits_) showNode(d, false);
    if (popUp_) popUp_->runAction(popUpTimeline_);
    if (mobile_) mobile_->runAction(mobileTimeline_);
    if (bag_) bag_->runAction(bagTimeline_);
    // Stays hidden until the wait in openBag has run out, when the open bag's animation has had
    // its time.
    showNode(bagPart_, false);
    for (int i = 0; i < kItems; ++i)
        if (Node* n = items_.item(i)) n->runAction(itemTimelines_[i]);
}

void GamePlaySceneNews::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    // The bar slides in first, and only after barEntersFor does the first ring start its loop and
    // become live, so a tap during the entrance cannot start the news. The closing wait keeps the
    // intro sequence running for a while after that.
    frame_.runIntro(this, {call([this] { playTimeline(btnsTimelines_[0], "btnsInAni", false); }),
                           wait(tune_.barEntersFor), call([this] {
                               playTimeline(btnsTimelines_[1], kRingAnimations[0], true);
                               ringLive_[0] = true;
                           }),
                           wait(tune_.quietAfterRingOne)});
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

    TouchVerdict& verdict = frame_.verdict;
    // The live flag is passed on to the verdict instead of skipping the call, so the verdict is
    // also given the rings that are not live at the moment.
    const auto onRing = [&](int k) { return verdict.test(ringLive_[k], rings_[k], p); };
    if (onRing(0)) watchNews();
    if (onRing(1)) openPhone();
    // pressKey(k) makes key k + 1 live while this loop is still running, so the same touch point
    // is tested against the next key too. Overlapping key rectangles would matter here.
    for (int k = 0; k < kKeys; ++k)
        if (keys_[k] && verdict.test(keyLive_[k], getChildRect(keyPad_, keys_[k]), keys_[k]->name(), p)) pressKey(k);
    if (onRing(2)) openBag();
    for (int i : items_.pickUp(p, &verdict)) pickItem(i);
    return true;
}

void GamePlaySceneNews::onTouchMoved(Touch& touch) {
    const Vec2 p = frame_.followTouch(touch);
    // While an item is being dragged the sparkle trail is switched off. This comes after
    // followTouch, so the stop is the last word on the trail for this move.
    if (!items_.dragging().empty() && frame_.sparkleTrail) frame_.sparkleTrail->stopSystem();
    // Drops happen during the move, as soon as follow reports the item, and do not wait for the
    // finger to lift.
    for (int i : items_.follow(p)) dropItem(i);
}

// Items still held are sent home first, then the count is checked. Since the last drop happens in
// onTouchMoved, the bag closes only when the finger lifts; levelDone_ keeps later touch ends from
// closing it again.
void GamePlaySceneNews::onTouchEnded(Touch&) {
    frame_.endTouch();
    for (int i : items_.release(&frame_.verdict)) sendItemHome(i);
    if (packedCount_ == kItems && !levelDone_) closeTheBag();
}


// ---------------------------------------------------------------- act 1: the news on the TV

void GamePlaySceneNews::watchNews() {
    sound_.playEffect(tune_.click, false);
    pauseTimeline(btnsTimelines_[1], tuned(levelKey::poses::ring1Used));
    // Cleared at once, so a second tap on the ring cannot start the report twice and run two
    // sequences side by side.
    ringLive_[0] = false;
    if (display_) display_->runAction(fadeIn(tune_.tvFadesIn));
    sound_.playEffect(tune_.tvVoice, false);
    // This sound loops, and it ends only through the stopAllEffect in the delayed call below.
    sound_.playEffect(tune_.tvSound, true);
    if (!popUp_) return;
    // The sequence runs on popUp_ and is the only place that makes the second ring live. The call
    // must silence the TV before it starts the popup's voice, because stopAllEffect would cut that
    // voice off too.
    popUp_->runAction(sequence(wait(tune_.tvPopupAfter), call([this] {
                                   sound_.stopAllEffect();
                                   playTimeline(popUpTimeline_, "popAni", false);
                                   sound_.playEffect(tune_.tvPopupVoice, false);
                                   sound_.playEffect(tune_.popupComes, false);
                               }),
                               wait(tune_.speechPopupStays), call([this] {
                                   if (frame_.burst) frame_.burst->resetSystem();
                                   playTimeline(btnsTimelines_[2], kRingAnimations[1], true);
                                   ringLive_[1] = true;
                               })));
}

// ---------------------------------------------------------------- act 2: the phone call

void GamePlaySceneNews::openPhone() {
    sound_.playEffect(tune_.click, false);
    pauseTimeline(btnsTimelines_[2], tuned(levelKey::poses::ring2Used));
    ringLive_[1] = false;
    if (mobileBg_) mobileBg_->runAction(fadeIn(tune_.phoneBackdropFadesIn));
    if (!popUp_) return;
    // popUp_ only carries the waits here; the popup itself does not change. The first key becomes
    // live after both waits: with 1 second for phoneComesAfter and 2 for firstKeyAfter, that is 3
    // seconds after the tap.
    popUp_->runAction(sequence(wait(tune_.phoneComesAfter),
                               call([this] { playTimeline(mobileTimeline_, "mobileAni", false); }),
                               wait(tune_.firstKeyAfter), call([this] {
                                   if (frame_.hintHand) {
                                       frame_.hintHand->setVisible(true);
                                       frame_.hintHand->setPosition(tune_.handOnFirstKey);
                                   }
                                   keyLive_[0] = true;
                               })));
}

// Exactly one key is live at a time: the pressed one is switched off before the next is switched
// on. After key 0, "four", the hand moves to handOnNextKey[0] and key 1, "one", becomes live. The
// last key has no successor and goes on to takeCall.
void GamePlaySceneNews::pressKey(int k) {
    sound_.playEffect(tune_.keySound, false);
    keyLive_[k] = false;
    showNode(digits_[k], true);
    if (k + 1 < kKeys) {
        if (frame_.hintHand) frame_.hintHand->setPosition(tune_.handOnNextKey[k]);
        keyLive_[k + 1] = true;
        return;
    }
    takeCall();
}

// The last digit: the phone rings, slides aside for the caller's bubble, then leaves.
void GamePlaySceneNews::takeCall() {
    playTimeline(mobileTimeline_, "vibrateAni", true);
    sound_.playEffect(tune_.ringing, true);
    showNode(frame_.hintHand, false);
    if (!mobile_) return;
    // One sequence on mobile_ holds the whole call, so each step starts when the one before it has
    // ended. The third ring becomes live in its last call, after the phone has left.
    mobile_->runAction(sequence(
        wait(tune_.ringsFor), call([this] {
            pauseTimeline(mobileTimeline_, tuned(levelKey::poses::phoneAtRest));
            // Ends the looping ring tone, and must stay ahead of the caller's voice, which it
            // would silence as well.
            sound_.stopAllEffect();
        }),
        wait(tune_.slidesAfter), eased(Curve::BackInOut, moveBy(tune_.slideTakes, tune_.slideBy)),
        wait(tune_.bubbleAfter), call([this] {
            // The picture is changed before the popup's animation starts again, so the bubble does
            // not open with the news text still in it.
            setPicture(popText_, tune_.bubblePicture);
            playTimeline(popUpTimeline_, "popAni", false);
            sound_.playEffect(tune_.callVoice, false);
            sound_.playEffect(tune_.popupComes, false);
        }),
        wait(tune_.speechPopupStays), call([this] {
            if (frame_.burst) frame_.burst->resetSystem();
        }),
        eased(Curve::BackInOut, moveBy(tune_.leaveTakes, tune_.leavesBy)), wait(tune_.ringThreeAfter), call([this] {
            if (mobileBg_) mobileBg_->runAction(fadeOut(tune_.phoneBackdropFadesOut));
            playTimeline(btnsTimelines_[3], kRingAnimations[2], true);
            ringLive_[2] = true;
        })));
}

// ---------------------------------------------------------------- act 3: packing the bag

void GamePlaySceneNews::openBag() {
    sound_.playEffect(tune_.click, false);
    ringLive_[2] = false;
    pauseTimeline(btnsTimelines_[3], tuned(levelKey::poses::ring3Used));
    playTimeline(bagTimeline_, "bagAni", false);
    // The items become live with the tap on the ring, while the idle animations and bagPart_
    // follow only after bagOpensFor.
    items_.setAllLive(true);
    if (bagPart_) bagPart_->setLocalZOrder(2);
    // Items and bagPart_ share order 2 from here on. dropItem later lowers a single item to 1,
    // which puts it behind bagPart_.
    for (int i = 0; i < kItems; ++i)
        if (Node* n = items_.item(i)) n->setLocalZOrder(2);
    runAction(sequence(wait(tune_.bagOpensFor), call([this] {
                           sound_.playEffect(tune_.bagTouchSound, false);
                           sound_.playEffect(tune_.bagVoice, false);
                           showNode(bagPart_, true);
                           for (int i = 0; i < kItems; ++i) playTimeline(itemTimelines_[i], kItemTable[i].idle, true);
                       })));
}

void GamePlaySceneNews::pickItem(int i) {
    sound_.playEffect(tune_.click, false);
    // The idle loop is held at frame 20 while the item is carried. sendItemHome starts it again; a
    // packed item stays paused.
    pauseTimeline(itemTimelines_[i], 20);
    if (frame_.hintHand) {
        frame_.hintHand->setVisible(true);
        frame_.hintHand->setPosition(tune_.handOnBag);
    }
}

// The item met the bag's opening: it spins in, sinks behind the bag's front and is counted.
void GamePlaySceneNews::dropItem(int i) {
    // Counted at the moment of the drop, not at the end of the animation, so onTouchEnded may
    // close the bag while the last item is still sinking. bagClosesAfter has to be long enough to
    // cover that.
    ++packedCount_;
    showNode(frame_.hintHand, false);
    Node* item = items_.item(i);
    const Tuning::Item& v = tune_.items[i];
    // The full turn leaves the item at the angle it had. The order changes between the turn and
    // the sinking, so the item spins in front of the bag and goes down behind it. With 0.3, 0.5
    // and 0.4 seconds for the three moves, the burst and the voice come 1.2 seconds after the
    // drop.
    item->runAction(sequence(moveTo(tune_.toSpinTakes, tune_.spinAt), rotateBy(tune_.spinTakes, 360.f),
                             call([item] { item->setLocalZOrder(1); }), moveTo(tune_.sinkTakes, tune_.sinkTo),
                             call([this, &v] {
                                 if (frame_.burst) frame_.burst->resetSystem();
                                 sound_.playEffect(tune_.dropSound, false);
                                 sound_.playEffect(v.voice, false);
                             })));
    // Runs on the level beside the item's own sequence, so laterVoiceAfter counts from the drop
    // and not from the end of the sinking. An item with empty text has no second line.
    if (!v.laterVoice.empty())
        runAction(sequence(wait(tune_.laterVoiceAfter), call([this, &v] { sound_.playEffect(v.laterVoice, false); })));
}

// Released away from the bag: back to its shelf, bouncing again, still to be packed.
void GamePlaySceneNews::sendItemHome(int i) {
    // Cuts off every effect that is playing, including the voice of an item packed just before.
    // The method itself moves nothing; it only resets sound, hand and idle loop.
    sound_.stopAllEffect();
    showNode(frame_.hintHand, false);
    playTimeline(itemTimelines_[i], kItemTable[i].idle, true);
}

void GamePlaySceneNews::closeTheBag() {
    // Set before anything else, so that neither a new touch nor another touch end can get back
    // into the level. Completion does not depend on closeBag_: without that node only the closing
    // animation is skipped.
    levelDone_ = true;
    frame_.completeLevel();
    if (!closeBag_) return;
    // The open bag and its front are exchanged for the closed bag in a single call, so no frame
    // shows both or neither. The items are separate nodes and the slide moves closeBag_ alone, so
    // they must be hidden before it starts or they would be left standing on the screen.
    closeBag_->runAction(sequence(wait(tune_.bagClosesAfter), call([this] {
                                      showNode(bag_, false);
                                      showNode(bagPart_, false);
                                      showNode(closeBag_, true);
                                  }),
                                  wait(tune_.itemsHideAfter), call([this] {
                                      for (int i = 0; i < kItems; ++i) showNode(items_.item(i), false);
                                  }),
                                  eased(Curve::BackInOut, moveBy(tune_.closedBagSlideTakes, tune_.closedBagSlideBy))));
}
