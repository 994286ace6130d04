/*
 * Runs a fixed chain of touch tasks on one scene, where each task has a flag in taskLive_ that
 * must be true before its node answers a tap. Rubbing tasks are rows handed to rubbing_: a tap
 * raises the matching flag in taskDragging_, finger moves go to rubbing_, and the row's onDone
 * callback cues the next task. Showers, the sponge and the stones are plain taps, and delayed
 * actions raise the flag that follows them. The timelines belong to the level but run on scene
 * nodes, so they must be attached in showLevel before playTimeline has a visible effect. Timings,
 * positions and sounds are looked up through the keys below at the moment of use, apart from the
 * few sounds copied into the rubbing rows.
 */
#include "levels/GamePlaySceneRelaxing.h"

#include <string>
#include <string_view>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "levels/ChildNames.h"
#include "screen/Screen.h"

using namespace engine;
using namespace engine::act;

namespace {

// The keys of the level's data file (levels/LevelData.h).
namespace levelKey {
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlaySceneRelaxing.json"};
namespace intro {
constexpr NumberKey soapAfter{"intro.soapAfter", 0.f};
}  // namespace intro
namespace mask {
// These four are used in another order than listed: brushUpAfter, brushUprightTakes and
// brushHomeTakes run one after the other following the first drying, and brushTurnTakes applies
// once the mask is finished.
constexpr NumberKey brushHomeTakes{"mask.brushHomeTakes", 0.f};
constexpr NumberKey brushTurnTakes{"mask.brushTurnTakes", 0.f};
constexpr NumberKey brushUpAfter{"mask.brushUpAfter", 0.f};
constexpr NumberKey brushUprightTakes{"mask.brushUprightTakes", 0.f};
}  // namespace mask
namespace oil {
constexpr NumberKey dropAfter{"oil.dropAfter", 0.f};
constexpr NumberKey dropFadesIn{"oil.dropFadesIn", 0.f};
// Counted from the moment the drop starts to fade in, not from the end of the fade. If it is
// shorter than dropFadesIn, the hand appears while the oil is still fading.
constexpr NumberKey handAfter{"oil.handAfter", 0.f};
constexpr NumberKey spongeAfter{"oil.spongeAfter", 0.f};
constexpr NumberKey spreadPerRub{"oil.spreadPerRub", 0.f};  // the oil's growth in scale per massage step
}  // namespace oil
namespace points {
// brushHome is where the brush waits while its task is live and where it returns on release;
// brushRest is where it goes once the mask is done.
constexpr PointKey brushHome{"points.brushHome", {}};
constexpr PointKey brushRest{"points.brushRest", {}};
constexpr PointKey bubblesAt{"points.bubblesAt", {}};
constexpr PointKey handHome{"points.handHome", {}};
constexpr PointKey hintOnBack{"points.hintOnBack", {}};
constexpr PointKey soapHome{"points.soapHome", {}};
}  // namespace points
namespace shower {
constexpr NumberKey dropsFadeIn{"shower.dropsFadeIn", 0.f};
constexpr NumberKey maskFadesOut{"shower.maskFadesOut", 0.f};
// rinseAfter, runsFor and towelAfter are consecutive waits, each counted from the end of the one
// before; the two fades start at the end of rinseAfter and run beside them.
constexpr NumberKey rinseAfter{"shower.rinseAfter", 0.f};
constexpr NumberKey runsFor{"shower.runsFor", 0.f};
constexpr NumberKey towelAfter{"shower.towelAfter", 0.f};
}  // namespace shower
namespace sounds {
constexpr TextKey applyStones{"sounds.applyStones", ""};
constexpr TextKey click{"sounds.click", ""};
constexpr TextKey goingHelpme{"sounds.goingHelpme", ""};
constexpr TextKey greatjob{"sounds.greatjob", ""};
constexpr TextKey lala{"sounds.lala", ""};
constexpr TextKey magical{"sounds.magical", ""};
constexpr TextKey oilRub{"sounds.oilRub", ""};
constexpr TextKey shower{"sounds.shower", ""};
constexpr TextKey soapUse{"sounds.soapUse", ""};
constexpr TextKey water{"sounds.water", ""};
constexpr TextKey completion{"sounds.completion", ""};
constexpr TextKey rubSoap{"sounds.rubSoap", ""};  // looping while the soap or the brush rubs
constexpr TextKey soapDone{"sounds.soapDone", ""};
constexpr TextKey firstDryCheer{"sounds.firstDryCheer", ""};
constexpr TextKey maskDone{"sounds.maskDone", ""};
constexpr TextKey secondDryCheer{"sounds.secondDryCheer", ""};
constexpr TextKey massageDone{"sounds.massageDone", ""};
}  // namespace sounds
namespace stones {
// One hop is hopAfter, hopUpTakes, spinTakes, hopDownTakes, hopAgainAfter, then round again, so
// the stone rests for hopAgainAfter plus hopAfter between two hops.
constexpr NumberKey hopAfter{"stones.hopAfter", 0.f};
constexpr NumberKey hopAgainAfter{"stones.hopAgainAfter", 0.f};
constexpr NumberKey hopDownTakes{"stones.hopDownTakes", 0.f};
constexpr NumberKey hopUpTakes{"stones.hopUpTakes", 0.f};
constexpr NumberKey leaveTakes{"stones.leaveTakes", 0.f};
constexpr NumberKey nextLiveAfter{"stones.nextLiveAfter", 0.f};
constexpr NumberKey placeTakes{"stones.placeTakes", 0.f};
// Counted from the tap on the fifth stone, which is also when that stone starts its placeTakes
// flight. Keep it at least as long as placeTakes, or the slide away starts while the stone is
// still flying in.
constexpr NumberKey smokeFor{"stones.smokeFor", 0.f};
constexpr NumberKey spinTakes{"stones.spinTakes", 0.f};
constexpr PointKey rock1Target{"stones.rock1.target", {}};  // where it lies on the spine
constexpr TextOrNoneKey rock1Voice{"stones.rock1.voice", ""};  // on the tap; null: none
constexpr TextsKey rock1NextCue{"stones.rock1.nextCue"};  // what plays before the next one is live
constexpr PointKey rock2Target{"stones.rock2.target", {}};
constexpr TextOrNoneKey rock2Voice{"stones.rock2.voice", ""};
constexpr TextsKey rock2NextCue{"stones.rock2.nextCue"};
constexpr PointKey rock3Target{"stones.rock3.target", {}};
constexpr TextOrNoneKey rock3Voice{"stones.rock3.voice", ""};
constexpr TextsKey rock3NextCue{"stones.rock3.nextCue"};
constexpr PointKey rock4Target{"stones.rock4.target", {}};
constexpr TextOrNoneKey rock4Voice{"stones.rock4.voice", ""};
constexpr TextsKey rock4NextCue{"stones.rock4.nextCue"};
constexpr PointKey rock5Target{"stones.rock5.target", {}};
constexpr TextOrNoneKey rock5Voice{"stones.rock5.voice", ""};
constexpr TextsKey rock5NextCue{"stones.rock5.nextCue"};
}  // namespace stones
namespace poses {
// One frame number serves every pauseTimeline call here, so each tool's timeline needs its resting
// pose on that same frame.
constexpr IntegerKey toolStill{"poses.toolStill", 0};  // the still frame of every tool timeline
}  // namespace poses
}  // namespace levelKey



// ---------------------------------------------------------------- the stones

// Each stone's node and keys: where it goes, its voice, the next stone's cue.
struct RockValues {
    const char* name;
    PointKey target;
    TextOrNoneKey voice;
    // Read when this stone is placed, and played before the following stone becomes live.
    TextsKey nextCue;
};
namespace stones = levelKey::stones;
// The row index is the stone index k, tied to task Rock1 + k and to rocks_[k]; the rows must stay
// in the order of the Rock tasks.
constexpr RockValues kRockTable[GamePlaySceneRelaxing::kRocks] = {
    {"rock1", stones::rock1Target, stones::rock1Voice, stones::rock1NextCue},
    {"rock2", stones::rock2Target, stones::rock2Voice, stones::rock2NextCue},
    {"rock3", stones::rock3Target, stones::rock3Voice, stones::rock3NextCue},
    {"rock4", stones::rock4Target, stones::rock4Voice, stones::rock4NextCue},
    {"rock5", stones::rock5Target, stones::rock5Voice, stones::rock5NextCue},
};

// ---------------------------------------------------------------- the timelines

struct TimelineValues {
    // Loaded once per row, so a file listed twice gives two independent timelines.
    const char* file;
    const char* node;  // null: the scene root
};
// Indexed by Tl, so rows and enum must change together: SoapTl is 2 and row 2 is the soap.
// relaxing.csb comes twice because the root plays two animations at once, the shelf on one
// timeline and the idle loop on the other.
const TimelineValues kTimelineTable[] = {
    {"relaxing.csb", nullptr}, {"relaxing.csb", nullptr}, {"soap.csb", "soap"},
    {"showerBtn.csb", "showerBtn"}, {"showerR.csb", "shower"}, {"towelBtn.csb", "towelBtn"},
    {"brush.csb", "brush"}, {"oilSponge.csb", "oilSponge"}, {"handIndication1.csb", "handIndication"},
};

// With a null node the action is dropped whole, including any callbacks inside a sequence. A step
// that has to happen even without its node must not be put in such a sequence.
void runOn(Node* node, Ref<Action> action) {
    if (node) node->runAction(std::move(action));
}

}  // namespace

