/*
 * Plays a level as a series of tap steps, each opened by a flag in ready_. setUpLevel finds the
 * nodes, creates the timelines and registers the steps; showLevel attaches the timelines and sets
 * the first look; the intro then raises ready_.cloth. A touch goes to steps_.tap, and a step that
 * acts runs a chain of actions whose end raises the next flag. The stone menu is the one loop:
 * opening it and choosing a stone raise each other's flags until the tick calls finish. Times,
 * positions, sounds and still poses come from the level's data by key, while animation names and
 * pictures are fixed in the code.
 */
#include "levels/GamePlaySceneDesignerShop.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "screen/Screen.h"

using namespace engine;
using namespace engine::act;

namespace {

// The keys of the level's data file (levels/LevelData.h).
namespace levelKey {
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlaySceneDesignerShop.json"};
namespace chalk {
constexpr NumberKey marksFor{"chalk.marksFor", 0.f};
}  // namespace chalk
namespace cloth {
constexpr NumberKey flyToTableTakes{"cloth.flyToTableTakes", 0.f};
constexpr NumberKey girlStepUpTakes{"cloth.girlStepUpTakes", 0.f};
constexpr NumberKey girlStepsUpAfter{"cloth.girlStepsUpAfter", 0.f};
constexpr NumberKey pencilRingAfter{"cloth.pencilRingAfter", 0.f};
}  // namespace cloth
namespace fitting {
constexpr NumberKey dressOnAfter{"fitting.dressOnAfter", 0.f};
constexpr NumberKey girlStepUpTakes{"fitting.girlStepUpTakes", 0.f};
constexpr NumberKey ringBackAfter{"fitting.ringBackAfter", 0.f};
// Used when rings_[2] is null, in place of the move that takes ringBackTakes, so the chain still
// pauses at that point.
constexpr NumberKey ringBackIfNoRing{"fitting.ringBackIfNoRing", 0.f};
constexpr NumberKey ringBackTakes{"fitting.ringBackTakes", 0.f};
constexpr NumberKey startsAfter{"fitting.startsAfter", 0.f};
}  // namespace fitting
namespace intro {
constexpr NumberKey girlComesAfter{"intro.girlComesAfter", 0.f};
// Stands in for girlWalkTakes when mainGirl_ is null, so the greeting doesn't come at once.
constexpr NumberKey girlWalkIfNoGirl{"intro.girlWalkIfNoGirl", 0.f};
constexpr NumberKey girlWalkTakes{"intro.girlWalkTakes", 0.f};
constexpr NumberKey popupAfter{"intro.popupAfter", 0.f};
constexpr NumberKey popupStays{"intro.popupStays", 0.f};
}  // namespace intro
namespace measuring {
constexpr NumberKey measuresFor{"measuring.measuresFor", 0.f};
constexpr NumberKey popupStays{"measuring.popupStays", 0.f};
constexpr NumberKey speechAfter{"measuring.speechAfter", 0.f};
}  // namespace measuring
namespace pencil {
constexpr NumberKey cheerAfter{"pencil.cheerAfter", 0.f};
constexpr NumberKey drawsFor{"pencil.drawsFor", 0.f};
}  // namespace pencil
namespace points {
constexpr PointKey clothAtMachine{"points.clothAtMachine", {}};
constexpr PointKey clothOnTable{"points.clothOnTable", {}};
constexpr PointKey girlAtTable{"points.girlAtTable", {}};
constexpr PointKey girlIn{"points.girlIn", {}};
constexpr PointKey hintOnCloth{"points.hintOnCloth", {}};
constexpr PointKey hintOnGirl{"points.hintOnGirl", {}};
constexpr PointKey hintOnTailor{"points.hintOnTailor", {}};
// An offset for moveBy, not a position. Ring 3 has already been shifted by ringsAway at that time,
// so it ends at its first place plus ringsAway plus ringBack, and is back where it began only if
// the two offsets are opposite.
constexpr PointKey ringBack{"points.ringBack", {}};
// Also an offset, applied to all three rings at the second cut.
constexpr PointKey ringsAway{"points.ringsAway", {}};
}  // namespace points
namespace scissors {
constexpr NumberKey cheerAfter{"scissors.cheerAfter", 0.f};
constexpr NumberKey firstCutFor{"scissors.firstCutFor", 0.f};
constexpr NumberKey pickUpFor{"scissors.pickUpFor", 0.f};
constexpr NumberKey pieceMovesAfter{"scissors.pieceMovesAfter", 0.f};
constexpr NumberKey pieceToMachineIfNoPiece{"scissors.pieceToMachineIfNoPiece", 0.f};
constexpr NumberKey pieceToMachineTakes{"scissors.pieceToMachineTakes", 0.f};
constexpr NumberKey ringsLeaveTakes{"scissors.ringsLeaveTakes", 0.f};
constexpr NumberKey secondCutFor{"scissors.secondCutFor", 0.f};
}  // namespace scissors
namespace sewing {
constexpr NumberKey popupAfter{"sewing.popupAfter", 0.f};
constexpr NumberKey popupStays{"sewing.popupStays", 0.f};
constexpr NumberKey sewsFor{"sewing.sewsFor", 0.f};
}  // namespace sewing
namespace sounds {
constexpr TextKey pencilDraw{"sounds.pencilDraw", ""};
constexpr TextKey scissor{"sounds.scissor", ""};
constexpr TextKey stoneApply{"sounds.stoneApply", ""};
constexpr TextKey tailorShopPopup{"sounds.tailorShopPopup", ""};
constexpr TextKey click{"sounds.click", ""};
constexpr TextKey completion{"sounds.completion", ""};
constexpr TextKey popupCome{"sounds.popupCome", ""};
constexpr TextKey pencilLoop{"sounds.pencilLoop", ""};  // looping while the pencil or the chalk draws
constexpr TextKey scissorLoop{"sounds.scissorLoop", ""};
// Played twice in the intro: when the girl arrives, and again when the cloth becomes the thing to
// tap.
constexpr TextKey seeGirl{"sounds.seeGirl", ""};
constexpr TextKey stoneCheerOdd{"sounds.stoneCheerOdd", ""};  // stones 1, 3 and 5
constexpr TextKey stoneCheerEven{"sounds.stoneCheerEven", ""};  // stones 2, 4 and 6
constexpr TextKey chalkCheer{"sounds.chalkCheer", ""};
constexpr TextKey secondCutCheer{"sounds.secondCutCheer", ""};
constexpr TextKey cutDress{"sounds.cutDress", ""};
constexpr TextKey sewingCheer{"sounds.sewingCheer", ""};
constexpr TextKey sewingLoop{"sounds.sewingLoop", ""};
constexpr TextKey sewingPopup{"sounds.sewingPopup", ""};
constexpr TextKey measuringLoop{"sounds.measuringLoop", ""};
constexpr TextKey toTailorSeat{"sounds.toTailorSeat", ""};
constexpr TextKey measuringPopup{"sounds.measuringPopup", ""};
}  // namespace sounds
namespace tailorIdle {
constexpr NumberKey giggleAfter{"tailorIdle.giggleAfter", 0.f};
constexpr NumberKey hopAfter{"tailorIdle.hopAfter", 0.f};
constexpr NumberKey repeatAfter{"tailorIdle.repeatAfter", 0.f};
}  // namespace tailorIdle
namespace poses {
constexpr IntegerKey ring1Used{"poses.ring1Used", 0};  // where the tool panel's timeline parks after each ring is used
constexpr IntegerKey ring2Used{"poses.ring2Used", 0};
constexpr IntegerKey ring3Used{"poses.ring3Used", 0};
// A frame of the machine button's own timeline, not of the tool panel's like the three above.
constexpr IntegerKey machineUsed{"poses.machineUsed", 0};
constexpr IntegerKey beforeFitting{"poses.beforeFitting", 0};  // the root timeline's still pose after the measuring
}  // namespace poses
}  // namespace levelKey


// For n = 3 this gives "designerShop/stones/3.png"; the numbers start at 1, as in the node names
// gridStone1 to gridStone6.
std::string stonePicture(int n) { return "designerShop/stones/" + std::to_string(n) + ".png"; }

// Stones 1, 3 and 5 get one cheer, 2, 4 and 6 the other.
const TextKey& stoneCheer(int n) { return n % 2 ? levelKey::sounds::stoneCheerOdd : levelKey::sounds::stoneCheerEven; }

// A step of a chain that starts an action on another node and goes on at once.
ActionRef start(Node* node, std::function<ActionRef()> make) {
    // The action is made when the chain reaches this step, not when the chain is built, so its
    // tuned time and target are read at that moment. A null node turns the step into nothing and
    // the chain goes on.
    return call([node, make = std::move(make)] {
        // The new action runs on its own node and the chain doesn't wait for it: in the cloth step
        // the tool panel starts to come in while the girl is still moving.
        if (node) node->runAction(make());
    });
}

}  // namespace

