/*
 * Runs the level as one fixed line of taps: four photo shots with an outfit change between each
 * two, then eight taps that go back and forth between the table and the magazines, the last of
 * which completes the level. Setup finds the scene's nodes and registers each tap as a step tied
 * to its own ready flag. A step has effects for the moment of the tap, a timed chain of actions,
 * and, except for the last, the flag of the step that follows. The intro sets the first flag, and
 * touches reach the steps through the shared frame. Timings, points and sounds come from the data
 * file, while animation and picture names are literals here.
 */
#include "levels/GamePlayScenePhotoShooting.h"

#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"

using namespace engine;
using namespace engine::act;

namespace {

// The keys of the level's data file (levels/LevelData.h).
namespace levelKey {
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlayScenePhotoShooting.json"};
// Used twice: in the intro, before the photographer walks in, and after shot 4, before the model
// leaves. A change to it shifts both moments.
constexpr NumberKey speechBubbleStays{"speechBubbleStays", 0.f};
namespace dress {
// How long the rack dress travels. The swap on the model follows in the same chain, so it comes
// when the dress has landed.
constexpr NumberKey flyOnTakes{"dress.flyOnTakes", 0.f};
constexpr NumberKey hintAfter{"dress.hintAfter", 0.f};
constexpr NumberKey lampInTakes{"dress.lampInTakes", 0.f};
constexpr NumberKey photographerBackAfter{"dress.photographerBackAfter", 0.f};
constexpr NumberKey photographerInTakes{"dress.photographerInTakes", 0.f};
}  // namespace dress
namespace friend_ {
// The underscore in the namespace name is needed because friend is a C++ keyword; the path in the
// data file keeps the plain word. The three "For" values are the gaps between animation starts, so
// one shorter than its animation lets the next start early.
constexpr NumberKey giggleFor{"friend.giggleFor", 0.f};
constexpr NumberKey hopFor{"friend.hopFor", 0.f};
constexpr NumberKey talksAgainAfter{"friend.talksAgainAfter", 0.f};
constexpr NumberKey waveFor{"friend.waveFor", 0.f};
}  // namespace friend_
namespace girlIdle {
// The three waits of one endless round. From a giggle to the next hop the pause is repeatAfter
// plus hopAfter, because the round starts again with its first wait.
constexpr NumberKey giggleAfter{"girlIdle.giggleAfter", 0.f};
constexpr NumberKey hopAfter{"girlIdle.hopAfter", 0.f};
constexpr NumberKey repeatAfter{"girlIdle.repeatAfter", 0.f};
}  // namespace girlIdle
namespace intro {
// These waits stand in one sequence, so each counts from the end of the step before it and not
// from the start of the level. With curtainsAfter at 0.5 and bubbleAfter at 1, the bubble would
// pop at 1.5 s.
constexpr NumberKey bubbleAfter{"intro.bubbleAfter", 0.f};
constexpr NumberKey curtainsAfter{"intro.curtainsAfter", 0.f};
constexpr NumberKey lampInTakes{"intro.lampInTakes", 0.f};
constexpr NumberKey photographerInTakes{"intro.photographerInTakes", 0.f};
}  // namespace intro
namespace magazines {
// Her walk runs as an action of her own beside the chain, so lastPageAfter counts from the moment
// she starts and not from her arrival.
constexpr NumberKey girlComeTakes{"magazines.girlComeTakes", 0.f};
constexpr NumberKey girlComesAfter{"magazines.girlComesAfter", 0.f};
constexpr NumberKey hintAfter{"magazines.hintAfter", 0.f};
constexpr NumberKey lastPageAfter{"magazines.lastPageAfter", 0.f};
constexpr NumberKey popupAfter{"magazines.popupAfter", 0.f};
constexpr NumberKey popupStays{"magazines.popupStays", 0.f};
}  // namespace magazines
namespace points {
// Two kinds of points share this group. The "at" points, mainGirlIn and dressLanding are
// positions, given to setPosition or moveTo. The In and Out points of the photographer and the
// lamp are offsets, given to moveBy, so each use adds to where the node stands at that moment.
constexpr PointKey atPhotographer{"points.atPhotographer", {}};
constexpr PointKey atRack{"points.atRack", {}};
constexpr PointKey mainGirlIn{"points.mainGirlIn", {}};
// Added in the intro and after each outfit change, while photographerOut is added in each shot.
// The two must cancel out in the data, or the photographer drifts a little further with each
// round.
constexpr PointKey photographerIn{"points.photographerIn", {}};
constexpr PointKey photographerOut{"points.photographerOut", {}};
constexpr PointKey lampIn{"points.lampIn", {}};  // where the photographer and the lamp go
constexpr PointKey lampOut{"points.lampOut", {}};
constexpr PointKey atTable{"points.atTable", {}};  // hint points: the table, the magazine in front
constexpr PointKey atMagazine{"points.atMagazine", {}};
constexpr PointKey dressLanding{"points.dressLanding", {}};  // where the rack dress lands on the model
}  // namespace points
namespace shot {
constexpr NumberKey cheerAfter{"shot.cheerAfter", 0.f};
constexpr NumberKey lampMoveTakes{"shot.lampMoveTakes", 0.f};
// The model leaves by an action of her own, so tableHintAfter counts from the start of her walk.
// The photographer's exit is part of the chain itself, so rackHintAfter counts from its end.
constexpr NumberKey modelLeaveTakes{"shot.modelLeaveTakes", 0.f};
constexpr NumberKey photographerOutTakes{"shot.photographerOutTakes", 0.f};
constexpr NumberKey rackHintAfter{"shot.rackHintAfter", 0.f};
constexpr NumberKey tableHintAfter{"shot.tableHintAfter", 0.f};
}  // namespace shot
namespace sounds {
constexpr TextKey camera{"sounds.camera", ""};
constexpr TextKey click{"sounds.click", ""};
constexpr TextKey popup{"sounds.popup", ""};
constexpr TextKey completion{"sounds.completion", ""};
constexpr TextKey popupCome{"sounds.popupCome", ""};
constexpr TextKey seeOnPaper{"sounds.seeOnPaper", ""};
constexpr TextKey magazineAppears{"sounds.magazineAppears", ""};
constexpr TextKey magazinePopup{"sounds.magazinePopup", ""};
}  // namespace sounds
namespace shots {
constexpr TextKey shot1Speech{"shots.shot1.speech", ""};  // at the tap
constexpr TextKey shot1Comment{"shots.shot1.comment", ""};  // when the photo is taken
constexpr TextKey shot2Speech{"shots.shot2.speech", ""};
constexpr TextKey shot2Comment{"shots.shot2.comment", ""};
constexpr TextKey shot3Speech{"shots.shot3.speech", ""};
constexpr TextKey shot3Comment{"shots.shot3.comment", ""};
constexpr TextKey shot4Speech{"shots.shot4.speech", ""};
constexpr TextKey shot4Comment{"shots.shot4.comment", ""};
}  // namespace shots
}  // namespace levelKey

// The intro: the bubble pops 1 s after the curtains start, the photographer walks in after it.

// One shot: the speech at the tap, the comment 3 s later, the lamp's move, and (shots 1 to 3)
// the rack dress that swings for the next outfit.
struct ShotValues {
    TextKey speech;
    TextKey comment;
    // Offset added to the lamp's place when the photo is taken. After shots 1 to 3 the next outfit
    // change adds lampIn in its turn; no change follows shot 4.
    PointKey lampBy;
    std::string_view rackSwing;  // empty for the last shot
};
namespace shots = levelKey::shots;
// Indexed by n from 0, so entry 2 is shot 3: it swings the rack with "dressAni2" and leads to
// outfit change 3.
constexpr ShotValues kShots[4] = {
    {shots::shot1Speech, shots::shot1Comment, levelKey::points::lampOut, "dressAni"},
    {shots::shot2Speech, shots::shot2Comment, levelKey::points::lampOut, "dressAni1"},
    {shots::shot3Speech, shots::shot3Comment, levelKey::points::lampOut, "dressAni2"},
    {shots::shot4Speech, shots::shot4Comment, levelKey::points::lampIn, ""},
};

// Outfit changes 1 to 3: the rack dress lands on the model at the data's "points.dressLanding".
struct DressValues {
    // Swaps the first pair of arms for the second. No later step swaps them back, so the pair
    // shown by change 2 also stays through change 3 and the last shots.
    bool raiseArms;
    bool completionSound;
    // The picture put on the pic node as the photographer comes back, ready for the next shot.
    // Change 1 sets 2.png, for shot 2.
    std::string_view photo;
};
constexpr DressValues kDressChanges[3] = {
    {false, false, "photoShooting/pictures/2.png"},
    {true, false, "photoShooting/pictures/3.png"},
    {false, true, "photoShooting/pictures/4.png"},
};

// Magazine steps 1 to 7: the odd ones tap the table, the even ones the magazine that came out.
struct MagazineValues {
    int magazine;  // 0: the table; 1 to 4: that magazine
    std::string_view animation;
    // Played after the hint wait and not at the tap, which has its own click. An empty list plays
    // nothing more, as in step 7.
    std::vector<TextKey> sounds;
    // Where the hand points once the step is over, so it has to match the target of the following
    // step: the magazine after a table tap, the table after a magazine tap.
    PointKey hint;
};
// Const and not constexpr, since the entries hold vectors. There are seven entries for eight
// magazine flags: the eighth tap, on magazine 4, has effects of its own and is added apart from
// the table. The animation names must be spelled as in the scene, odd letters included.
const MagazineValues kMagazineSteps[7] = {
    {0, "moagzineMove1", {levelKey::sounds::completion, levelKey::sounds::magazineAppears}, levelKey::points::atMagazine},
    {1, "moagzineMove2", {levelKey::sounds::seeOnPaper}, levelKey::points::atTable},
    {0, "moagzineMove3", {levelKey::sounds::magazineAppears}, levelKey::points::atMagazine},
    {2, "moagzineMove4", {levelKey::sounds::seeOnPaper}, levelKey::points::atTable},
    {0, "moagzineMove5", {levelKey::sounds::magazineAppears}, levelKey::points::atMagazine},
    {3, "moagzineMove6", {levelKey::sounds::seeOnPaper}, levelKey::points::atTable},
    {0, "moagzineMove7", {}, levelKey::points::atMagazine},
};

// These three helpers skip a null node, so a part that was not found in the scene loses its own
// effect while the rest of the step goes on.
void show(Node* n) {
    if (n) n->setVisible(true);
}
void hide(Node* n) {
    if (n) n->setVisible(false);
}
void moveNodeBy(Node* n, float seconds, Vec2 by) {
    if (n) n->runAction(moveBy(seconds, by));
}

}  // namespace

