/*
 * Runs a spa visit as one fixed chain of tasks: petals, shampoo, shower, towel, mask, shower,
 * towel, wax, then three strips laid and pulled. A task is open while its ready flag is set.
 * onTouchBegan tests the flags and calls the matching method, which starts animations and, often
 * after timed waits, sets the next flag. For tasks done by rubbing, the take methods just mark a
 * tool as held; the rows from addRubbingRows give rubbing_ the nodes, flags and callbacks, and
 * onDone leads on. setUpLevel must find the nodes before those rows are built, and showLevel must
 * attach the timelines before they play.
 */
#include "levels/GamePlaySceneSpa.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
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
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlaySceneSpa.json"};
namespace intro {
constexpr NumberKey girlAfter{"intro.girlAfter", 0.f};
}  // namespace intro
namespace mask {
constexpr NumberKey bowlComeTakes{"mask.bowlComeTakes", 0.f};
constexpr NumberKey bowlLeaveTakes{"mask.bowlLeaveTakes", 0.f};
constexpr NumberKey brushComeTakes{"mask.brushComeTakes", 0.f};
constexpr NumberKey brushLeaveTakes{"mask.brushLeaveTakes", 0.f};
// Counted from the start of the bowl's and brush's slides, which run on their own nodes and are
// not waited for. For example, with brushComeTakes at 1 and this at 0.4, the brush would answer
// touches 0.6 before its slide ends.
constexpr NumberKey brushReadyAfter{"mask.brushReadyAfter", 0.f};
constexpr NumberKey brushTurnTakes{"mask.brushTurnTakes", 0.f};
// Counted from the moment the sponge starts to leave, not from when it is gone.
constexpr NumberKey comesAfter{"mask.comesAfter", 0.f};
constexpr NumberKey leavesAfter{"mask.leavesAfter", 0.f};
}  // namespace mask
namespace petals {
constexpr NumberKey shampooAfter{"petals.shampooAfter", 0.f};
}  // namespace petals
namespace points {
constexpr PointKey brushHint{"points.brushHint", {}};
constexpr PointKey brushHome{"points.brushHome", {}};
constexpr PointKey bubblesAt{"points.bubblesAt", {}};
constexpr PointKey handIndicationHome{"points.handIndicationHome", {}};
// An offset for moveBy, not a place. Between strips the stack goes out by offRight and comes back
// by offLeft, so the two must cancel out or the stack returns to a different spot.
constexpr PointKey offLeft{"points.offLeft", {}};
constexpr PointKey offRight{"points.offRight", {}};
constexpr PointKey spongeHint{"points.spongeHint", {}};
constexpr PointKey spongeHome{"points.spongeHome", {}};
// A position for moveTo, unlike offLeft and offRight.
constexpr PointKey stripGone{"points.stripGone", {}};
constexpr PointKey stripHome{"points.stripHome", {}};
constexpr PointKey towelHint{"points.towelHint", {}};
}  // namespace points
namespace shampoo {
constexpr NumberKey bottleLeaveTakes{"shampoo.bottleLeaveTakes", 0.f};
constexpr NumberKey leavesAfter{"shampoo.leavesAfter", 0.f};
constexpr NumberKey spongeLeaveTakes{"shampoo.spongeLeaveTakes", 0.f};
}  // namespace shampoo
namespace shower {
constexpr NumberKey dropsFadeIn{"shower.dropsFadeIn", 0.f};
constexpr NumberKey foamFadesOut{"shower.foamFadesOut", 0.f};
constexpr NumberKey maskFadesOut{"shower.maskFadesOut", 0.f};
constexpr NumberKey rinseAfter{"shower.rinseAfter", 0.f};
// Counted from the start of the rinsing fades, so the water is on for rinseAfter plus this: 1 and
// 3 would give 4.
constexpr NumberKey runsFor{"shower.runsFor", 0.f};
constexpr NumberKey towelAfter{"shower.towelAfter", 0.f};
}  // namespace shower
namespace sounds {
constexpr TextKey click{"sounds.click", ""};
constexpr TextKey flowersAdd{"sounds.flowersAdd", ""};
constexpr TextKey greatjob{"sounds.greatjob", ""};
constexpr TextKey lala{"sounds.lala", ""};
constexpr TextKey shower{"sounds.shower", ""};
constexpr TextKey stripSound{"sounds.stripSound", ""};
constexpr TextKey towelSpeech{"sounds.towelSpeech", ""};
constexpr TextKey waterSpeech{"sounds.waterSpeech", ""};
constexpr TextKey whenStripsUse{"sounds.whenStripsUse", ""};
constexpr TextKey completion{"sounds.completion", ""};
constexpr TextKey rubSoap{"sounds.rubSoap", ""};  // looping while the sponge or the brush rubs
constexpr TextKey rubWax{"sounds.rubWax", ""};
constexpr TextKey shampooDone{"sounds.shampooDone", ""};
constexpr TextKey firstDryCheer{"sounds.firstDryCheer", ""};
constexpr TextKey maskDone{"sounds.maskDone", ""};
constexpr TextKey secondDryCheer{"sounds.secondDryCheer", ""};
constexpr TextKey waxDone{"sounds.waxDone", ""};
}  // namespace sounds
namespace strips {
constexpr NumberKey flyOffTakes{"strips.flyOffTakes", 0.f};
constexpr NumberKey lastBurstAfter{"strips.lastBurstAfter", 0.f};
constexpr NumberKey lastFlyOffTakes{"strips.lastFlyOffTakes", 0.f};
constexpr NumberKey lastPullUpTakes{"strips.lastPullUpTakes", 0.f};
constexpr NumberKey layTakes{"strips.layTakes", 0.f};
// Counted from the start of strip1's trip home. If it is shorter than stripHomeTakes, the next
// strip can be laid while strip1 is still travelling, and two moves then pull on the same node.
constexpr NumberKey nextReadyAfter{"strips.nextReadyAfter", 0.f};
constexpr NumberKey pullUpTakes{"strips.pullUpTakes", 0.f};
constexpr NumberKey removeSpotTakes{"strips.removeSpotTakes", 0.f};
// Counted from the start of the stack's slide back. The stack becomes visible when this wait ends,
// so a shorter value than stackBackTakes shows the end of the slide.
constexpr NumberKey resetAfter{"strips.resetAfter", 0.f};
constexpr NumberKey stackBackAfter{"strips.stackBackAfter", 0.f};
constexpr NumberKey stackBackTakes{"strips.stackBackTakes", 0.f};
constexpr NumberKey stackComeTakes{"strips.stackComeTakes", 0.f};
constexpr NumberKey stackLeaveTakes{"strips.stackLeaveTakes", 0.f};
constexpr NumberKey stackReadyAfter{"strips.stackReadyAfter", 0.f};
constexpr NumberKey stripHomeTakes{"strips.stripHomeTakes", 0.f};
namespace strip1 {
constexpr NumberKey delay{"strips.strip1.delay", 0.f};  // before strip1 moves
constexpr PointKey spot{"strips.strip1.spot", {}};
constexpr NumberKey rest{"strips.strip1.rest", 0.f};  // after the move, before it can be pulled
constexpr PointKey hint{"strips.strip1.hint", {}};
constexpr TextOrNoneKey layCheer{"strips.strip1.layCheer", ""};  // null: none
constexpr TextKey pullCheer{"strips.strip1.pullCheer", ""};
constexpr PointKey nextRemoveSpot{"strips.strip1.nextRemoveSpot", {}};  // where stripRemove waits
}  // namespace strip1
namespace strip2 {
constexpr NumberKey delay{"strips.strip2.delay", 0.f};  // before strip1 moves
constexpr PointKey spot{"strips.strip2.spot", {}};
constexpr NumberKey rest{"strips.strip2.rest", 0.f};  // after the move, before it can be pulled
constexpr PointKey hint{"strips.strip2.hint", {}};
constexpr TextOrNoneKey layCheer{"strips.strip2.layCheer", ""};  // null: none
constexpr TextKey pullCheer{"strips.strip2.pullCheer", ""};
constexpr PointKey nextRemoveSpot{"strips.strip2.nextRemoveSpot", {}};  // where stripRemove waits
}  // namespace strip2
namespace strip3 {
constexpr NumberKey delay{"strips.strip3.delay", 0.f};  // before strip1 moves
constexpr PointKey spot{"strips.strip3.spot", {}};
constexpr NumberKey rest{"strips.strip3.rest", 0.f};  // after the move, before it can be pulled
constexpr PointKey hint{"strips.strip3.hint", {}};
constexpr TextOrNoneKey layCheer{"strips.strip3.layCheer", ""};  // null: none
constexpr TextKey pullCheer{"strips.strip3.pullCheer", ""};
}  // namespace strip3
}  // namespace strips
namespace wax {
constexpr NumberKey handAfter{"wax.handAfter", 0.f};
constexpr NumberKey potComeTakes{"wax.potComeTakes", 0.f};
constexpr NumberKey potComesAfter{"wax.potComesAfter", 0.f};
constexpr NumberKey potLeaveTakes{"wax.potLeaveTakes", 0.f};
constexpr NumberKey potLeavesAfter{"wax.potLeavesAfter", 0.f};
constexpr NumberKey potReadyAfter{"wax.potReadyAfter", 0.f};
}  // namespace wax
namespace poses {
constexpr IntegerKey toolStill{"poses.toolStill", 0};  // the frame where a tool's timeline stands still
}  // namespace poses
}  // namespace levelKey