// ---------------------------------------------------------------- creation

// The soap is the first task: live from the start.
GamePlaySceneRelaxing::GamePlaySceneRelaxing() : rubbing_(frame_, sound_) {
    // The other flags start false through the array's initialiser and are raised by the step
    // before them.
    taskLive_[Soap] = true;
}

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on).
bool GamePlaySceneRelaxing::setUpLevel() {
    Node* root = frame_.loadScene("relaxing.csb");
    bubbles_ = ParticleSystem::create("particles/bubble.plist");
    bubbles_->setName("brushBubbles");
    for (int t = 0; t < TlCount; ++t) timelines_[t] = SceneReader::createTimeline(kTimelineTable[t].file);
    findChildren(root, {
        {&dummy_, "dummy"},         {&soap_, "soap"},           {&soapMask_, "soapMask"},
        {&greenMask_, "greenMask"}, {&waterDrops_, "waterDrops"}, {&soapBubble_, "soapBubble"},
        {&rockSmoke_, "rockSmoke"}, {&showerBtn_, "showerBtn"}, {&shower_, "shower"},
        {&towelBtn_, "towelBtn"},   {&towel_, "towel"},         {&bowl_, "bowl"},
        {&brush_, "brush"},         {&oilSponge_, "oilSponge"}, {&oilDrop_, "oilDrop"},
        {&handIndication_, "handIndication"},
    });
    // Stones are looked up one by one because their names come from the table.
    for (int k = 0; k < kRocks; ++k) rocks_[k] = findChild(root, kRockTable[k].name);
    // Must come after the node lookup and after bubbles_ is created: the rows copy these pointers,
    // so a row built earlier would keep nulls.
    addRubbingRows();
    return true;
}