// ---------------------------------------------------------------- creation

GamePlayScenePhotoShooting::GamePlayScenePhotoShooting() : steps_(*this) {
    // The order in which the flags are set.
    flags_ = {&shotReady_[0], &dressReady_[0], &shotReady_[1], &dressReady_[1], &shotReady_[2],
              &dressReady_[2], &shotReady_[3]};
    // Seven flags of shots and changes fill slots 0 to 6, and the eight magazine flags fill 7 to
    // 14. A new step needs its flag put at its place in this order, and the offset of 7 moved if
    // it comes before the magazines.
    for (int i = 0; i < 8; ++i) flags_[7 + i] = &magazineReady_[i];
}

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on).
bool GamePlayScenePhotoShooting::setUpLevel() {
    Node* root = frame_.loadScene("photoShooting.csb");
    rootTl_ = SceneReader::createTimeline("photoShooting.csb");

    curtains_ = findChild(root, "curtains");
    girl2_ = findChild(root, "girl2");
    model_ = findChild(root, "girl");
    // The first two arms are the pair shown at the start, the last two the pair that change 2
    // brings in. Arms and dresses are looked up below the model and not below the root.
    const char* arms[] = {"leftArm", "rightArm", "leftArm1", "rightArm1"};
    for (int i = 0; i < 4; ++i) {
        arms_[i] = findChild(model_, arms[i]);
        dresses_[i] = findChild(model_, "dress" + std::to_string(i + 1));
    }
    cameraGirl_ = findChild(root, "cameraGirl");
    // The rack holds outfits 2 to 4, as the model starts in the first. So rackDresses_[0] is
    // "dressMove2" and belongs with dresses_[1], which is "dress2".
    for (int i = 0; i < 3; ++i) rackDresses_[i] = findChild(root, "dressMove" + std::to_string(i + 2));
    const char* magazines[] = {"magzine1", "mgzine2", "magzine3", "magzine4"};
    for (int i = 0; i < 4; ++i) magazines_[i] = findChild(root, magazines[i]);
    table_ = findChild(root, "table2");
    statu_ = findChild(root, "statu");
    pic_ = findChild(root, "pic");
    popUp_ = findChild(root, "popUp");
    popUpText_ = findChild(findChild(popUp_, "popBg"), "text");
    mainGirl_ = findChild(root, "mainGirl");
    frame_.addLens(mainGirl_);

    curtainsTl_ = SceneReader::createTimeline("curtains.csb");
    girl2Tl_ = SceneReader::createTimeline("girl2_0.csb");
    mainGirlTl_ = SceneReader::createTimeline("mainGirl.csb");
    popUpTl_ = SceneReader::createTimeline("popUp_0.csb");

    // The rows in the order the touch handler tests them.
    for (int n = 0; n < 4; ++n) {
        // Steps are built only after the lookups above, because each one takes its target node's
        // pointer as it stands now; a step added earlier would hold a null target. The order is
        // shot 1, change 1, shot 2, change 2, shot 3, change 3, shot 4, then the magazines.
        addShotStep(n);
        if (n < 3) addDressStep(n);
    }
    addMagazineSteps();
    return true;
}