// Where the tools go back to, and where the hint hand points while one is held.

// The timeline files and the node each runs on ("" for the scene root).
struct TimelineFile {
    std::string_view file;
    std::string_view node;
};
// The rows must stand in the order of TimelineId: setUpLevel fills timelines_[i] from row i, and
// playTimeline reads timelines_ by id. A row out of place would play one tool's animation names on
// another tool's timeline.
constexpr TimelineFile kTimelines[GamePlaySceneSpa::TimelineCount] = {
    {"spaGirl.csb", "face"},         {"spa.csb", ""},
    {"curtain.csb", "curtain"},      {"roseBtn.csb", "roseBtn"},
    {"movingRose.csb", "movingRose"}, {"shampoo.csb", "shampoo"},
    {"showerBtn.csb", "showerBtn"},  {"shower.csb", "shower"},
    {"towelBtn.csb", "towelBtn"},    {"brush.csb", "brush"},
    {"wax.csb", "wax"},              {"handIndication.csb", "handIndication"},
    {"strip.csb", "strip"},
};

// The strips, from the data's "strips.stripN": where strip1 is laid, how long it rests there,
// where the hint hand then points, the cheers, and where stripRemove waits for the next one.
struct StripValues {
    float delay = 0;  // before strip1 moves
    Vec2 spot;
    float rest = 0;   // after the move, before the strip can be pulled
    Vec2 hint;
    std::string layCheer;   // "" for none
    std::string pullCheer;
    Vec2 nextRemoveSpot;    // strips 1 and 2
};