// ---------------------------------------------------------------- creation

GamePlaySceneDesignerShop::GamePlaySceneDesignerShop()
    : steps_(*this, [this] { say(tunedText(levelKey::sounds::click)); }) {}

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on).
bool GamePlaySceneDesignerShop::setUpLevel() {
    // No step may be live before the intro has ended, so every flag goes down first.
    ready_ = {};
    Node* root = frame_.loadScene("designerShop.csb");
    rootTl_ = SceneReader::createTimeline("designerShop.csb");
    chalk_ = findChild(root, "chalk");
    scissor_ = findChild(root, "scissor");
    tickBtn_ = findChild(root, "tickBtn");
    mainGirl_ = findChild(root, "mainGirl");
    frame_.addLens(mainGirl_);
    girl2_ = findChild(root, "girl2");
    tailorEyes_ = findChild(girl2_, "eyes");
    selectedCloth_ = findChild(root, "selectedCloth");
    popUp_ = findChild(root, "popUp");
    // The text sits two levels below the popup, so it is found by path. Its absence is reported
    // here only when the popup itself was found.
    popUpText_ = popUp_ ? popUp_->findPath("popBg/text") : nullptr;
    if (popUp_ && !popUpText_) reportMissing("child", "popUp/popBg/text");
    popUp1_ = findChild(root, "popUp1");
    popUp1Text_ = popUp1_ ? popUp1_->findPath("popBg/text") : nullptr;
    if (popUp1_ && !popUp1Text_) reportMissing("child", "popUp1/popBg/text");
    btns_ = findChild(root, "btns");
    // The index is one below the name: rings_[0] is "ring1" (pencil), rings_[1] is "ring2"
    // (scissors) and rings_[2] is "ring3" (stones).
    for (int i = 0; i < 3; ++i) rings_[i] = findChild(btns_, "ring" + std::to_string(i + 1));
    cloth4Stitch_ = findChild(root, "cloth4Stitch");
    machineBtn_ = findChild(root, "machineBtn");
    dressHanging_ = findChild(root, "dressHanging");
    grid_ = findChild(root, "grid");
    for (int i = 0; i < 6; ++i) gridStones_[i] = findChild(root, "gridStone" + std::to_string(i + 1));
    stoneOnDress_ = findChild(root, "stoneOnDress");

    // Two timelines from the same file, so that "animation2" and "animation3" can each be started
    // on the girl without taking over the other's timeline.
    for (auto& t : girlTl_) t = SceneReader::createTimeline("mainGirl.csb");
    popUpTl_ = SceneReader::createTimeline("popUp_0.csb");
    popUp1Tl_ = SceneReader::createTimeline("popUp_tailor.csb");
    btnsTl_ = SceneReader::createTimeline("btnsIn.csb");
    machineTl_ = SceneReader::createTimeline("machineBtn.csb");
    // The steps are built from the node pointers found above, so this has to come after the
    // lookups.
    addSteps();
    return true;
}