Node* GamePlayScenePhotoShooting::node(std::string_view name) const {
    return frame_.sceneNode ? frame_.sceneNode->findDescendant(name) : nullptr;
}

// ---------------------------------------------------------------- show

void GamePlayScenePhotoShooting::showLevel() {
    // Each timeline is run on its node here, before the intro and the steps ask it by name for an
    // animation.
    if (curtains_ && curtainsTl_) curtains_->runAction(curtainsTl_);
    if (frame_.sceneNode && rootTl_) frame_.sceneNode->runAction(rootTl_);
    // Leaves the model in her first dress with her first pair of arms. The outfit changes show the
    // hidden parts later.
    for (Node* n : {arms_[2], arms_[3], dresses_[1], dresses_[2], dresses_[3]}) hide(n);
    if (popUp_ && popUpTl_) popUp_->runAction(popUpTl_);
    if (girl2_ && girl2Tl_) girl2_->runAction(girl2Tl_);
    if (mainGirl_ && mainGirlTl_) mainGirl_->runAction(mainGirlTl_);
    show(mainGirl_);
}

// ---------------------------------------------------------------- intro

void GamePlayScenePhotoShooting::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    // The friend's round of 9.1 s: the frame plays the first voice, the rounds after it repeat
    // the whole round for as long as the level runs.
    auto friendTalks = [this] {
        // Builds a new list at each call, since the first round and the repeated round each need
        // actions of their own.
        return std::vector<ActionRef>{
            call([this] { playTimeline(girl2Tl_, "animation1"); }), wait(seconds(levelKey::friend_::waveFor)),
            call([this] { playTimeline(girl2Tl_, "animation2"); }), wait(seconds(levelKey::friend_::hopFor)),
            call([this] { playTimeline(girl2Tl_, "animation3"); }), wait(seconds(levelKey::friend_::giggleFor))};
    };
    // The repeated round opens with a pause and the voice. The first round has neither, as the
    // frame plays that voice itself.
    std::vector<ActionRef> round = {wait(seconds(levelKey::friend_::talksAgainAfter)),
                                    call([this] { sound_.playEffect(frame_.values().introVoice, false); })};
    for (auto& a : friendTalks()) round.push_back(std::move(a));
    std::vector<ActionRef> firstRound = friendTalks();
    // The last action of the first round starts the endless one. Both run on the photographer's
    // node, not on the friend's, so stopping all actions of that node would also silence the
    // friend.
    firstRound.push_back(call([this, again = repeatForever(sequenceOf(std::move(round)))] {
        if (cameraGirl_) cameraGirl_->runAction(again);
    }));
    frame_.runIntro(cameraGirl_, std::move(firstRound));

    // At the same moment: the curtains, the bubble, and the photographer walks in.
    if (!cameraGirl_) return;
    // Runs beside the friend's round on the same node. The lamp's move is started by a call and
    // takes its own time, so the lamp and the photographer move together. The flag comes last:
    // shot 1 opens only when the photographer has arrived and the hand is pointing. Without the
    // photographer's node this sequence is not run, and the flag stays unset.
    cameraGirl_->runAction(sequence(
        wait(seconds(levelKey::intro::curtainsAfter)), call([this] {
            playTimeline(curtainsTl_, "curtainAni", true);
            setPicture(popUpText_, "photoShooting/popup.png");
        }),
        wait(seconds(levelKey::intro::bubbleAfter)), call([this] {
            sound_.playEffect(tunedText(levelKey::sounds::popup), false);
            sound_.playEffect(tunedText(levelKey::sounds::popupCome), false);
            playTimeline(popUpTl_, "popAni");
        }),
        wait(seconds(levelKey::speechBubbleStays)), call([this] { moveNodeBy(statu_, seconds(levelKey::intro::lampInTakes), tunedPoint(levelKey::points::lampIn)); }),
        moveBy(seconds(levelKey::intro::photographerInTakes), tunedPoint(levelKey::points::photographerIn)),
        call([this] { pointAt(tunedPoint(levelKey::points::atPhotographer)); }), TapSteps::setFlags({&shotReady_[0]})));
}