// Strip n's keys (n 1 to 3); the last strip has no next spot.
struct StripKeys {
    NumberKey delay;
    PointKey spot;
    NumberKey rest;
    PointKey hint;
    TextOrNoneKey layCheer;
    TextKey pullCheer;
    std::optional<PointKey> nextRemoveSpot;
};
namespace strip1 = levelKey::strips::strip1;
namespace strip2 = levelKey::strips::strip2;
namespace strip3 = levelKey::strips::strip3;
const StripKeys kStripKeys[3] = {
    {strip1::delay, strip1::spot, strip1::rest, strip1::hint, strip1::layCheer, strip1::pullCheer, strip1::nextRemoveSpot},
    {strip2::delay, strip2::spot, strip2::rest, strip2::hint, strip2::layCheer, strip2::pullCheer, strip2::nextRemoveSpot},
    {strip3::delay, strip3::spot, strip3::rest, strip3::hint, strip3::layCheer, strip3::pullCheer, std::nullopt},
};

// Gathers strip n's values from the level data. n must be 1 to 3, since it is used as index n - 1
// without a check. For strip 3 nextRemoveSpot keeps its default value, which does no harm because
// pullStrip returns for the third strip before reading it.
StripValues stripValues(const LevelData& data, int n) {
    const StripKeys& k = kStripKeys[n - 1];
    StripValues s;
    s.delay = data.get(k.delay);
    s.spot = data.get(k.spot);
    s.rest = data.get(k.rest);
    s.hint = data.get(k.hint);
    s.layCheer = data.get(k.layCheer);
    s.pullCheer = data.get(k.pullCheer);
    if (k.nextRemoveSpot) s.nextRemoveSpot = data.get(*k.nextRemoveSpot);
    return s;
}

// Moves the node before making it visible, so it does not appear at its old place. A null node is
// skipped.
void showAt(Node* node, Vec2 p) {
    if (!node) return;
    node->setPosition(p);
    node->setVisible(true);
}
}  // namespace

// ---------------------------------------------------------------- creation

GamePlaySceneSpa::GamePlaySceneSpa() : rubbing_(frame_, sound_) {}

// The rubbing rows need the frame's particles and hint hand, made around the set-up.
bool GamePlaySceneSpa::afterSetUp() {
    // The rows copy the node pointers that setUpLevel finds, so they can't be built before it has
    // run.
    addRubbingRows();
    return true;
}

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on).
bool GamePlaySceneSpa::setUpLevel() {
    // Created here because the sponge and brush rows take its pointer, but it joins the layer in
    // showLevel.
    bubbles_ = ParticleSystem::create("particles/bubble.plist");
    bubbles_->setName("bubbles");
    Node* root = frame_.loadScene("spa.csb");

    face_ = findChild(root, "face");
    frame_.addLens(face_, {"faceBone", "lensBone", "lens"});
    // Foam, water drops and mask hang below the hair bone, so they move with the head. Without a
    // face or a hair bone they are all set to null, and the code that uses them checks for that.
    Node* hair = face_ ? findAlong(face_, {"faceBone", "hairBone"}) : nullptr;
    // Array places count from 0 and node names from 1: foam_[0] is "foam1" and foam_[2] is
    // "foam3".
    for (int i = 0; i < 3; ++i) foam_[i] = hair ? findChild(hair, "foam" + std::to_string(i + 1)) : nullptr;
    waterDrops_ = hair ? findChild(hair, "waterDrops") : nullptr;
    mask_ = hair ? findChild(hair, "mask") : nullptr;

    if (root)
        findChildren(root, {
            {&dummy_, "dummy"},         {&dummy1_, "dummy1"},       {&roseBtn_, "roseBtn"},
            {&movingRose_, "movingRose"}, {&shampoo_, "shampoo"},   {&sponge_, "sponge"},
            {&showerBtn_, "showerBtn"}, {&shower_, "shower"},       {&towelBtn_, "towelBtn"},
            {&towel_, "towel"},         {&curtain_, "curtain"},     {&bowl_, "bowl"},
            {&brush_, "brush"},         {&dummyVax_, "dummyVax"},   {&wax_, "wax"},
            {&waxLayer_[0], "waxLayer1"}, {&waxLayer_[1], "waxLayer2"}, {&waxLayer_[2], "waxLayer3"},
            {&handIndication_, "handIndication"}, {&hand2_, "hand2"}, {&strip_, "strip"},
            {&strip1_, "strip1"},       {&stripRemove_, "stripRemove"},
        });

    // The timelines exist from here on, but they are not tied to a node until showLevel runs them.
    for (int i = 0; i < TimelineCount; ++i) timelines_[i] = SceneReader::createTimeline(kTimelines[i].file);
    return true;
}