// The five rubbing tasks: each one row of data on the shared mechanism; what follows a task's
// end (the tool going home and the next task's cue) is the row's onDone.
void GamePlaySceneRelaxing::addRubbingRows() {
    const std::string completion = tunedText(levelKey::sounds::completion);

    RubRow soap;
    // The row keeps the addresses of the flags, not their values. That lets a tap handler switch
    // the row on by writing to taskDragging_, and it means the level object must stay where it is
    // in memory.
    soap.ready = &taskLive_[Soap];
    soap.held = &taskDragging_[DragSoap];
    soap.tool = soap_;
    soap.target = dummy_;
    soap.layers = {soapMask_};
    soap.step = {.delta = 1};
    // The mask starts at opacity 0 in showLevel and gains 1 per step, so the soap needs 250 steps.
    // Stopping at 250 rather than 255 leaves a small margin below full opacity.
    soap.done = RubDone::atLeast(250);
    soap.loopSound = tunedText(levelKey::sounds::rubSoap);
    soap.doneSounds = {completion, tunedText(levelKey::sounds::soapDone)};
    // Each rub lathers; the first one also says the soap's words.
    soap.onStep = [this] {
        // onStep runs again and again during a rub, so this flag is what limits the words to the
        // first step of the level.
        if (soapVoiceDone_ == 0) {
            soapVoiceDone_ = 1;
            sound_.playEffect(tunedText(levelKey::sounds::soapUse), false);
        }
        // Only an emitter that is not active is started; resetting it on each step would restart
        // the lather over and over.
        if (soapBubble_ && !soapBubble_->isActive()) soapBubble_->resetSystem();
    };
    soap.onDone = [this] {
        if (soapBubble_) {
            soapBubble_->stopSystem();
            soapBubble_->setVisible(false);
        }
        // The soap goes home without its pulse being started again, because attention now moves to
        // the shower button.
        if (soap_) soap_->setPosition(tunedPoint(levelKey::points::soapHome));
        playTimeline(ShowerBtnTl, "showerBtnAni", true);
        taskLive_[Shower1] = true;
    };
    // Letting go early keeps the task live: the lather stops but stays visible for the next rub,
    // and the pulse that takeSoap paused starts again.
    soap.onRelease = [this] {
        if (soapBubble_) soapBubble_->stopSystem();
        if (soap_) soap_->setPosition(tunedPoint(levelKey::points::soapHome));
        playTimeline(SoapTl, "soapAni", true);
    };
    rubbing_.add(std::move(soap));

    // The two dryings differ in their flags, their cheer and what comes after them.
    auto drying = [this, &completion](Task task, Drag drag, std::string cheer, std::function<void()> next) {
        rubbing_.addTowel({&taskLive_[task], &taskDragging_[drag], towel_, towelBtn_, dummy_, waterDrops_,
                           {completion, std::move(cheer)}, std::move(next),
                           [this] { playTimeline(TowelBtnTl, "towelBtnAni", true); }});
    };

    // After the first drying the brush comes upright out of its bowl.
    drying(Towel1, DragTowel1, tunedText(levelKey::sounds::firstDryCheer), [this] {
        // The brush becomes live only in the last call of the sequence, so it cannot be grabbed
        // while it is still turning or moving, which would set the action against the finger.
        runOn(brush_, sequence(wait(seconds(levelKey::mask::brushUpAfter)), rotateTo(seconds(levelKey::mask::brushUprightTakes), 0.f),
                               moveTo(seconds(levelKey::mask::brushHomeTakes), tunedPoint(levelKey::points::brushHome)), call([this] {
                                   playTimeline(BrushTl, "brushAni", true);
                                   taskLive_[Brush] = true;
                               })));
    });

    RubRow brush;
    brush.ready = &taskLive_[Brush];
    brush.held = &taskDragging_[DragBrush];
    brush.tool = brush_;
    brush.target = dummy_;
    brush.layers = {greenMask_};
    brush.step = {.delta = 1};
    // Same measure as the soap, on the green mask: from 0 in steps of 1, done after 250.
    brush.done = RubDone::atLeast(250);
    brush.loopSound = tunedText(levelKey::sounds::rubSoap);
    brush.bubbles = bubbles_.get();
    brush.doneSounds = {completion, tunedText(levelKey::sounds::maskDone)};
    brush.onDone = [this] {
        if (brush_) {
            brush_->setPosition(tunedPoint(levelKey::points::brushRest));
            // The brush stood upright at 0 degrees since it left the bowl, so this relative turn
            // lays it at 109 degrees.
            brush_->runAction(rotateBy(seconds(levelKey::mask::brushTurnTakes), 109.f));
        }
        playTimeline(ShowerBtnTl, "showerBtnAni", true);
        taskLive_[Shower2] = true;
    };
    brush.onRelease = [this] {
        if (brush_) brush_->setPosition(tunedPoint(levelKey::points::brushHome));
        playTimeline(BrushTl, "brushAni", true);
    };
    rubbing_.add(std::move(brush));

    // After the second drying the oil sponge starts to pulse. Its timeline is stopped and run
    // again on the sponge, so that the pulse plays (a stopped timeline no longer steps).
    drying(Towel2, DragTowel2, tunedText(levelKey::sounds::secondDryCheer), [this] {
        const auto& sponge = timelines_[SpongeTl];
        if (!oilSponge_) return;
        if (sponge) oilSponge_->stopAction(sponge.get());
        oilSponge_->runAction(sequence(wait(seconds(levelKey::oil::spongeAfter)), call([this] {
                                           // The timeline is fetched again here because this runs
                                           // after the wait, when the outer function's local
                                           // reference is gone.
                                           if (const auto& t = timelines_[SpongeTl]) {
                                               oilSponge_->runAction(t);
                                               t->play("spongeAni", true);
                                           }
                                           taskLive_[Sponge] = true;
                                       })));
    });

    RubRow massage;
    massage.ready = &taskLive_[Massage];
    massage.held = &taskDragging_[DragMassage];
    massage.tool = handIndication_;
    massage.target = dummy_;
    massage.layers = {oilDrop_};
    // This row runs backwards: rubbing fades the oil instead of building up a layer. From a full
    // opacity of 255 it takes 205 steps to reach 50, the first value below 51.
    massage.step = {.delta = -1};
    massage.done = RubDone::below(51);
    massage.loopSound = tunedText(towelKey::rubSound);
    massage.hidesHint = false;
    // The task ends with the oil still faintly visible at about 50, and this value is for the
    // remainder.
    massage.doneOpacity = 0;
    massage.doneSounds = {completion, tunedText(levelKey::sounds::massageDone)};
    // Each rub spreads the oil a little further.
    massage.onStep = [this] {
        // Growth is added, not multiplied, and the same amount goes to both axes. With a spread of
        // 0.01, for example, 205 steps would add 2.05 to each scale.
        const float spread = tuned(levelKey::oil::spreadPerRub);
        if (oilDrop_) oilDrop_->setScale(oilDrop_->scaleX() + spread, oilDrop_->scaleY() + spread);
    };
    massage.onDone = [this] {
        showNode(handIndication_, false);
        // The first stone has no stone before it to play a cue, so it starts hopping and becomes
        // live at once.
        startRockCue(0);
        taskLive_[Rock1] = true;
    };
    massage.onRelease = [this] {
        if (handIndication_) {
            handIndication_->setPosition(tunedPoint(levelKey::points::handHome));
            handIndication_->setVisible(true);
        }
        playTimeline(HandTl, "handAni", true);
    };
    rubbing_.add(std::move(massage));
}

