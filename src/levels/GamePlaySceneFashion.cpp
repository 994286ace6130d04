/*
 * Runs a fashion contest as a fixed chain of twelve taps: shoes, gowns and runway walks in turn,
 * ending with an ice cream on an outing. setUpLevel finds the nodes, loads the timelines and adds
 * one row per tap to steps_; the intro then sets the first ready flag. A tap passes the frame's
 * gate in onTouchBegan and goes to steps_, where a row acts at once, runs a timed chain of actions
 * and readies the next row's flag. The rows share the root timeline, the gown rack, the hint hand
 * and the lights, so each one relies on the state its predecessor left.
 */
#include "levels/GamePlaySceneFashion.h"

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
// No code below names this constant, so the attribute keeps an unused-variable warning away.
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlaySceneFashion.json"};
// Shared by both speech bubbles: the intro's, before the hand points at the first shoes, and the
// one after walk 4, before the winning sounds. A change moves both.
constexpr NumberKey speechBubbleStays{"speechBubbleStays", 0.f};
namespace dress {
constexpr NumberKey offStageAfter{"dress.offStageAfter", 0.f};
constexpr NumberKey offStageTakes{"dress.offStageTakes", 0.f};
// Time between the tap on a gown and the contest clip. Both clips play on rootTl_, so this also
// sets how long the dressing clip has before the next one is started.
constexpr NumberKey onAfter{"dress.onAfter", 0.f};
}  // namespace dress
namespace iceCream {
constexpr NumberKey eatingAfter{"iceCream.eatingAfter", 0.f};
constexpr NumberKey eatsFor{"iceCream.eatsFor", 0.f};
}  // namespace iceCream
namespace intro {
constexpr NumberKey girlInTakes{"intro.girlInTakes", 0.f};
constexpr NumberKey popupAfter{"intro.popupAfter", 0.f};
}  // namespace intro
namespace points {
constexpr PointKey atFirstShoes{"points.atFirstShoes", {}};
constexpr PointKey atRunway{"points.atRunway", {}};
// Used twice: the intro moves the girl here, and walks 1 to 3 bring her back here, so she is
// always dressed on the same spot.
constexpr PointKey dressedAt{"points.dressedAt", {}};
constexpr PointKey offStage{"points.offStage", {}};
constexpr PointKey outingSpot{"points.outingSpot", {}};
constexpr PointKey popUpAway{"points.popUpAway", {}};
constexpr PointKey atIceCream{"points.atIceCream", {}};
}  // namespace points
namespace rack {
// One duration for the whole rack, whether the gowns move after a pair of shoes, at a tap on a
// gown or after walk 1.
constexpr NumberKey gownSlides{"rack.gownSlides", 0.f};
}  // namespace rack
namespace shoes {
constexpr NumberKey onAfter{"shoes.onAfter", 0.f};
}  // namespace shoes
namespace sounds {
constexpr TextKey completion{"sounds.completion", ""};
constexpr TextKey girlEating{"sounds.girlEating", ""};
constexpr TextKey popUpCome{"sounds.popUpCome", ""};
constexpr TextKey popups1{"sounds.popups1", ""};
constexpr TextKey popups2{"sounds.popups2", ""};
constexpr TextKey takingStep{"sounds.takingStep", ""};
constexpr TextKey whenSheGoOnTrip{"sounds.whenSheGoOnTrip", ""};
constexpr TextKey whenSheWon{"sounds.whenSheWon", ""};
constexpr TextKey whenWin{"sounds.whenWin", ""};
constexpr TextKey click{"sounds.click", ""};
}  // namespace sounds
namespace walk {
constexpr NumberKey backAfter{"walk.backAfter", 0.f};
constexpr NumberKey backTakes{"walk.backTakes", 0.f};
// A further wait once the step sound has stopped. What follows a walk therefore starts
// stepsSoundFor plus endsAfter seconds into the chain.
constexpr NumberKey endsAfter{"walk.endsAfter", 0.f};
constexpr NumberKey stepsSoundFor{"walk.stepsSoundFor", 0.f};
}  // namespace walk
namespace win {
constexpr NumberKey cameraAfter{"win.cameraAfter", 0.f};
constexpr NumberKey toOutingTakes{"win.toOutingTakes", 0.f};
}  // namespace win
namespace poses {
// A frame number for gotoFrameAndPause, which holds the lights still after a walk until the next
// gown sets them moving again.
constexpr IntegerKey lightsStill{"poses.lightsStill", 0};
constexpr IntegerKey girlOuting{"poses.girlOuting", 0};  // the girl's still pose when she goes out
}  // namespace poses
namespace walks {
constexpr TextKey walk1Words{"walks.walk1.words", ""};  // her words at the tap
constexpr PointKey walk1Hint{"walks.walk1.hint", {}};  // what she offers when she is back
constexpr TextKey walk2Words{"walks.walk2.words", ""};
constexpr PointKey walk2Hint{"walks.walk2.hint", {}};
constexpr TextKey walk3Words{"walks.walk3.words", ""};
constexpr PointKey walk3Hint{"walks.walk3.hint", {}};
constexpr TextKey walk4Words{"walks.walk4.words", ""};
}  // namespace walks
}  // namespace levelKey