// The four rubbing tasks of the head and the wax on the leg.
void GamePlaySceneSpa::addRubbingRows() {
    // The drying lambda below takes this string by reference. That holds because drying is called
    // only inside this function; the callbacks stored in the rows outlive it and must not capture
    // its locals by reference.
    const std::string completion = tunedText(levelKey::sounds::completion);

    // The row gets the addresses of the flags, not their values, so it shares them with the touch
    // code. takeSponge sets spongeHeld_ and does not clear it or shampooReady_.
    RubRow sponge;
    sponge.ready = &shampooReady_;
    sponge.held = &spongeHeld_;
    sponge.tool = sponge_;
    sponge.target = dummy_;
    sponge.layers = {foam_[0], foam_[1], foam_[2]};
    // The sponge works on three foam layers and sets its own step; the brush and wax rows leave
    // this field at its default.
    sponge.step = {.delta = 1, .othersFollow = true, .followOffset = 1};
    sponge.done = RubDone::above(249);
    sponge.loopSound = tunedText(levelKey::sounds::rubSoap);
    sponge.bubbles = bubbles_.get();
    sponge.doneSounds = {completion, tunedText(levelKey::sounds::shampooDone)};
    // Opens the first shower: the sponge goes home, the shower button starts to move and
    // shower1Ready_ lets startShower(1) answer.
    sponge.onDone = [this] {
        if (sponge_) sponge_->setPosition(tunedPoint(levelKey::points::spongeHome));
        playTimeline(ShowerBtnTl, "showerBtnAni", true);
        shower1Ready_ = true;
    };
    // takeSponge froze the shampoo's timeline, so it is set going again here to invite another
    // try. The ready flag is not touched.
    sponge.onRelease = [this] {
        if (sponge_) sponge_->setPosition(tunedPoint(levelKey::points::spongeHome));
        playTimeline(ShampooTl, "shampooAni", true);
    };
    rubbing_.add(std::move(sponge));

    // The two dryings differ in their flags, their cheer and what slides away after them.
    auto drying = [this, &completion](bool* ready, bool* held, std::string cheer, std::function<void()> next) {
        // Both dryings use the same towel, button, target and water drops. They stay apart through
        // their own ready and held flags, which is why takeTowel must set the held flag that
        // matches its n.
        rubbing_.addTowel({ready, held, towel_, towelBtn_, dummy_, waterDrops_, {completion, std::move(cheer)},
                           std::move(next), [this] { playTimeline(TowelBtnTl, "towelBtnAni", true); }});
    };

    // After the first drying the shampoo and sponge leave and the mask bowl and brush come in.
    drying(&towel1Ready_, &towel1Held_, tunedText(levelKey::sounds::firstDryCheer), [this] {
        // This one sequence on the shampoo bottle times the whole change of tools. The bottle's
        // own slide is waited for, but the slides started inside the calls run on other nodes
        // beside it. The sponge therefore starts once the bottle has gone, and the bowl and brush
        // start together after the next wait.
        runOn(shampoo_,
              sequence(wait(seconds(levelKey::shampoo::leavesAfter)),
                       moveBy(seconds(levelKey::shampoo::bottleLeaveTakes), tunedPoint(levelKey::points::offRight)), call([this] {
                           runOn(sponge_, moveBy(seconds(levelKey::shampoo::spongeLeaveTakes), tunedPoint(levelKey::points::offRight)));
                       }),
                       wait(seconds(levelKey::mask::comesAfter)), call([this] {
                           runOn(bowl_, moveBy(seconds(levelKey::mask::bowlComeTakes), tunedPoint(levelKey::points::offLeft)));
                           runOn(brush_, moveBy(seconds(levelKey::mask::brushComeTakes), tunedPoint(levelKey::points::offLeft)));
                       }),
                       wait(seconds(levelKey::mask::brushReadyAfter)), call([this] {
                           playTimeline(BrushTl, "brushAni", true);
                           brushReady_ = true;
                       })));
    });

    RubRow brush;
    brush.ready = &brushReady_;
    brush.held = &brushHeld_;
    brush.tool = brush_;
    brush.target = dummy_;
    brush.layers = {mask_};
    brush.done = RubDone::above(249);
    brush.loopSound = tunedText(levelKey::sounds::rubSoap);
    brush.bubbles = bubbles_.get();
    brush.doneSounds = {completion, tunedText(levelKey::sounds::maskDone)};
    brush.onDone = [this] {
        if (brush_) {
            brush_->setPosition(tunedPoint(levelKey::points::brushHome));
            // A relative turn, so it belongs here and not in onRelease, where it would add up:
            // three releases would leave the brush turned by 90 degrees.
            brush_->runAction(rotateBy(seconds(levelKey::mask::brushTurnTakes), 30.f));
        }
        // The same button serves both showers. startShower(1) froze its timeline, so it is started
        // again for the second one.
        playTimeline(ShowerBtnTl, "showerBtnAni", true);
        shower2Ready_ = true;
    };
    brush.onRelease = [this] {
        if (brush_) brush_->setPosition(tunedPoint(levelKey::points::brushHome));
        playTimeline(BrushTl, "brushAni", true);
    };
    rubbing_.add(std::move(brush));

    // After the second drying the bowl and brush leave and the wax pot comes in.
    drying(&towel2Ready_, &towel2Held_, tunedText(levelKey::sounds::secondDryCheer), [this] {
        // Same pattern as after the first drying, now carried by the bowl: the bowl leaves, then
        // the brush starts to leave, and the wait for the wax pot counts from the brush's start.
        runOn(bowl_, sequence(wait(seconds(levelKey::mask::leavesAfter)),
                              moveBy(seconds(levelKey::mask::bowlLeaveTakes), tunedPoint(levelKey::points::offRight)), call([this] {
                                  runOn(brush_, moveBy(seconds(levelKey::mask::brushLeaveTakes), tunedPoint(levelKey::points::offRight)));
                              }),
                              wait(seconds(levelKey::wax::potComesAfter)), call([this] {
                                  // The pot comes in by its own fixed offset and not by offLeft,
                                  // so changing offLeft in the data does not move it. It leaves by
                                  // offRight like the other tools.
                                  runOn(wax_, moveBy(seconds(levelKey::wax::potComeTakes), {-129.f, 0.f}));
                              }),
                              wait(seconds(levelKey::wax::potReadyAfter)), call([this] {
                                  playTimeline(WaxTl, "waxAni1", true);
                                  // From here a touch on dummyVax_, not on the pot node itself,
                                  // calls openWaxPot.
                                  waxPotReady_ = true;
                              })));
    });

    // The wax hand leaves the hint hand alone.
    RubRow wax;
    wax.ready = &waxHandReady_;
    wax.held = &waxHandHeld_;
    wax.tool = hand2_;
    wax.target = dummy1_;
    wax.layers = {waxLayer_[0], waxLayer_[1], waxLayer_[2]};
    wax.done = RubDone::above(249);
    wax.loopSound = tunedText(levelKey::sounds::rubWax);
    // takeWaxHand does not show the frame's hint hand; this task has its own pointer,
    // handIndication_, which the callbacks below show and hide.
    wax.hidesHint = false;
    wax.doneSounds = {completion, tunedText(levelKey::sounds::waxDone)};
    // The waxed leg leads on to the strips. The pot must finish its slide before the strip stack
    // starts to come in, and the first strip answers after one more wait.
    wax.onDone = [this] {
        showNode(handIndication_, false);
        showNode(hand2_, false);
        // The wax pot leaves and the strip stack comes in.
        runOn(wax_, sequence(wait(seconds(levelKey::wax::potLeavesAfter)),
                             moveBy(seconds(levelKey::wax::potLeaveTakes), tunedPoint(levelKey::points::offRight)), call([this] {
                                 runOn(strip_, moveBy(seconds(levelKey::strips::stackComeTakes), tunedPoint(levelKey::points::offLeft)));
                             }),
                             wait(seconds(levelKey::strips::stackReadyAfter)), call([this] {
                                 playTimeline(StripTl, "stripAni", true);
                                 // Opens strip 1 alone; pullStrip opens strips 2 and 3 in turn.
                                 stripReady_[0] = true;
                             })));
    };
    // Undoes the swap made by takeWaxHand: the held hand disappears and the pointing hand is back
    // at its home, moving again.
    wax.onRelease = [this] {
        showAt(handIndication_, tunedPoint(levelKey::points::handIndicationHome));
        showNode(hand2_, false);
        playTimeline(HandIndicationTl, "handAni", true);
    };
    rubbing_.add(std::move(wax));
}