// ---------------------------------------------------------------- show

void GamePlaySceneRelaxing::showLevel() {
    Node* root = frame_.sceneNode;
    if (root) root->runAction(timelines_[RootIdle]);
    bubbles_->setPosition(tunedPoint(levelKey::points::bubblesAt));
    // The emitters are kept silent here so that particles appear only when a later step starts
    // them.
    bubbles_->setAutoStart(false);
    bubbles_->stopSystem();
    addChild(bubbles_, 6);
    if (root) root->runAction(timelines_[RootShelf]);
    runOn(soap_, timelines_[SoapTl]);
    // dummy_ is hidden but still used: it is the target area of the rubbing rows and the tap area
    // of the massage.
    showNode(dummy_, false);
    for (Node* mask : {soapMask_, greenMask_})
        if (mask) mask->setOpacity(0);
    for (ParticleSystem* p : {soapBubble_, rockSmoke_})
        if (p) {
            p->setAutoStart(false);
            p->stopSystem();
        }
    // The water and the oil are brought to transparent by a near-instant action; runShower and
    // takeSponge fade them in later.
    for (Node* layer : {waterDrops_, oilDrop_}) runOn(layer, fadeOut(0.001f));
    // The root and soap timelines are already attached above. These six find their node by the
    // name in the table, and the two rows with a null name must not be added to this list.
    for (Tl t : {ShowerBtnTl, ShowerTl, TowelBtnTl, BrushTl, SpongeTl, HandTl})
        if (root) runOn(root->findDescendant(kTimelineTable[t].node), timelines_[t]);
    for (Node* n : {shower_, towel_, handIndication_}) showNode(n, false);
}