// One arrangement of the rack: an optional gown brought forward (z 2), and where each of the
// four gowns goes (index 0 to 3; a gown not named stays).
struct RackMove {
    // Counted from 1, while the gown array counts from 0, so slide subtracts one: dress 3 is
    // gowns[2].
    int dress;  // 1 to 4
    Vec2 to;
};
struct Rack {
    int forward;  // the gown put at z 2 (0: none)
    std::vector<RackMove> moves;
};

// The shoes steps: the rack is rearranged and the next gown offered.
struct ShoesValues {
    std::string_view animation;
    bool completionSound;
    Rack rack;
    Vec2 hint;
    // Also counted from 1. The second pair readies turn 3, not 2, because dress 2 follows walk 1
    // directly with no shoes between them.
    int offers;  // the dress turn made ready (1 to 4)
};
// The hint is written separately from the gown's own target: the first row sends gown 1 to (301,
// 365) but the hand to (301, 537). Moving a gown here means checking its hint as well.
const ShoesValues kShoes[3] = {
    {"shoes1Ani", true, {1, {{1, {301, 365}}, {2, {162, 449}}, {3, {125, 429}}, {4, {90, 448}}}}, {301, 537}, 1},
    {"shoes3Ani", true, {3, {{1, {301, 365}}, {2, {190, 367}}, {3, {267, 432}}, {4, {157, 388}}}}, {197, 496}, 3},
    {"shoes4Ani", false, {3, {{1, {301, 365}}, {2, {190, 367}}, {3, {267, 432}}, {4, {221, 409}}}}, {174, 459}, 4},
};

// The dress steps: the gowns left on the rack slide at the tap.
const std::vector<RackMove> kDressSlides[4] = {
    {{2, {234, 413}}, {3, {188, 401}}, {4, {136, 423}}},
    {{3, {188, 401}}, {4, {136, 423}}},
    {{4, {136, 423}}},
    {},
};

// The walks: the girl's words at the tap; what walks 1 to 3 offer when she is back.
struct WalkValues {
    TextKey words;
    bool completionSound;
    PointKey hint;
};
namespace walks = levelKey::walks;
// Keys are stored rather than values, so the words and points are looked up when a walk runs, not
// when this table is built.
constexpr WalkValues kWalks[4] = {
    {walks::walk1Words, true, walks::walk1Hint},
    {walks::walk2Words, true, walks::walk2Hint},
    {walks::walk3Words, false, walks::walk3Hint},
    {walks::walk4Words, false, levelKey::points::atIceCream},
};
// After walk 1 the second gown is brought forward.
const Rack kAfterWalk1 = {2, {{1, {301, 365}}, {2, {190, 367}}, {3, {251, 411}}, {4, {235, 439}}}};

void show(Node* n) {
    if (n) n->setVisible(true);
}
void restartBurst(MiniGameFrame& frame) {
    if (frame.burst) frame.burst->resetSystem();
}