// Looks through the whole tree below the scene root and gives nullptr if the scene did not load.
// showLevel uses it to turn the node names in kTimelines into nodes.
Node* GamePlaySceneSpa::node(std::string_view name) const {
    return frame_.sceneNode ? frame_.sceneNode->findDescendant(name) : nullptr;
}

// Does nothing for a timeline that could not be created, so callers need no check.
void GamePlaySceneSpa::playTimeline(TimelineId id, std::string_view animation, bool loop) {
    if (timelines_[id]) timelines_[id]->play(animation, loop);
}

// Freezes a tool's idle animation at the pose given in the data, as happens when the player takes
// or taps it. One frame number serves every tool.
void GamePlaySceneSpa::stillTimeline(TimelineId id) {
    if (timelines_[id]) timelines_[id]->gotoFrameAndPause(tuned(levelKey::poses::toolStill));
}

// With a null node the whole action is dropped, including calls and waits inside a sequence. A
// sequence that sets a ready flag therefore depends on the node that carries it.
void GamePlaySceneSpa::runOn(Node* node, ActionRef action) {
    if (node) node->runAction(std::move(action));
}

// ---------------------------------------------------------------- show

void GamePlaySceneSpa::showLevel() {
    // The parent check keeps the bubbles from being added a second time.
    if (bubbles_ && !bubbles_->parent()) {
        bubbles_->setPosition(tunedPoint(levelKey::points::bubblesAt));
        // Switched off before it is added, so no bubbles rise when the level appears.
        bubbles_->setAutoStart(false);
        bubbles_->stopSystem();
        addChild(bubbles_, 6);
    }
    // Ties each timeline to its node as a running action. This has to come before
    // onEnterTransitionDidFinish, which starts the first animations.
    for (int i = 0; i < TimelineCount; ++i) {
        Node* on = kTimelines[i].node.empty() ? frame_.sceneNode : node(kTimelines[i].node);
        if (on && timelines_[i]) on->runAction(timelines_[i]);
    }
    // The two dummies are plain areas: both are rubbing targets, and dummy1_ also takes the touch
    // for the wax hand. No method here makes them visible; the other nodes are shown when their
    // task comes.
    for (Node* n : {movingRose_, shower_, towel_, strip1_, stripRemove_, handIndication_, hand2_, dummy_, dummy1_})
        showNode(n, false);
    // These layers stay visible but fully transparent, as they are what the sponge, brush and wax
    // hand work on.
    for (Node* n : {foam_[0], foam_[1], foam_[2], mask_, waxLayer_[0], waxLayer_[1], waxLayer_[2]})
        if (n) n->setOpacity(0);
    // The drops are made transparent and not hidden, because startShower brings them back with
    // fadeIn, which changes opacity and not visibility.
    runOn(waterDrops_, fadeOut(0.001f));
}