Node* GamePlaySceneDesignerShop::node(std::string_view name) const {
    return frame_.sceneNode ? frame_.sceneNode->findDescendant(name) : nullptr;
}

// ---------------------------------------------------------------- show

void GamePlaySceneDesignerShop::showLevel() {
    // The tick first appears when a stone has been chosen.
    showNode(tickBtn_, false);
    setPicture(popUpText_, "designerShop/text1.png");
    setPicture(popUp1Text_, "designerShop/text2.png");
    showNode(selectedCloth_, false);
    // A timeline moves its node only while it runs there as an action; the later play and
    // gotoFrameAndPause calls just steer it. Calling stopAllActions on one of these nodes would
    // therefore end its timeline too. The level calls it on chalk_, scissor_ and tickBtn_, and
    // none of them is in this list.
    const std::pair<Node*, Ref<Timeline>> runs[] = {
        {frame_.sceneNode, rootTl_}, {mainGirl_, girlTl_[0]}, {mainGirl_, girlTl_[1]}, {popUp_, popUpTl_},
        {popUp1_, popUp1Tl_},        {btns_, btnsTl_},        {machineBtn_, machineTl_},
    };
    for (const auto& [node, timeline] : runs)
        if (node) node->runAction(timeline);
    // These wait for later steps: the grid and its stones for the stone menu, the stone on the
    // dress for the first choice, the hanging dress for the end.
    for (Node* n : {grid_, stoneOnDress_, dressHanging_}) showNode(n, false);
    for (Node* n : gridStones_) showNode(n, false);
    eyeBlink(tailorEyes_, 0.07f);
    // This places the hand over the cloth; the end of the intro is what shows it.
    if (frame_.hintHand) frame_.hintHand->setPosition(tunedPoint(levelKey::points::hintOnCloth));
}