void GamePlaySceneRelaxing::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    // The shelf animation plays first and the soap starts to pulse soapAfter later, together with
    // the root's idle loop. The soap's live flag does not wait for this; it is set in the
    // constructor.
    frame_.runIntro(
        this, {call([this] { playTimeline(RootShelf, "shelfAni", false); }), wait(seconds(levelKey::intro::soapAfter)),
               call([this] {
                   playTimeline(SoapTl, "soapAni", true);
                   playTimeline(RootIdle, "animation2", true);
               })});
}

// ---------------------------------------------------------------- touches

bool GamePlaySceneRelaxing::onTouchBegan(Touch& touch) {
    const auto at = frame_.touchPreamble(touch);
    if (!at) return false;
    const Vec2 p = *at;
    frame_.sparkleAt(p);

    // The tests below are separate ifs, not a chain. One touch still cannot run through two steps
    // of the order, because the tap handlers raise the next live flag only from a delayed action.
    // Keep it that way when adding a task.
    const auto hit = [&](Task t, Node* n) { return frame_.verdict.test(taskLive_[t], n, p); };
    if (hit(Soap, soap_)) takeSoap();
    // Both showers share one button, as both dryings share one towel; the live flags alone decide
    // which of the two tasks a tap means.
    if (hit(Shower1, showerBtn_)) runShower(Shower1);
    if (hit(Towel1, towelBtn_)) takeTowel(Towel1);
    if (hit(Brush, brush_)) takeBrush();
    if (hit(Shower2, showerBtn_)) runShower(Shower2);
    if (hit(Towel2, towelBtn_)) takeTowel(Towel2);
    if (hit(Sponge, oilSponge_)) takeSponge();
    // The massage is taken by touching the back, not the picture of the hand.
    if (hit(Massage, dummy_)) takeMassageHand();
    for (int k = 0; k < kRocks; ++k)
        if (hit(static_cast<Task>(Rock1 + k), rocks_[k])) placeRock(k);
    // True even when no task was hit, so the touch is still followed to its end.
    return true;
}