// The shelf animation plays once; after the wait the girl, the curtain and the rose button start
// their loops. The moving rose button points at the first task.
void GamePlaySceneSpa::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    frame_.runIntro(
        this, {call([this] { playTimeline(RootTl, "shelfAni", false); }), wait(seconds(levelKey::intro::girlAfter)),
               call([this] {
                   playTimeline(GirlTl, "animation1", true);
                   playTimeline(CurtainTl, "leftCurtainAni", true);
                   playTimeline(RoseBtnTl, "roseAnimation", true);
               })});
}

// ---------------------------------------------------------------- touches

bool GamePlaySceneSpa::onTouchBegan(Touch& touch) {
    // While a strip moves every touch is refused, before the eyes turn.
    if (touchBusy_) {
        frame_.verdict.refuse("a strip is moving; touches wait until it is in place");
        return false;
    }
    // An empty result means the touch is not for the tasks, so it is turned down before any
    // sparkle is shown.
    const auto at = frame_.touchPreamble(touch);
    if (!at) return false;
    const Vec2 p = *at;
    frame_.sparkleAt(p);

    // Each task answers on its flag; a touch on a task whose flag is not set is what it met.
    auto hit = [this, &p](bool ready, const Node* n) { return frame_.verdict.test(ready, n, p); };
    // The methods called here set the next task's flag in a delayed call, not at once. One touch
    // therefore can't run from a task into the one that follows it in this list.
    if (hit(roseReady_, roseBtn_)) scatterPetals();
    // Bottle and sponge both count as the sponge. The || skips the second test after a hit, so
    // takeSponge runs once.
    if (hit(shampooReady_, shampoo_) || hit(shampooReady_, sponge_)) takeSponge();
    if (hit(shower1Ready_, showerBtn_)) startShower(1);
    if (hit(towel1Ready_, towelBtn_)) takeTowel(1);
    if (hit(brushReady_, brush_)) takeBrush();
    // The same button as for the first shower; which shower starts depends on the flag alone.
    if (hit(shower2Ready_, showerBtn_)) startShower(2);
    if (hit(towel2Ready_, towelBtn_)) takeTowel(2);
    if (hit(waxPotReady_, dummyVax_)) openWaxPot();
    if (hit(waxHandReady_, dummy1_)) takeWaxHand();
    // Strips count from 1 and the flag arrays from 0. All three strips share the same two nodes:
    // strip_ is the stack to take from, and strip1_ is the strip lying on the leg.
    for (int n = 1; n <= 3; ++n) {
        if (hit(stripReady_[n - 1], strip_)) layStrip(n);
        if (hit(stripPullReady_[n - 1], strip1_)) pullStrip(n);
    }
    return true;
}

// The take methods move nothing themselves; a held tool is worked from here, by the rubbing rows.
void GamePlaySceneSpa::onTouchMoved(Touch& touch) { rubbing_.moved(frame_.followTouch(touch)); }

void GamePlaySceneSpa::onTouchEnded(Touch&) {
    frame_.endTouch();
    rubbing_.released();
}


// ---------------------------------------------------------------- the head: petals, shampoo, showers, towels, brush

void GamePlaySceneSpa::scatterPetals() {
    sound_.playEffect(tunedText(levelKey::sounds::flowersAdd), false);
    setZ(shampoo_, 1);
    // Cleared at once, so a second tap during the wait below can't start the sequence again.
    roseReady_ = false;
    stillTimeline(RoseBtnTl);
    showNode(movingRose_, true);
    playTimeline(MovingRoseTl, "roseMoveAni", true);
    runAction(sequence(wait(seconds(levelKey::petals::shampooAfter)), call([this] {
                           playTimeline(ShampooTl, "shampooAni", true);
                           shampooReady_ = true;
                       })));
}

void GamePlaySceneSpa::takeSponge() {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    stillTimeline(ShampooTl);
    setZ(sponge_, 1);
    // Marks the sponge as held for its row. shampooReady_ stays set, so a sponge that was let go
    // can be taken again.
    spongeHeld_ = true;
    showAt(frame_.hintHand, tunedPoint(levelKey::points::spongeHint));
}