// The intro: the tailor speaks and starts her idle loop; the girl walks in, is greeted, says
// what she wants in her bubble, and the cloth on the shelf becomes the first thing to tap.
void GamePlaySceneDesignerShop::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    frame_.runIntro(girl2_ ? girl2_ : static_cast<Node*>(this), {});
    // The loop lives on girl2_, but both timelines it plays are attached to mainGirl_. It has no
    // end of its own, so stopping all actions of girl2_ would also stop these movements.
    if (girl2_)
        girl2_->runAction(repeatForever(
            sequence(wait(seconds(levelKey::tailorIdle::hopAfter)), call([this] { girlTl_[1]->play("animation2", false); }),
                     wait(seconds(levelKey::tailorIdle::giggleAfter)), call([this] { girlTl_[0]->play("animation3", false); }),
                     wait(seconds(levelKey::tailorIdle::repeatAfter)))));
    // With no girl the scene itself runs the chain. The popup still comes and ready_.cloth is
    // still raised; without that flag no later step could begin.
    Node* girl = mainGirl_ ? mainGirl_ : static_cast<Node*>(this);
    girl->runAction(
        sequence(wait(seconds(levelKey::intro::girlComesAfter)),
                 mainGirl_ ? moveTo(seconds(levelKey::intro::girlWalkTakes), tunedPoint(levelKey::points::girlIn))
                           : wait(seconds(levelKey::intro::girlWalkIfNoGirl)),
                 call([this] { say(tunedText(levelKey::sounds::seeGirl)); }), wait(seconds(levelKey::intro::popupAfter)), call([this] {
                     popUpTl_->play("popAni", false);
                     say(tunedText(levelKey::sounds::tailorShopPopup));
                 }),
                 wait(seconds(levelKey::intro::popupStays)), call([this] {
                     say(tunedText(levelKey::sounds::seeGirl));
                     showNode(frame_.hintHand, true);
                     // Raised at the very end, so a tap during the walk or the speech can't choose
                     // the cloth.
                     ready_.cloth = true;
                 })));
}

// ---------------------------------------------------------------- touches

bool GamePlaySceneDesignerShop::onTouchBegan(Touch& touch) {
    const auto at = frame_.touchPreamble(touch);
    // An empty result means the touch must not reach the steps, and returning false gives up the
    // rest of it.
    if (!at) return false;
    frame_.sparkleAt(*at);
    // The sparkle and the true result don't depend on whether a step took the tap, so a miss
    // sparkles too and its moves and end still go to the frame.
    steps_.tap(*at, &frame_.verdict);
    return true;
}

void GamePlaySceneDesignerShop::onTouchMoved(Touch& touch) { frame_.followTouch(touch); }

void GamePlaySceneDesignerShop::onTouchEnded(Touch&) { frame_.endTouch(); }


// ---------------------------------------------------------------- the tasks