void GamePlaySceneRelaxing::onTouchMoved(Touch& touch) {
    rubbing_.moved(frame_.followTouch(touch));
}

void GamePlaySceneRelaxing::onTouchEnded(Touch&) {
    frame_.endTouch();
    rubbing_.released();
}


// Task and Drag number the same tools differently (Brush is 3, DragBrush is 2), so the flag cannot
// be indexed with t. Tapped tasks have no drag flag and give false.
bool GamePlaySceneRelaxing::isDragging(Task t) const {
    switch (t) {
    case Soap: return taskDragging_[DragSoap];
    case Towel1: return taskDragging_[DragTowel1];
    case Brush: return taskDragging_[DragBrush];
    case Towel2: return taskDragging_[DragTowel2];
    case Massage: return taskDragging_[DragMassage];
    default: return false;
    }
}

// ---------------------------------------------------------------- the soap, the showers and the towels

void GamePlaySceneRelaxing::takeSoap() {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    pauseTimeline(SoapTl, tuned(levelKey::poses::toolStill));
    setZ({soap_}, 1);
    // Only the drag flag is raised; the live flag stays up so that the soap can be picked up again
    // after an early release. The towel, brush and massage handlers work the same way.
    taskDragging_[DragSoap] = true;
    // The hint hand is placed on the back here; the towel and brush handlers only make it visible
    // again.
    if (frame_.hintHand) frame_.hintHand->setPosition(tunedPoint(levelKey::points::hintOnBack));
    showHint();
}