// The gowns move on the rack, all at once, each in `seconds`.
void slide(const std::array<Node*, 4>& gowns, const std::vector<RackMove>& moves, float seconds) {
    // A gown missing from the scene is skipped and the others still move. The dress number must
    // stay within 1 to 4, since it is used as an index unchecked.
    for (const auto& [dress, to] : moves)
        if (Node* gown = gowns[dress - 1]) gown->runAction(moveTo(seconds, to));
}
void arrange(const std::array<Node*, 4>& gowns, const Rack& rack, float seconds) {
    // The zero test has to come first, because forward 0 would otherwise index gowns[-1]. With
    // forward 2, gowns[1] is raised. Nothing here lowers the gown raised before it, so earlier
    // ones keep z 2.
    if (rack.forward && gowns[rack.forward - 1]) gowns[rack.forward - 1]->setLocalZOrder(2);
    slide(gowns, rack.moves, seconds);
}

}  // namespace

// ---------------------------------------------------------------- creation

GamePlaySceneFashion::GamePlaySceneFashion()
    : steps_(*this, [this] { sound_.playEffect(tunedText(levelKey::sounds::click), false); }) {
    // Same order as the rows added in setUpLevel, which is also the order of play. Keep the two
    // lists in step when a turn is added or moved.
    flags_ = {&shoes1Ready_,   &dressReady_[0], &walkReady_[0], &dressReady_[1], &walkReady_[1], &shoes2Ready_,
              &dressReady_[2], &walkReady_[2],  &shoes3Ready_,  &dressReady_[3], &walkReady_[3], &icecreamReady_};
}

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home still leads back).
bool GamePlaySceneFashion::setUpLevel() {
    // The root timeline is created from the same scene file as the nodes, so its clips and the
    // names looked up below belong together; renaming a node there breaks its lookup here.
    Node* root = frame_.loadScene("fashionContest.csb");
    rootTl_ = SceneReader::createTimeline("fashionContest.csb");

    popUp_ = findChild(root, "popUp");
    popUpText_ = findChild(findChild(popUp_, "popBg"), "text");
    popUp1_ = findChild(root, "popUp1");
    popUp1Text_ = findChild(findChild(popUp1_, "popBg"), "text");
    curtains_ = findChild(root, "curtains");
    girl_ = findChild(root, "girl");
    // Scene names count from 1 and the arrays from 0: hangingDress_[0] holds "hangingDress1", and
    // shoes_[2] holds "shoes3".
    for (int i = 0; i < 4; ++i) hangingDress_[i] = findChild(root, "hangingDress" + std::to_string(i + 1));
    for (int i = 0; i < 3; ++i) shoes_[i] = findChild(root, "shoes" + std::to_string(i + 1));
    dummy_ = findChild(root, "dummy");
    lights_ = findChild(findChild(root, "fashionBg"), "lights");
    // The ice cream and the outing girl are children of the outing background, so their positions
    // are in its space and not in the root's.
    Node* outing = findChild(root, "outingBg");
    icecream_ = findChild(outing, "icecream");
    mainGirl_ = findChild(outing, "mainGirl");
    frame_.addLens(mainGirl_);

    curtainsTl_ = SceneReader::createTimeline("curtains.csb");
    lightsTl_ = SceneReader::createTimeline("lights.csb");
    popUpTl_ = SceneReader::createTimeline("popUp_0.csb");
    popUp1Tl_ = SceneReader::createTimeline("popUp_2.csb");
    mainGirlTl_ = SceneReader::createTimeline("mainGirlOuting.csb");

    // The rows in the order the touch handler tests them.
    addShoesStep(0);
    addDressStep(0);
    addWalkStep(0);
    addDressStep(1);
    addWalkStep(1);
    addShoesStep(1);
    addDressStep(2);
    addWalkStep(2);
    addShoesStep(2);
    addDressStep(3);
    addWalkStep(3);
    addIceCreamStep();
    return true;
}

// Gives null while no scene is loaded, so callers have to test the result.
Node* GamePlaySceneFashion::node(std::string_view name) const {
    return frame_.sceneNode ? frame_.sceneNode->findDescendant(name) : nullptr;
}

// ---------------------------------------------------------------- show