// ---------------------------------------------------------------- touches

bool GamePlayScenePhotoShooting::onTouchBegan(Touch& touch) {
    // No position from the preamble means that the touch is not for the level, and it is left
    // unclaimed. Otherwise it is claimed and sparkles even when it hits no step.
    const auto at = frame_.touchPreamble(touch);
    if (!at) return false;
    frame_.sparkleAt(*at);
    steps_.tap(*at, &frame_.verdict);
    return true;
}

void GamePlayScenePhotoShooting::onTouchMoved(Touch& touch) { frame_.followTouch(touch); }

void GamePlayScenePhotoShooting::onTouchEnded(Touch&) { frame_.endTouch(); }


// ---------------------------------------------------------------- the steps

void GamePlayScenePhotoShooting::pointAt(Vec2 p) {
    // Shows the hand at the end of the intro and of each step that leads to another; the tap on
    // the next step hides it again.
    if (!frame_.hintHand) return;
    frame_.hintHand->setPosition(p);
    frame_.hintHand->setVisible(true);
}

void GamePlayScenePhotoShooting::popUpSays(const std::string& text, std::initializer_list<TextKey> sounds) {
    setPicture(popUpText_, text);
    playTimeline(popUpTl_, "popAni");
    for (const TextKey& s : sounds) sound_.playEffect(tunedText(s), false);
}