// The shower washes one layer off the back (the lather, then the mask) and wets it.
void GamePlaySceneRelaxing::runShower(Task which) {
    setZ({shower_, showerBtn_}, 1);
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    // Cleared at once so that a second tap cannot start another shower while this one runs.
    taskLive_[which] = false;
    pauseTimeline(ShowerBtnTl, tuned(levelKey::poses::toolStill));
    showNode(showerBtn_, false);
    showNode(shower_, true);
    playTimeline(ShowerTl, "showerAni", false);
    // This sound loops, so it lasts until stopAllEffect below. That call also cuts off any other
    // effect still playing.
    sound_.playEffect(tunedText(levelKey::sounds::shower), true);

    const bool first = which == Shower1;
    Node* washedOff = first ? soapMask_ : greenMask_;
    const Task next = first ? Towel1 : Towel2;
    // The sequence runs on the level itself, so hiding the shower or its button does not disturb
    // it. With waits of 1, 3 and 0.5 seconds, the rinse starts at 1, the water stops at 4 and the
    // towel is live at 4.5. The fades are started on their own nodes and the sequence does not
    // wait for them.
    runAction(sequence(wait(seconds(levelKey::shower::rinseAfter)), call([this, first, washedOff] {
                           if (!first) sound_.playEffect(tunedText(levelKey::sounds::lala), false);
                           runOn(washedOff, fadeOut(seconds(levelKey::shower::maskFadesOut)));
                           runOn(waterDrops_, fadeIn(seconds(levelKey::shower::dropsFadeIn)));
                       }),
                       wait(seconds(levelKey::shower::runsFor)), call([this] {
                           showNode(shower_, false);
                           sound_.stopAllEffect();
                           // The button is visible again but does not answer: its flag is down,
                           // and after the first shower it rises only when the mask has been
                           // brushed on.
                           showNode(showerBtn_, true);
                       }),
                       wait(seconds(levelKey::shower::towelAfter)), call([this, next] {
                           if (frame_.burst) frame_.burst->resetSystem();
                           sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                           sound_.playEffect(tunedText(levelKey::sounds::water), false);
                           playTimeline(TowelBtnTl, "towelBtnAni", true);
                           taskLive_[next] = true;
                       })));
}

void GamePlaySceneRelaxing::takeTowel(Task which) {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    setZ({towelBtn_, towel_}, 1);
    pauseTimeline(TowelBtnTl, tuned(levelKey::poses::toolStill));
    showNode(towelBtn_, false);
    showHint();
    showNode(towel_, true);
    // The rubbing row of this drying watches this flag, so it must match the task that was tapped.
    taskDragging_[which == Towel1 ? DragTowel1 : DragTowel2] = true;
}

// ---------------------------------------------------------------- the mask brush, the oil and the massage

void GamePlaySceneRelaxing::takeBrush() {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    setZ({bowl_, brush_}, 1);
    pauseTimeline(BrushTl, tuned(levelKey::poses::toolStill));
    showHint();
    taskDragging_[DragBrush] = true;
}

void GamePlaySceneRelaxing::takeSponge() {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    if (oilVoiceDone_ == 0) {
        oilVoiceDone_ = 1;
        sound_.playEffect(tunedText(levelKey::sounds::oilRub), false);
    }
    setZ({oilSponge_}, 1);
    pauseTimeline(SpongeTl, tuned(levelKey::poses::toolStill));
    // The pause ends the looping pulse first; then the squeeze plays once on the same timeline.
    playTimeline(SpongeTl, "spongeAni1", false);
    // Unlike the dragged tools, the sponge is used with a single tap, so its flag goes down here
    // and the massage goes live at the end of the sequence.
    taskLive_[Sponge] = false;
    runAction(sequence(wait(seconds(levelKey::oil::dropAfter)), call([this] {
                           runOn(oilDrop_, fadeIn(seconds(levelKey::oil::dropFadesIn)));
                           sound_.playEffect(tunedText(levelKey::sounds::goingHelpme), false);
                       }),
                       wait(seconds(levelKey::oil::handAfter)), call([this] {
                           showNode(handIndication_, true);
                           playTimeline(HandTl, "handAni", true);
                           taskLive_[Massage] = true;
                           sound_.playEffect(tunedText(levelKey::sounds::lala), false);
                       })));
}

void GamePlaySceneRelaxing::takeMassageHand() {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    setZ({handIndication_}, 1);
    // Stops the looping hand animation while the finger leads the hand.
    pauseTimeline(HandTl, tuned(levelKey::poses::toolStill));
    taskDragging_[DragMassage] = true;
}

// ---------------------------------------------------------------- the hot stones