void GamePlaySceneFashion::showLevel() {
    // Runs each timeline as an action on the node it drives; the steps later choose clips on it
    // with playTimeline. Pointers to the Ref members keep the table from copying the references.
    const std::pair<Node*, Ref<Timeline>*> timelines[] = {
        {popUp_, &popUpTl_},     {popUp1_, &popUp1Tl_},         {lights_, &lightsTl_},
        {curtains_, &curtainsTl_}, {frame_.sceneNode, &rootTl_}, {mainGirl_, &mainGirlTl_},
    };
    // A pair is left out when either its node or its timeline is missing, so one absent file does
    // not stop the others.
    for (auto [n, tl] : timelines)
        if (n && *tl) n->runAction(*tl);
}

// ---------------------------------------------------------------- intro

void GamePlaySceneFashion::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    // The sequence runs on girl_, so its moveTo moves her. shoes1Ready_ is set last, after the
    // bubble and the hand, which keeps the first pair of shoes from answering before the player
    // has been shown it.
    frame_.runIntro(
        girl_,
        {moveTo(seconds(levelKey::intro::girlInTakes), tunedPoint(levelKey::points::dressedAt)), wait(seconds(levelKey::intro::popupAfter)),
         call([this] {
             setPicture(popUpText_, "fashion/1.png");
             sound_.playEffect(tunedText(levelKey::sounds::popUpCome), false);
             playTimeline(popUpTl_, "popAni");
             sound_.playEffect(tunedText(levelKey::sounds::popups1), false);
         }),
         wait(seconds(levelKey::speechBubbleStays)), call([this] { pointAt(tunedPoint(levelKey::points::atFirstShoes)); }),
         TapSteps::setFlags({&shoes1Ready_})});
}

// ---------------------------------------------------------------- touches

bool GamePlaySceneFashion::onTouchBegan(Touch& touch) {
    // The gate, the eyes, home and (once she has won) the camera.
    const auto at = frame_.touchPreamble(touch);
    // A tap that the preamble keeps for itself or refuses yields no point, and none of the steps
    // sees it.
    if (!at) return false;
    frame_.sparkleAt(*at);
    // Must be stored before steps_.tap, because the ice cream row's own condition reads touchAt_
    // while the tap is being tested.
    touchAt_ = *at;
    steps_.tap(*at, &frame_.verdict);
    return true;
}

void GamePlaySceneFashion::onTouchMoved(Touch& touch) { frame_.followTouch(touch); }

void GamePlaySceneFashion::onTouchEnded(Touch&) { frame_.endTouch(); }


void GamePlaySceneFashion::onScreenShot(bool succeeded, const std::string&) { MiniGameFrame::savePhotoWhen(succeeded); }

// ---------------------------------------------------------------- the steps

void GamePlaySceneFashion::pointAt(Vec2 p) {
    // Also makes the hand visible, so a step that hid it at the tap needs no separate call to
    // bring it back.
    if (!frame_.hintHand) return;
    frame_.hintHand->setVisible(true);
    frame_.hintHand->setPosition(p);
}

void GamePlaySceneFashion::hideHint() {
    if (frame_.hintHand) frame_.hintHand->setVisible(false);
}

// Shoes (pair 1 to 3, from 0): on the layer, 1.3 s later the burst, then the rack offers the
// next gown.
void GamePlaySceneFashion::addShoesStep(int pair) {
    // The lambdas below keep this reference long after the function returns. That holds because
    // kShoes lives at namespace scope; a local copy would be left dangling.
    const ShoesValues& v = kShoes[pair];
    bool* ready[] = {&shoes1Ready_, &shoes2Ready_, &shoes3Ready_};
    steps_.add(TapStep(shoes_[pair], ready[pair])
                   .now([this, &v] {
                       playTimeline(rootTl_, v.animation);
                       hideHint();
                   })
                   .chain(this, [this, &v] {
                       // The actions are built when this lambda runs, so the delay is read then
                       // and not while the rows are being added. The chain runs on the layer since
                       // it moves no node itself.
                       return std::vector<ActionRef>{wait(seconds(levelKey::shoes::onAfter)), call([this, &v] {
                                                         restartBurst(frame_);
                                                         if (v.completionSound)
                                                             sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                                         // The slide runs on the gowns themselves and the
                                                         // chain does not wait for it, so the hand is placed
                                                         // while they are still moving.
                                                         arrange(hangingDress_, v.rack, seconds(levelKey::rack::gownSlides));
                                                         pointAt(v.hint);
                                                     })};
                   })
                   .then({&dressReady_[v.offers - 1]}));
}