// Shot n + 1.
void GamePlayScenePhotoShooting::addShotStep(int n) {
    // One chain serves all four shots and only its ending differs. Shots 1 to 3 swing a rack dress
    // and point at the rack. Shot 4 shows the speech bubble, sends the model off and points at the
    // table.
    const ShotValues& shot = kShots[n];
    auto ending = [this, n]() -> std::vector<ActionRef> {
        if (n < 3)
            return {call([this, n] { playTimeline(rootTl_, kShots[n].rackSwing); }),
                    wait(seconds(levelKey::shot::rackHintAfter)), call([this] { pointAt(tunedPoint(levelKey::points::atRack)); })};
        return {call([this] {
                    popUpSays("photoShooting/popup2.png", {levelKey::sounds::magazinePopup, levelKey::sounds::popupCome});
                }),
                wait(seconds(levelKey::speechBubbleStays)), call([this] {
                    // An absolute place to the left, unlike the offsets used for the photographer,
                    // so she ends there wherever she stood.
                    if (model_) model_->runAction(moveTo(seconds(levelKey::shot::modelLeaveTakes), {-500, 0}));
                    playTimeline(rootTl_, "magzineAni");
                }),
                wait(seconds(levelKey::shot::tableHintAfter)), call([this] { pointAt(tunedPoint(levelKey::points::atTable)); })};
    };
    steps_.add(TapStep(cameraGirl_, &shotReady_[n])
                   .now([this, shot] {
                       sound_.playEffect(tunedText(levelKey::sounds::camera), false);
                       playTimeline(rootTl_, "picAni");
                       hide(frame_.hintHand);
                       sound_.playEffect(tunedText(shot.speech), false);
                   })
                   .chain(cameraGirl_,
                          [this, shot, ending] {
                              // The chain runs on the photographer, so the plain moveBy in it is
                              // the photographer's exit, and the ending waits until that is done.
                              // The lamp leaves by its own action at the same time as the cheer.
                              std::vector<ActionRef> steps = {
                                  wait(seconds(levelKey::shot::cheerAfter)), call([this, shot] {
                                      if (frame_.burst) frame_.burst->resetSystem();
                                      sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                      sound_.playEffect(tunedText(shot.comment), false);
                                      moveNodeBy(statu_, seconds(levelKey::shot::lampMoveTakes), tunedPoint(shot.lampBy));
                                  }),
                                  moveBy(seconds(levelKey::shot::photographerOutTakes), tunedPoint(levelKey::points::photographerOut))};
                              for (auto& a : ending()) steps.push_back(std::move(a));
                              return steps;
                          })
                   .then({n < 3 ? &dressReady_[n] : &magazineReady_[0]}));
}