// The first shower rinses the foam off, the second the mask; both leave her wet.
void GamePlaySceneSpa::startShower(int n) {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    // The order grows with n. In the second shower, order 2 draws the water and the button above
    // the bowl and brush, which takeBrush has put at 1.
    setZ(shower_, n);
    setZ(showerBtn_, n);
    (n == 1 ? shower1Ready_ : shower2Ready_) = false;
    stillTimeline(ShowerBtnTl);
    showNode(showerBtn_, false);
    showNode(shower_, true);
    playTimeline(ShowerTl, "showerAni", false);
    // This sound loops, so it has to be stopped when the water goes off.
    sound_.playEffect(tunedText(levelKey::sounds::shower), true);

    std::vector<ActionRef> steps;
    if (n == 2) steps.push_back(call([this] { sound_.playEffect(tunedText(levelKey::sounds::lala), false); }));
    steps.push_back(wait(seconds(levelKey::shower::rinseAfter)));
    // The fades run on their own nodes, so runsFor starts counting together with them. The drops
    // that fade in here are what the towel then works on.
    steps.push_back(call([this, n] {
        if (n == 1)
            for (Node* foam : foam_) runOn(foam, fadeOut(seconds(levelKey::shower::foamFadesOut)));
        else
            runOn(mask_, fadeOut(seconds(levelKey::shower::maskFadesOut)));
        runOn(waterDrops_, fadeIn(seconds(levelKey::shower::dropsFadeIn)));
    }));
    steps.push_back(wait(seconds(levelKey::shower::runsFor)));
    steps.push_back(call([this] {
        showNode(shower_, false);
        // Ends the looping water sound. It stops every effect, so it must come before the
        // completion sound and the speech, or it would cut them off.
        sound_.stopAllEffect();
        showNode(showerBtn_, true);
        if (frame_.burst) frame_.burst->resetSystem();
        sound_.playEffect(tunedText(levelKey::sounds::completion), false);
        sound_.playEffect(tunedText(levelKey::sounds::waterSpeech), false);
    }));
    steps.push_back(wait(seconds(levelKey::shower::towelAfter)));
    steps.push_back(call([this, n] {
        playTimeline(TowelBtnTl, "towelBtnAni", true);
        (n == 1 ? towel1Ready_ : towel2Ready_) = true;
    }));
    // Runs on the scene and not on the shower node, so the steps go on even if that node is
    // missing.
    runAction(sequenceOf(std::move(steps)));
}

// The towel speech plays at the first taking of each towel only.
void GamePlaySceneSpa::takeTowel(int n) {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    setZ(towelBtn_, n);
    // As with the shower, the second towel is drawn above the bowl and brush, which are at order
    // 1.
    setZ(towel_, n);
    stillTimeline(TowelBtnTl);
    showNode(towelBtn_, false);
    showAt(frame_.hintHand, tunedPoint(levelKey::points::towelHint));
    showNode(towel_, true);
    (n == 1 ? towel1Held_ : towel2Held_) = true;
    // From a count of 0, taking towel 1 matches 0, plays the speech and sets 1; taking it again
    // finds 1 and stays silent. Towel 2 then matches 1, plays and sets 2.
    if (towelSpeechCount_ == n - 1) {
        towelSpeechCount_ = n;
        sound_.playEffect(tunedText(levelKey::sounds::towelSpeech), false);
    }
}

void GamePlaySceneSpa::takeBrush() {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    setZ(bowl_, 1);
    setZ(brush_, 1);
    stillTimeline(BrushTl);
    showAt(frame_.hintHand, tunedPoint(levelKey::points::brushHint));
    // Hands the brush to its row; brushReady_ stays set so that it can be taken again after a
    // release.
    brushHeld_ = true;
}

// ---------------------------------------------------------------- the leg: wax pot, wax hand, strips

void GamePlaySceneSpa::openWaxPot() {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    setZ(wax_, 2);
    // Cleared before the waits, so further taps can't open the pot twice.
    waxPotReady_ = false;
    stillTimeline(WaxTl);
    // Played once, in place of the looping "waxAni1" that invited the tap.
    playTimeline(WaxTl, "waxAni2", false);
    // The bowl has already slid away and merely carries this sequence. It is free for that,
    // because its own leaving sequence ended by setting waxPotReady_.
    runOn(bowl_, sequence(call([this] { sound_.playEffect(tunedText(levelKey::sounds::greatjob), false); }),
                          wait(seconds(levelKey::wax::handAfter)), call([this] {
                              showNode(handIndication_, true);
                              playTimeline(HandIndicationTl, "handAni", true);
                              waxHandReady_ = true;
                          })));
}

void GamePlaySceneSpa::takeWaxHand() {
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    setZ(handIndication_, 2);
    // The pointing hand is swapped for hand2_, the tool of the wax row. The row's onRelease swaps
    // them back.
    showNode(handIndication_, false);
    showNode(hand2_, true);
    stillTimeline(HandIndicationTl);
    waxHandHeld_ = true;
}