// Dress of turn n + 1: the gowns left slide at once; on the girl, 1.3 s later she changes and
// goes off stage for her walk, under the moving lights.
void GamePlaySceneFashion::addDressStep(int n) {
    Node* gown = hangingDress_[n];
    steps_.add(TapStep(gown, &dressReady_[n])
                   .now([this, n] {
                       // n counts from 0 and the clips from 1: the first gown plays "dress1Ani"
                       // now and "contestAni1" later, both on rootTl_.
                       playTimeline(rootTl_, "dress" + std::to_string(n + 1) + "Ani");
                       hideHint();
                       // Only gowns not yet worn are listed: for n = 0 gowns 2, 3 and 4 move, for
                       // n = 2 just gown 4, and for n = 3 none.
                       slide(hangingDress_, kDressSlides[n], seconds(levelKey::rack::gownSlides));
                       if (n == 3 && hangingDress_[3]) hangingDress_[3]->setLocalZOrder(1);
                   })
                   .chain(girl_,
                          [this, n] {
                              return std::vector<ActionRef>{
                                  wait(seconds(levelKey::dress::onAfter)), call([this, n] {
                                      if (frame_.homeBtn) frame_.homeBtn->setLocalZOrder(1);
                                      restartBurst(frame_);
                                      if (n < 3) sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                      playTimeline(rootTl_, "contestAni" + std::to_string(n + 1));
                                  }),
                                  wait(seconds(levelKey::dress::offStageAfter)),
                                  moveTo(seconds(levelKey::dress::offStageTakes), tunedPoint(levelKey::points::offStage)), call([this] {
                                      show(frame_.hintHand);
                                      // The lights loop from here until the walk's chain pauses
                                      // them at the lightsStill frame.
                                      playTimeline(lightsTl_, "lightAni", true);
                                      pointAt(tunedPoint(levelKey::points::atRunway));
                                  })};
                          })
                   .then({&walkReady_[n]}));
}