// Outfit change n + 1: the rack dress flies onto the model, the photographer comes back.
void GamePlayScenePhotoShooting::addDressStep(int n) {
    // Change n dresses the model from outfit n to n + 1, counted from 0. For n = 1, "dressMove3"
    // flies over, dresses_[1] is hidden, dresses_[2] is shown, 3.png is set and shotReady_[2]
    // follows.
    Node* rackDress = rackDresses_[n];
    steps_.add(TapStep(rackDress, &dressReady_[n])
                   .now([this] {
                       sound_.playEffect(tunedText(levelKey::sounds::click), false);
                       hide(frame_.hintHand);
                   })
                   .chain(rackDress, [this, n, rackDress] {
                       const DressValues& change = kDressChanges[n];
                       return std::vector<ActionRef>{moveTo(seconds(levelKey::dress::flyOnTakes), tunedPoint(levelKey::points::dressLanding)),
                                                     call([this, n, rackDress, change] {
                                                         // Hidden and not removed: the rest of this chain,
                                                         // with the photographer's return and the next hint,
                                                         // still runs on the rack dress.
                                                         hide(rackDress);
                                                         hide(dresses_[n]);
                                                         show(dresses_[n + 1]);
                                                         if (change.raiseArms) {
                                                             hide(arms_[0]);
                                                             hide(arms_[1]);
                                                             show(arms_[2]);
                                                             show(arms_[3]);
                                                         }
                                                         if (frame_.burst) frame_.burst->resetSystem();
                                                         if (change.completionSound)
                                                             sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                                     }),
                                                     wait(seconds(levelKey::dress::photographerBackAfter)),
                                                     call([this, change] {
                                                         moveNodeBy(statu_, seconds(levelKey::dress::lampInTakes), tunedPoint(levelKey::points::lampIn));
                                                         // Started as an action apart from the chain, so the
                                                         // hint wait below counts from the start of this
                                                         // walk. If dress.hintAfter is shorter than
                                                         // dress.photographerInTakes, the next shot opens
                                                         // while the photographer is still moving.
                                                         moveNodeBy(cameraGirl_, seconds(levelKey::dress::photographerInTakes),
                                                                    tunedPoint(levelKey::points::photographerIn));
                                                         setPicture(pic_, change.photo);
                                                     }),
                                                     wait(seconds(levelKey::dress::hintAfter)),
                                                     call([this] { pointAt(tunedPoint(levelKey::points::atPhotographer)); })};
                   })
                   .then({&shotReady_[n + 1]}));
}