// Each stone flies to its place on the spine; the next one starts to hop and becomes live after
// its cue.
void GamePlaySceneRelaxing::placeRock(int k) {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    Node* rock = rocks_[k];
    rock->setLocalZOrder(1);
    // The hop repeats forever and moves the stone by offsets, so left running it would pull
    // against the flight to the target. The cue that made this stone live has already finished,
    // since its last call raised the flag that allowed this tap.
    rock->stopAllActions();
    reSetNode(rock);
    rock->runAction(moveTo(seconds(levelKey::stones::placeTakes), tunedPoint(kRockTable[k].target)));
    taskLive_[Rock1 + k] = false;
    if (const std::string voice = tuned(kRockTable[k].voice); !voice.empty()) sound_.playEffect(voice, false);
    // For k = 4 there is no next stone, and returning here also keeps rocks_[k + 1] within the
    // array.
    if (k + 1 == kRocks) {
        finish();
        return;
    }
    // The next stone hops right away but answers only after the cue below, so the child sees it
    // before it can be taken.
    startRockCue(k + 1);
    std::vector<ActionRef> cue;
    // There is no wait between these calls, so the cue's sounds start together; an empty list
    // leaves only the wait.
    for (const std::string& sound : tuned(kRockTable[k].nextCue))
        cue.push_back(call([this, sound] { sound_.playEffect(sound, false); }));
    cue.push_back(wait(seconds(levelKey::stones::nextLiveAfter)));
    // For k = 0 this raises Rock1 + 1, which is Rock2.
    cue.push_back(call([this, k] { taskLive_[Rock1 + k + 1] = true; }));
    runOn(rocks_[k + 1], sequenceOf(std::move(cue)));
}

// The hop that shows which stone to take; the last one also says "magical" at every hop.
void GamePlaySceneRelaxing::startRockCue(int k) {
    Node* rock = rocks_[k];
    if (!rock) return;
    std::vector<ActionRef> hop;
    // Put at the head of the loop, the sound comes before the hopAfter wait and so slightly ahead
    // of the jump itself.
    if (k + 1 == kRocks) hop.push_back(call([this] { sound_.playEffect(tunedText(levelKey::sounds::magical), false); }));
    // The offsets cancel out: 20 up and 20 down, and a full 360 degree turn. Any change must keep
    // that balance, or the stone drifts a little further with each repeat.
    for (auto a : {wait(seconds(levelKey::stones::hopAfter)), moveBy(seconds(levelKey::stones::hopUpTakes), {0, 20}),
                   rotateBy(seconds(levelKey::stones::spinTakes), 360.f), moveBy(seconds(levelKey::stones::hopDownTakes), {0, -20}),
                   wait(seconds(levelKey::stones::hopAgainAfter))})
        hop.push_back(a);
    rock->runAction(repeatForever(sequenceOf(std::move(hop))));
}

// All five stones are on: a warm puff of smoke, then they slide away; the popup follows.
void GamePlaySceneRelaxing::finish() {
    // Runs on the first stone, which has long been placed. A later stopAllActions on that stone
    // would cut off the whole farewell.
    runOn(rocks_[0], sequence(call([this] {
                                  sound_.playEffect(tunedText(levelKey::sounds::applyStones), false);
                                  sound_.playEffect(tunedText(levelKey::sounds::greatjob), false);
                                  if (rockSmoke_) rockSmoke_->resetSystem();
                              }),
                              wait(seconds(levelKey::stones::smokeFor)), call([this] {
                                  if (rockSmoke_) rockSmoke_->stopSystem();
                                  // A relative move, so the stones keep their spacing while they
                                  // leave to the left. The first stone gets its move while this
                                  // sequence is still running on it.
                                  for (Node* rock : rocks_)
                                      runOn(rock, moveBy(seconds(levelKey::stones::leaveTakes), {-600, 0}));
                                  if (frame_.burst) frame_.burst->resetSystem();
                                  sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                              })));
    // Called at once, not at the end of the sequence, so the smoke and the slide play during the
    // delay before the popup.
    frame_.completeLevel();
}

// ---------------------------------------------------------------- helpers

void GamePlaySceneRelaxing::playTimeline(Tl t, std::string_view animation, bool loop) {
    // A timeline that could not be created is skipped, so the callers need no check of their own
    // and the task flow goes on without the animation.
    if (timelines_[t]) timelines_[t]->play(animation, loop);
}

void GamePlaySceneRelaxing::pauseTimeline(Tl t, int frame) {
    if (timelines_[t]) timelines_[t]->gotoFrameAndPause(frame);
}

void GamePlaySceneRelaxing::showHint() { showNode(frame_.hintHand, true); }