// Walk n + 1 on the runway (one tap area for all four). Walks 1 to 3 bring her back to be
// dressed; the fourth is the win, on the outing girl.
void GamePlaySceneFashion::addWalkStep(int n) {
    const WalkValues& v = kWalks[n];
    // The opening shared by all four walks. It is a local lambda, so the chains below capture it
    // by copy, while v refers to the static table and may be captured by reference.
    auto walking = [this] {
        // No handle to the step sound is kept, so it is ended through stopAllEffect, which cannot
        // single it out. Her words, started at the tap, should fit within stepsSoundFor.
        return std::vector<ActionRef>{call([this] { sound_.playEffect(tunedText(levelKey::sounds::takingStep), true); }),
                                      wait(seconds(levelKey::walk::stepsSoundFor)), call([this] { sound_.stopAllEffect(); }),
                                      wait(seconds(levelKey::walk::endsAfter))};
    };
    TapStep step(dummy_, &walkReady_[n]);
    step.now([this, n, &v] {
        playTimeline(rootTl_, "girlMove" + std::to_string(n + 1));
        hideHint();
        sound_.playEffect(tunedText(v.words), false);
    });
    if (n < 3) {
        // Runs on girl_ because the moveTo further down has to bring her back from off stage,
        // where the dress step left her.
        step.chain(girl_, [this, n, &v, walking] {
            auto steps = walking();
            // The temporary vector lives until the loop ends, so its actions can be moved out one
            // by one and added after the shared walking part.
            for (auto& a : std::vector<ActionRef>{call([this, &v] {
                                                      restartBurst(frame_);
                                                      if (v.completionSound)
                                                          sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                                      if (lightsTl_) lightsTl_->gotoFrameAndPause(tuned(levelKey::poses::lightsStill));
                                                  }),
                                                  wait(seconds(levelKey::walk::backAfter)),
                                                  moveTo(seconds(levelKey::walk::backTakes), tunedPoint(levelKey::points::dressedAt)),
                                                  call([this, n, &v] {
                                                      show(frame_.hintHand);
                                                      // Walk 1 leads straight to another gown, so the rack
                                                      // is rearranged here; after walks 2 and 3 the next
                                                      // pair of shoes does it.
                                                      if (n == 0) arrange(hangingDress_, kAfterWalk1, seconds(levelKey::rack::gownSlides));
                                                      pointAt(tunedPoint(v.hint));
                                                  })})
                steps.push_back(std::move(a));
            return steps;
        });
        // Indexed by walk: the first readies dress 2, the second shoes 2 and the third shoes 3.
        bool* offers[] = {&dressReady_[1], &shoes2Ready_, &shoes3Ready_};
        step.then({offers[n]});
    } else {
        // Runs on mainGirl_ instead of girl_, because the moveTo at the end must carry the outing
        // girl to her spot.
        step.chain(mainGirl_, [this, walking] {
            auto steps = walking();
            for (auto& a : std::vector<ActionRef>{
                     call([this] {
                         restartBurst(frame_);
                         // The intro's bubble is a separate node from popUp1_, so it is moved to
                         // its away point before the second bubble plays.
                         if (popUp_) popUp_->setPosition(tunedPoint(levelKey::points::popUpAway));
                         setPicture(popUp1Text_, "fashion/2.png");
                         playTimeline(popUp1Tl_, "popAni");
                         sound_.playEffect(tunedText(levelKey::sounds::popUpCome), false);
                         sound_.playEffect(tunedText(levelKey::sounds::popups2), false);
                     }),
                     wait(seconds(levelKey::speechBubbleStays)), call([this] {
                         sound_.playEffect(tunedText(levelKey::sounds::whenSheWon), false);
                         sound_.playEffect(tunedText(levelKey::sounds::whenWin), false);
                         restartBurst(frame_);
                     }),
                     wait(seconds(levelKey::win::cameraAfter)), call([this] {
                         if (lightsTl_) lightsTl_->gotoFrameAndPause(tuned(levelKey::poses::lightsStill));
                         // The camera is armed only here, after the winning sounds and their
                         // pause, and before the outing girl moves in.
                         frame_.armCamera();
                     }),
                     moveTo(seconds(levelKey::win::toOutingTakes), tunedPoint(levelKey::points::outingSpot)), call([this] {
                         playTimeline(mainGirlTl_, "animation3", true);
                         sound_.playEffect(tunedText(levelKey::sounds::whenSheGoOnTrip), false);
                         show(frame_.hintHand);
                         pointAt(tunedPoint(levelKey::points::atIceCream));
                     })})
                steps.push_back(std::move(a));
            return steps;
        });
        step.then({&icecreamReady_});
    }
    steps_.add(step);
}

// The ice cream on the outing: its box is taken in the park's parent space, like the layer's.
void GamePlaySceneFashion::addIceCreamStep() {
    steps_.add(
        TapStep::anywhere(&icecreamReady_)
            .when([this] { return icecream_ && getChildRect(icecream_->parent(), icecream_).containsPoint(touchAt_); })
            .now([this] {
                // The looping "animation3" left by the win is halted at a fixed pose first, so
                // that "animation4" starts from there.
                if (mainGirlTl_) mainGirlTl_->gotoFrameAndPause(tuned(levelKey::poses::girlOuting));
                playTimeline(mainGirlTl_, "animation4");
                playTimeline(rootTl_, "iceCreamAni");
                hideHint();
            })
            .chain(this, [this] {
                // Started with true, the eating sound runs until stopAllEffect after eatsFor
                // seconds, when the girl returns to her looping clip. No flag is readied
                // afterwards, as this is the last step.
                return std::vector<ActionRef>{wait(seconds(levelKey::iceCream::eatingAfter)), call([this] {
                                                  sound_.playEffect(tunedText(levelKey::sounds::girlEating), true);
                                              }),
                                              wait(seconds(levelKey::iceCream::eatsFor)), call([this] {
                                                  playTimeline(mainGirlTl_, "animation3", true);
                                                  sound_.stopAllEffect();
                                                  restartBurst(frame_);
                                              })};
            }));
}