// The twelve steps in the order a touch tests them. Each starts with the click and clears its
// own flag (the tap-step rules); its chain runs on the node it names first.
void GamePlaySceneDesignerShop::addSteps() {
    // The animation name is kept as a view until the chain reaches the step. The callers pass
    // string literals, which outlive it; a temporary string would not.
    auto rootPlay = [this](std::string_view anim, bool loop = false) {
        return call([this, anim, loop] { rootTl_->play(anim, loop); });
    };
    // The key is copied into the action, and its text is looked up when the sound is due.
    auto sound = [this](const TextKey& key) { return call([this, key] { say(tunedText(key)); }); };
    auto looping = [this](const TextKey& key) { return call([this, key] { loopSound(tunedText(key)); }); };
    // Stops all effects, not just the loop, so a cheer or voice has to come after it in a chain or
    // it would be cut off. It is also what ends the pencil, scissor and sewing loops; the
    // measuring step stops its loop itself.
    auto burstAndQuiet = [this] {
        return call([this] {
            restartBurst();
            sound_.stopAllEffect();
        });
    };
    // Draws the eye to the next thing to tap. The step that takes that tap ends the pulse with
    // stopAllActions.
    auto pulse = [this](Node* node) { return call([this, node] { scaleUpDown(node, 0.5f, 1.3f, 1.0f); }); };

    // Choosing the cloth: it flies from the shelf onto the table, the girl steps up and the
    // tool panel comes in.
    steps_.add(
        TapStep(selectedCloth_, &ready_.cloth)
            .now([this] {
                hideHint();
                showNode(selectedCloth_, true);
            })
            .chain(selectedCloth_,
                   [=, this] {
                       // The pencil becomes ready after flyToTableTakes + girlStepsUpAfter +
                       // pencilRingAfter. The girl's own move adds nothing, because start doesn't
                       // wait: with 1, 0.5 and 2 seconds the flag goes up at 3.5, however long she
                       // takes. The cloth is hidden once it has landed, yet the next two chains
                       // still run on it.
                       return std::vector<ActionRef>{
                           rootPlay("ani1"),
                           moveTo(seconds(levelKey::cloth::flyToTableTakes), tunedPoint(levelKey::points::clothOnTable)),
                           hide(),
                           wait(seconds(levelKey::cloth::girlStepsUpAfter)),
                           start(mainGirl_,
                                 [this] {
                                     return moveTo(seconds(levelKey::cloth::girlStepUpTakes), tunedPoint(levelKey::points::girlAtTable));
                                 }),
                           call([this] { btnsTl_->play("btnsInAni", false); }),
                           wait(seconds(levelKey::cloth::pencilRingAfter)),
                           call([this] { btnsTl_->play("ring1Ani", true); }),
                       };
                   })
            .then({&ready_.pencil}));

    // Drawing the pattern with the pencil.
    steps_.add(TapStep(rings_[0], &ready_.pencil)
                   .now([this] {
                       say(tunedText(levelKey::sounds::pencilDraw));
                       hideHint();
                       // Ends the looping "ring1Ani" and leaves the panel in a still pose, so ring
                       // 1 no longer asks for a tap.
                       btnsTl_->gotoFrameAndPause(tuned(levelKey::poses::ring1Used));
                   })
                   .chain(selectedCloth_,
                          [=, this] {
                              // The chain runs on the hidden cloth because that node is not needed
                              // for anything else now. The loop sounds for drawsFor, the burst and
                              // the silence come together, and cheerAfter separates them from the
                              // completion sound.
                              return std::vector<ActionRef>{rootPlay("ani2"),
                                                            looping(levelKey::sounds::pencilLoop),
                                                            wait(seconds(levelKey::pencil::drawsFor)),
                                                            burstAndQuiet(),
                                                            wait(seconds(levelKey::pencil::cheerAfter)),
                                                            sound(levelKey::sounds::completion),
                                                            pulse(chalk_)};
                          })
                   .then({&ready_.chalk}));

    // Marking with the chalk.
    steps_.add(TapStep(chalk_, &ready_.chalk)
                   .now([this] {
                       // Ends the pulse the pencil step started on the chalk. The chain below runs
                       // on another node, so this can't stop it.
                       if (chalk_) chalk_->stopAllActions();
                   })
                   .chain(selectedCloth_,
                          [=, this] {
                              // There is no object to pulse at the end here; the looping
                              // "ring2Ani" on the tool panel points to the scissors instead.
                              return std::vector<ActionRef>{looping(levelKey::sounds::pencilLoop), rootPlay("ani3"),
                                                            wait(seconds(levelKey::chalk::marksFor)), burstAndQuiet(),
                                                            call([this] { btnsTl_->play("ring2Ani", true); })};
                          })
                   .then({&ready_.scissorRing}));

    // Taking the scissors.
    steps_.add(TapStep(rings_[1], &ready_.scissorRing)
                   .now([this] {
                       hideHint();
                       say(tunedText(levelKey::sounds::scissor));
                       btnsTl_->gotoFrameAndPause(tuned(levelKey::poses::ring2Used));
                   })
                   .chain(scissor_,
                          [=, this] {
                              // This chain and the pulse it ends with run on the same node. The
                              // flag goes up after the last action, so the stopAllActions of the
                              // next step finds only the pulse. If cut1 were raised earlier, a
                              // quick tap could stop this chain halfway.
                              return std::vector<ActionRef>{
                                  rootPlay("ani4"), looping(levelKey::sounds::scissorLoop), wait(seconds(levelKey::scissors::pickUpFor)),
                                  burstAndQuiet(),  sound(levelKey::sounds::completion),    pulse(scissor_)};
                          })
                   .then({&ready_.cut1}));

    // The first cut.
    steps_.add(TapStep(scissor_, &ready_.cut1)
                   .now([this] {
                       // Must come before the new chain starts, since that chain runs on scissor_
                       // as well and would be stopped with the pulse.
                       if (scissor_) scissor_->stopAllActions();
                   })
                   .chain(scissor_,
                          [=, this] {
                              // Leaves the scissors pulsing again, because the same node is tapped
                              // for the second cut; cut1 and cut2 tell the two taps apart.
                              return std::vector<ActionRef>{sound(levelKey::sounds::chalkCheer),
                                                            rootPlay("ani5"),
                                                            looping(levelKey::sounds::scissorLoop),
                                                            wait(seconds(levelKey::scissors::firstCutFor)),
                                                            burstAndQuiet(),
                                                            sound(levelKey::sounds::completion),
                                                            pulse(scissor_)};
                          })
                   .then({&ready_.cut2}));

    // The second cut: the tool panel slides away and the cut piece goes to the machine.
    steps_.add(TapStep(scissor_, &ready_.cut2)
                   .now([this] {
                       // The scissors have no further step, so the pulse from the first cut ends
                       // here and no new one follows.
                       if (scissor_) scissor_->stopAllActions();
                       // The rings slide away beside the chain, which doesn't wait for them. Ring
                       // 3 goes too, although it has not been used yet; the fitting step brings it
                       // back.
                       for (Node* ring : {rings_[2], rings_[0], rings_[1]})
                           if (ring)
                               ring->runAction(
                                   moveBy(seconds(levelKey::scissors::ringsLeaveTakes), tunedPoint(levelKey::points::ringsAway)));
                   })
                   .chain(cloth4Stitch_,
                          [=, this] {
                              // Runs on cloth4Stitch_ because moveTo acts on the node that runs
                              // the chain. The machine button starts its loop once the piece has
                              // arrived, after secondCutFor + cheerAfter + pieceMovesAfter +
                              // pieceToMachineTakes. With no piece, a plain wait takes the place
                              // of the move.
                              return std::vector<ActionRef>{
                                  sound(levelKey::sounds::secondCutCheer),
                                  rootPlay("ani6"),
                                  looping(levelKey::sounds::scissorLoop),
                                  wait(seconds(levelKey::scissors::secondCutFor)),
                                  burstAndQuiet(),
                                  wait(seconds(levelKey::scissors::cheerAfter)),
                                  sound(levelKey::sounds::completion),
                                  sound(levelKey::sounds::cutDress),
                                  wait(seconds(levelKey::scissors::pieceMovesAfter)),
                                  cloth4Stitch_
                                      ? moveTo(seconds(levelKey::scissors::pieceToMachineTakes),
                                               tunedPoint(levelKey::points::clothAtMachine))
                                      : wait(seconds(levelKey::scissors::pieceToMachineIfNoPiece)),
                                  call([this] { machineTl_->play("btnAni", true); }),
                              };
                          })
                   .then({&ready_.machine}));

    // Sewing; the tailor says she will measure the girl.
    steps_.add(TapStep(machineBtn_, &ready_.machine)
                   .now([this] { machineTl_->gotoFrameAndPause(tuned(levelKey::poses::machineUsed)); })
                   .chain(cloth4Stitch_,
                          [=, this] {
                              // The bubble's picture is set before the popup animation starts, so
                              // the right words are there from its first frame. The hand comes
                              // last, just as the tailor becomes the thing to tap.
                              return std::vector<ActionRef>{
                                  sound(levelKey::sounds::sewingCheer),
                                  rootPlay("ani7"),
                                  looping(levelKey::sounds::sewingLoop),
                                  wait(seconds(levelKey::sewing::sewsFor)),
                                  burstAndQuiet(),
                                  call([this] { setPicture(popUp1Text_, "designerShop/text2.png"); }),
                                  wait(seconds(levelKey::sewing::popupAfter)),
                                  sound(levelKey::sounds::popupCome),
                                  sound(levelKey::sounds::sewingPopup),
                                  call([this] { popUp1Tl_->play("popAni", false); }),
                                  wait(seconds(levelKey::sewing::popupStays)),
                                  call([this] { showHint(tunedPoint(levelKey::points::hintOnTailor)); }),
                              };
                          })
                   .then({&ready_.measure}));

    // Measuring: the tailor measures the girl and tells her the dress is ready.
    steps_.add(TapStep(girl2_, &ready_.measure)
                   .now([this] { hideHint(); })
                   .chain(cloth4Stitch_,
                          [=, this] {
                              return std::vector<ActionRef>{
                                  rootPlay("ani8"),
                                  looping(levelKey::sounds::measuringLoop),
                                  wait(seconds(levelKey::measuring::measuresFor)),
                                  call([this] {
                                      // Loops while the tailor speaks and until the girl is
                                      // tapped; the fitting step then parks the root timeline.
                                      rootTl_->play("ani12", true);
                                      // Ends the measuring loop before the voices that follow,
                                      // which it would otherwise silence.
                                      sound_.stopAllEffect();
                                  }),
                                  wait(seconds(levelKey::measuring::speechAfter)),
                                  sound(levelKey::sounds::toTailorSeat),
                                  call([this] {
                                      // The same bubble as after the sewing, with new words; the
                                      // picture has to change before the animation shows it.
                                      setPicture(popUp1Text_, "designerShop/text3.png");
                                      popUp1Tl_->play("popAni", false);
                                  }),
                                  sound(levelKey::sounds::measuringPopup),
                                  sound(levelKey::sounds::popupCome),
                                  wait(seconds(levelKey::measuring::popupStays)),
                                  call([this] { showHint(tunedPoint(levelKey::points::hintOnGirl)); }),
                              };
                          })
                   .then({&ready_.fitting}));

    // Fitting the dress; the stone ring comes back.
    steps_.add(
        TapStep(mainGirl_, &ready_.fitting)
            .now([this] {
                hideHint();
                // Stops the looping "ani12", so the shop stands still through startsAfter until
                // "ani9" begins.
                rootTl_->gotoFrameAndPause(tuned(levelKey::poses::beforeFitting));
            })
            .chain(rings_[2],
                   [=, this] {
                       // Runs on ring 3 because the moveBy near the end has to move that ring. The
                       // chain waits for the ring to arrive, but not for the girl: "ring3Ani"
                       // starts as she begins her step to the table.
                       return std::vector<ActionRef>{
                           wait(seconds(levelKey::fitting::startsAfter)),
                           rootPlay("ani9"),
                           wait(seconds(levelKey::fitting::dressOnAfter)),
                           rootPlay("ani10"),
                           call([this] { showNode(dressHanging_, false); }),
                           wait(seconds(levelKey::fitting::ringBackAfter)),
                           call([this] {
                               // Ring 3 takes over from ring 2, which is hidden since the scissors
                               // are no longer used.
                               showNode(rings_[2], true);
                               showNode(rings_[1], false);
                           }),
                           rings_[2] ? moveBy(seconds(levelKey::fitting::ringBackTakes), tunedPoint(levelKey::points::ringBack))
                                     : wait(seconds(levelKey::fitting::ringBackIfNoRing)),
                           start(mainGirl_,
                                 [this] {
                                     return moveTo(seconds(levelKey::fitting::girlStepUpTakes),
                                                   tunedPoint(levelKey::points::girlAtTable));
                                 }),
                           call([this] {
                               btnsTl_->play("ring3Ani", true);
                               showNode(rings_[1], false);
                           }),
                       };
                   })
            .then({&ready_.stoneRing}));

    // Opening the stone menu (again): the tick waits for a new stone.
    TapStep openMenu(rings_[2], &ready_.stoneRing);
    // This step has no chain: it does its work at once and raises the next flags by itself. Its
    // own flag stays down until a stone is chosen, so an open menu can't be opened a second time.
    openMenu.now([this] {
        btnsTl_->gotoFrameAndPause(tuned(levelKey::poses::ring3Used));
        // An earlier choice may have left the tick live. With the menu open the level can't be
        // ended; choosing a stone makes the tick live again.
        ready_.tick = false;
        if (tickBtn_) tickBtn_->stopAllActions();
        showNode(grid_, true);
        for (Node* n : gridStones_) showNode(n, true);
        // All six stones are live together; chooseStone takes the flags of the other five down
        // again.
        ready_.stone.fill(true);
    });
    steps_.add(openMenu);

    // Putting stone N on the dress.
    for (int n = 1; n <= 6; ++n)
        steps_.add(TapStep(gridStones_[n - 1], &ready_.stone[n - 1]).now([this, n] { chooseStone(n); }));

    // Finishing.
    steps_.add(TapStep(tickBtn_, &ready_.tick).now([this] { finish(); }));
}