// Strip n (1 to 3) goes from the stack to its spot on the leg; touches wait until it is there.
void GamePlaySceneSpa::layStrip(int n) {
    const StripValues s = stripValues(frame_.data(), n);
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    stripReady_[n - 1] = false;
    // Blocks new touches until the strip can be pulled. Every way out of this method must clear
    // it, or the level stops answering: the early return does so below, and otherwise the last
    // call of the sequence does.
    touchBusy_ = true;
    setZ(strip1_, 2);
    // The second wax layer disappears when its strip is laid; the first and third stay until
    // pullStrip hides them.
    if (n == 2) showNode(waxLayer_[1], false);
    showNode(strip_, false);
    showNode(strip1_, true);
    // The stack slides out while hidden. pullStrip slides it back by offLeft before showing it
    // again.
    runOn(strip_, moveBy(seconds(levelKey::strips::stackLeaveTakes), tunedPoint(levelKey::points::offRight)));
    if (!s.layCheer.empty()) sound_.playEffect(std::string(s.layCheer), false);
    if (!strip1_) {
        touchBusy_ = false;  // nothing moves, so nothing may hold the touches
        return;
    }
    // Touches stay blocked for the sum of these steps: a delay of 0.5, a move of 1 and a rest of
    // 0.3 would make 1.8.
    std::vector<ActionRef> steps;
    if (s.delay > 0.f) steps.push_back(wait(s.delay));
    steps.push_back(moveTo(seconds(levelKey::strips::layTakes), s.spot));
    steps.push_back(wait(s.rest));
    // The hint is copied into the lambda because s is gone by the time this call runs.
    steps.push_back(call([this, n, hint = s.hint] {
        sound_.playEffect(tunedText(levelKey::sounds::completion), false);
        showAt(frame_.hintHand, hint);
        stripPullReady_[n - 1] = true;
        touchBusy_ = false;
    }));
    strip1_->runAction(sequenceOf(std::move(steps)));
}

// Strip n is pulled off with its wax; after the third the level is complete.
void GamePlaySceneSpa::pullStrip(int n) {
    const StripValues s = stripValues(frame_.data(), n);
    sound_.playEffect(tunedText(levelKey::sounds::click), false);
    // Cleared first, so one laid strip is pulled once.
    stripPullReady_[n - 1] = false;
    touchBusy_ = true;
    setZ(strip1_, 2);
    setZ(stripRemove_, 2);
    showNode(waxLayer_[n - 1], false);
    showNode(frame_.hintHand, false);
    showNode(strip1_, false);
    // strip1_ is swapped for stripRemove_, which must already wait at the same spot. The pull
    // before this one moved it there; for the first strip it stands where the scene file puts it.
    showNode(stripRemove_, true);
    // An own copy for the lambdas, which run after s has gone.
    const std::string cheer(s.pullCheer);

    if (n == 3) {
        // The last strip: up by 80, away to stripGone, then the burst. Nothing is reset, as no
        // further strip follows.
        if (stripRemove_)
            stripRemove_->runAction(sequence(call([this, cheer] { sound_.playEffect(cheer, false); }),
                                             moveBy(seconds(levelKey::strips::lastPullUpTakes), {0.f, 80.f}), call([this] {
                                                 sound_.playEffect(tunedText(levelKey::sounds::stripSound), false);
                                                 sound_.playEffect(tunedText(levelKey::sounds::whenStripsUse), false);
                                             }),
                                             moveTo(seconds(levelKey::strips::lastFlyOffTakes), tunedPoint(levelKey::points::stripGone)),
                                             wait(seconds(levelKey::strips::lastBurstAfter)), call([this] {
                                                 if (frame_.burst) frame_.burst->resetSystem();
                                                 sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                                 touchBusy_ = false;
                                             })));
        else
            touchBusy_ = false;
        // Called at once, while the strip is still starting to move, and also when there is no
        // strip node to move.
        frame_.completeLevel();
        return;
    }

    if (!stripRemove_) {
        touchBusy_ = false;
        return;
    }
    // Strips 1 and 2 fly off in the same way, and then the scene is put back for the next strip.
    // stripRemove_ carries the whole sequence, which keeps running after the node is hidden.
    stripRemove_->runAction(
        sequence(call([this, cheer] { sound_.playEffect(cheer, false); }), moveBy(seconds(levelKey::strips::pullUpTakes), {0.f, 80.f}),
                 call([this] { sound_.playEffect(tunedText(levelKey::sounds::stripSound), false); }),
                 moveTo(seconds(levelKey::strips::flyOffTakes), tunedPoint(levelKey::points::stripGone)),
                 wait(seconds(levelKey::strips::stackBackAfter)),
                 call([this] {
                     // The stack is still hidden here, so it comes back unseen and is shown by the
                     // reset step.
                     runOn(strip_, moveBy(seconds(levelKey::strips::stackBackTakes), tunedPoint(levelKey::points::offLeft)));
                 }),
                 wait(seconds(levelKey::strips::resetAfter)), call([this, next = s.nextRemoveSpot] {
                     showNode(strip1_, false);
                     showNode(stripRemove_, false);
                     showNode(strip_, true);
                     // Touches are open again from here, but the next strip does not answer until
                     // its ready flag is set after the last wait.
                     touchBusy_ = false;
                     // Both strip nodes travel while hidden: strip1_ back to its start for the
                     // next laying, and stripRemove_ to the spot where the next strip will be
                     // pulled.
                     runOn(strip1_, moveTo(seconds(levelKey::strips::stripHomeTakes), tunedPoint(levelKey::points::stripHome)));
                     runOn(stripRemove_, moveTo(seconds(levelKey::strips::removeSpotTakes), next));
                 }),
                 wait(seconds(levelKey::strips::nextReadyAfter)), call([this, n] {
                     playTimeline(StripTl, "stripAni", true);
                     // Index n is the next strip, since flags count from 0: after strip 1 this
                     // sets stripReady_[1], which is strip 2. n is at most 2 here, because the
                     // third strip returned earlier.
                     stripReady_[n] = true;
                 })));
}