// Magazine steps 1 to 8: the table brings a magazine forward, a tap on it opens it; the last
// one ends the level.
void GamePlayScenePhotoShooting::addMagazineSteps() {
    for (int i = 0; i < 7; ++i) {
        const MagazineValues& step = kMagazineSteps[i];
        // Magazine numbers count from 1 and the array from 0. For i = 3 the entry names magazine
        // 2, so the target is magazines_[1]; the tap plays "moagzineMove4", the hand then points
        // at the table, and magazineReady_[4] follows.
        Node* target = step.magazine ? magazines_[step.magazine - 1] : table_;
        steps_.add(TapStep(target, &magazineReady_[i])
                       .now([this, i] {
                           sound_.playEffect(tunedText(levelKey::sounds::click), false);
                           playTimeline(rootTl_, kMagazineSteps[i].animation);
                           hide(frame_.hintHand);
                       })
                       .chain(this, [this, i] {
                           // The chain runs on the level itself, as no single node moves here; the
                           // scene's timeline does the moving.
                           return std::vector<ActionRef>{wait(seconds(levelKey::magazines::hintAfter)), call([this, i] {
                                                             if (frame_.burst) frame_.burst->resetSystem();
                                                             for (const TextKey& s : kMagazineSteps[i].sounds)
                                                                 sound_.playEffect(tunedText(s), false);
                                                             pointAt(tunedPoint(kMagazineSteps[i].hint));
                                                         })};
                       })
                       .then({&magazineReady_[i + 1]}));
    }

    // Waits for magazineReady_[7], which the last pass of the loop above names as its follower. It
    // names no flag of its own, so the line of steps ends here.
    steps_.add(TapStep(magazines_[3], &magazineReady_[7])
                   .now([this] {
                       sound_.playEffect(tunedText(levelKey::sounds::click), false);
                       playTimeline(rootTl_, "moagzineMove8");
                       hide(frame_.hintHand);
                       // The idle loop starts at the tap, before she is called in, and goes on
                       // while she walks, because the walk is a separate action on the same node.
                       if (mainGirl_)
                           mainGirl_->runAction(
                               repeatForever(sequence(wait(seconds(levelKey::girlIdle::hopAfter)),
                                                      call([this] { playTimeline(mainGirlTl_, "animation2"); }),
                                                      wait(seconds(levelKey::girlIdle::giggleAfter)),
                                                      call([this] { playTimeline(mainGirlTl_, "animation3"); }),
                                                      wait(seconds(levelKey::girlIdle::repeatAfter)))));
                       // Called at the tap itself, so the level counts as complete before the
                       // closing scene below has played.
                       frame_.completeLevel();
                   })
                   .chain(this, [this] {
                       return std::vector<ActionRef>{
                           wait(seconds(levelKey::magazines::girlComesAfter)),
                           call([this] {
                               if (frame_.burst) frame_.burst->resetSystem();
                               sound_.playEffect(tunedText(levelKey::sounds::seeOnPaper), false);
                               if (mainGirl_)
                                   mainGirl_->runAction(
                                       moveTo(seconds(levelKey::magazines::girlComeTakes), tunedPoint(levelKey::points::mainGirlIn)));
                           }),
                           wait(seconds(levelKey::magazines::lastPageAfter)),
                           call([this] { playTimeline(rootTl_, "moagzineMove9"); }),
                           wait(seconds(levelKey::magazines::popupAfter)),
                           call([this] {
                               // The picture is changed before the bubble's animation starts, so
                               // that it opens with the new text and not with the one from shot 4.
                               setPicture(popUpText_, "photoShooting/popup3.png");
                               sound_.playEffect(tunedText(levelKey::sounds::popup), false);
                               playTimeline(popUpTl_, "popAni");
                               sound_.playEffect(tunedText(levelKey::sounds::popupCome), false);
                           }),
                           wait(seconds(levelKey::magazines::popupStays))};
                   }));
}