// For n = 3 the dress shows stones/3.png with the odd cheer, the menu closes, and both ring 3 and
// the tick are live: the player can change the stone or finish.
void GamePlaySceneDesignerShop::chooseStone(int n) {
    ready_.stoneRing = true;
    // The step cleared the flag of the tapped stone alone. Without this line the other five would
    // still take taps after the grid is hidden.
    ready_.stone.fill(false);
    showNode(stoneOnDress_, true);
    showNode(tickBtn_, true);
    ready_.tick = true;
    // openMenu stopped any earlier pulse, so repeated choices don't pile up pulses on the tick.
    scaleUpDown(tickBtn_, 0.3f, 1.1f, 1.0f);
    showNode(grid_, false);
    for (Node* s : gridStones_) showNode(s, false);
    setPicture(stoneOnDress_, stonePicture(n));
    say(tunedText(levelKey::sounds::stoneApply));
    say(tunedText(stoneCheer(n)));
    // Sets the ring moving again after openMenu parked it, as a sign that the menu can be
    // reopened.
    btnsTl_->play("ring3Ani", true);
}

// Leaves the final picture: the dress on its hanger, with the cloth piece, ring 3 and the tick
// gone. The step has already cleared the tick's flag, so this runs once for each time the tick is
// made live.
void GamePlaySceneDesignerShop::finish() {
    showNode(tickBtn_, false);
    rootTl_->play("ani11", false);
    showNode(rings_[2], false);
    // chooseStone left this flag up. Cleared here, it keeps the stone menu from opening again once
    // the level is complete.
    ready_.stoneRing = false;
    showNode(dressHanging_, true);
    showNode(cloth4Stitch_, false);
    frame_.completeLevel();
}

// ---------------------------------------------------------------- small helpers

void GamePlaySceneDesignerShop::say(std::string_view file) { sound_.playEffect(std::string(file), false); }

// No handle is kept for the loop, so it can't be stopped alone; it sounds until the next
// stopAllEffect.
void GamePlaySceneDesignerShop::loopSound(std::string_view file) { sound_.playEffect(std::string(file), true); }

void GamePlaySceneDesignerShop::restartBurst() {
    if (frame_.burst) frame_.burst->resetSystem();
}

void GamePlaySceneDesignerShop::showHint(Vec2 at) {
    if (!frame_.hintHand) return;
    frame_.hintHand->setVisible(true);
    frame_.hintHand->setPosition(at);
}

void GamePlaySceneDesignerShop::hideHint() { showNode(frame_.hintHand, false); }
