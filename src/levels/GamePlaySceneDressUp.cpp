/*
 * Runs a dressing level in two parts, joined by a tick. In the first, a touch picks a category and
 * an item from the grid; chooseItem puts the item on the girl, at once or after a flight, and
 * dressReaction then makes the tick live. In the second, goToGym fades the gym in over the
 * dressing, and exercise can be repeated from a button there. The flags tickLive_ and
 * exerciseLive_ decide which taps act: an action lowers its flag at the start, and a delayed call
 * raises it again.
 */
#include "levels/GamePlaySceneDressUp.h"

#include <initializer_list>
#include <string_view>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"

using namespace engine;
using namespace engine::act;

namespace {

// The keys of the level's data file (levels/LevelData.h).
namespace levelKey {
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlaySceneDressUp.json"};
namespace dressReaction {
// Counted from the start of "animation2", after any lead; when it is over, the tick goes live.
constexpr NumberKey girlReactsFor{"dressReaction.girlReactsFor", 0.f};
}  // namespace dressReaction
namespace exercise {
// The exercise button takes no taps for this long after each press.
constexpr NumberKey lasts{"exercise.lasts", 0.f};
}  // namespace exercise
namespace gym {
constexpr NumberKey fadesIn{"gym.fadesIn", 0.f};
constexpr NumberKey popupAfter{"gym.popupAfter", 0.f};
constexpr NumberKey popupStays{"gym.popupStays", 0.f};
}  // namespace gym
namespace intro {
constexpr NumberKey buttonsAfter{"intro.buttonsAfter", 0.f};
constexpr NumberKey girlInTakes{"intro.girlInTakes", 0.f};
constexpr NumberKey girlWavesAfter{"intro.girlWavesAfter", 0.f};
}  // namespace intro
namespace points {
constexpr PointKey girlPlace{"points.girlPlace", {}};
}  // namespace points
namespace sounds {
constexpr TextKey careful{"sounds.careful", ""};
constexpr TextKey popup{"sounds.popup", ""};
constexpr TextKey popupCome{"sounds.popupCome", ""};
constexpr TextKey whileDoingExercise1{"sounds.whileDoingExercise1", ""};
constexpr TextKey gymClick{"sounds.gymClick", ""};  // the tick to the gym
constexpr TextKey dressClick{"sounds.dressClick", ""};  // a choice
constexpr TextKey onDress{"sounds.onDress", ""};  // an item lands on her
constexpr TextKey hairBandVoice{"sounds.hairBandVoice", ""};
constexpr TextKey topVoice{"sounds.topVoice", ""};
constexpr TextKey bottomVoice{"sounds.bottomVoice", ""};
constexpr TextKey shoesVoice{"sounds.shoesVoice", ""};
}  // namespace sounds
}  // namespace levelKey


// Three slots, two pages; hair bands have no selector and go on at once. Tops travel on
// "selecLowerDress" and bottoms on "selecUpperDress"; the scene file matches.
const DressingGrid kGrid{
    {{740, 432}, {740, 293}, {740, 153}},
    2,
    {{{"dressUp/smallHairBands/", "dressUp/hairBands/", "", {}},
      {"dressUp/smallUpperDress/", "dressUp/upperDress/", "selecLowerDress", {441, 371}},
      {"dressUp/smallLowerDress/", "dressUp/lowerDress/", "selecUpperDress", {441, 181}},
      {"dressUp/smallShoes/", "dressUp/shoes/", "selecShoes", {446, 34}}}},
    {GamePlaySceneDressUp::HairBand, GamePlaySceneDressUp::Top, GamePlaySceneDressUp::Bottom,
     GamePlaySceneDressUp::Shoes},
};

// Per family: the girl's node it changes, along her bones, and her words when it lands.
struct FamilyValues {
    // The names have to match the scene file's spelling exactly, odd ones included, or the node
    // isn't found.
    std::initializer_list<std::string_view> bones;  // from the girl down to the dress node
    std::optional<TextKey> applyVoice;  // none for hair bands
};
// Indexed by family number, so the rows must keep the order hair band, top, bottom, shoes, as in
// kGrid. The hair band row has no voice because chooseItem plays that one itself.
const FamilyValues kFamilies[4] = {
    {{"centreBone", "faceBone", "hairBone", "hairBand"}, std::nullopt},
    {{"centreBone", "dressBone", "shirt"}, levelKey::sounds::topVoice},
    {{"centreBone", "dressBone", "pent"}, levelKey::sounds::bottomVoice},
    {{"leftThaiBone", "leftLegBone", "leftFootBone", "shoes"}, levelKey::sounds::shoesVoice},
};

}  // namespace

// ---------------------------------------------------------------- creation

GamePlaySceneDressUp::GamePlaySceneDressUp() : DressingLevel(kGrid) {}

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on) rather than leaving the player on a black screen.
bool GamePlaySceneDressUp::setUpLevel() {
    Node* root = frame_.loadScene("dressUp1.csb");
    // The dressed girl comes before the gym's girl in the file, so a search finds her first.
    girl_ = findChild(root, "girl");
    // Two timelines of one file on the same girl: A plays her loop in the intro, and B plays the
    // reaction to an item and the loop after it.
    girlTimelineA_ = SceneReader::createTimeline("dressUpGirl.csb");
    girlTimelineB_ = SceneReader::createTimeline("dressUpGirl.csb");
    frame_.addLens(girl_);
    gymBg_ = findChild(root, "gymBg");
    gymGirl_ = findAlong(gymBg_, {"bg", "girl"});
    // The assignment inside the condition is meant: the rest position is stored only if a lens was
    // made for the gym's girl.
    if ((gymLens_ = frame_.addLens(gymGirl_))) gymLensRest_ = gymLens_->position();
    gymTimeline_ = SceneReader::createTimeline("GymGirl.csb");
    dummy_ = findChild(root, "dummy");
    popUp_ = findChild(root, "popUp");
    popTimeline_ = SceneReader::createTimeline("popUp_0.csb");
    popText_ = findAlong(popUp_, {"popBg", "text"});
    // The search goes down from girl_, not from the root, so a dress node of the gym's girl can't
    // be picked by mistake.
    lookUpFamilies(root, [this](int f) { dressNodes_[f] = findAlong(girl_, kFamilies[f].bones); });
    lookUpDressing(root, "girlBtns.csb");
    clock_ = findAlong(gymBg_, {"bg", "clock"});
    clockTimeline_ = SceneReader::createTimeline("clock.csb");
    exerciseBtn_ = findAlong(gymBg_, {"bg", "exerciseBtn"});
    exerciseTimeline_ = SceneReader::createTimeline("exerciseBtn.csb");
    tickBtn_ = findChild(root, "tickBtn");
    return true;
}

// ---------------------------------------------------------------- show

void GamePlaySceneDressUp::showGirl() {
    // Both timelines are attached once, here; from then on play and gotoFrameAndPause decide which
    // of them moves her.
    if (girl_) {
        girl_->runAction(girlTimelineA_);
        girl_->runAction(girlTimelineB_);
    }
    if (clock_) clock_->runAction(clockTimeline_);
    if (exerciseBtn_) exerciseBtn_->runAction(exerciseTimeline_);
    if (popUp_) popUp_->runAction(popTimeline_);
}

// The gym waits hidden until the tick.
void GamePlaySceneDressUp::showLevel() {
    // A fade of almost no length, which leaves the gym transparent rather than invisible, so that
    // fadeIn in goToGym can bring it back.
    if (gymBg_) gymBg_->runAction(fadeOut(0.001f));
    // She is hidden by visibility instead, because she appears later than the gym: after
    // popupAfter, together with the popup.
    if (gymGirl_) gymGirl_->setVisible(false);
    if (gymBg_) gymBg_->runAction(gymTimeline_);
}

void GamePlaySceneDressUp::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    // The steps run one after another: the girl arrives, starts her loop, and the category buttons
    // begin to move after that.
    frame_.runIntro(girl_,
                    {moveTo(seconds(levelKey::intro::girlInTakes), tunedPoint(levelKey::points::girlPlace)),
                     wait(seconds(levelKey::intro::girlWavesAfter)),
                     call([this] { girlTimelineA_->play("animation1", true); }), wait(seconds(levelKey::intro::buttonsAfter)),
                     call([this] { btnsTimeline_->play("girlsBtnAnimation", true); })});
}

// ---------------------------------------------------------------- touches

bool GamePlaySceneDressUp::onTouchBegan(Touch& touch) {
    const auto at = frame_.touchPreamble(touch);
    if (!at) return false;
    const Vec2 p = *at;

    // The tests below don't exclude each other, so one touch passes through them in turn. goToGym
    // closes the categories before tapCategory sees the same point.
    if (frame_.verdict.test(tickLive_, tickBtn_, p, TouchVerdict::Waits::Button)) goToGym();
    // The tap is tested against dummy_, while exerciseBtn_ is the node that shows the button's
    // animation.
    if (frame_.verdict.test(exerciseLive_, dummy_, p)) exercise();
    tapCategory(p);
    // A page change uses up the touch: it ends here with no sparkle, and no item is looked for at
    // that point.
    if (grid_.pageAt(p, sound_)) {
        frame_.verdict.answered();
        return false;
    }
    // An item tap goes on to the sparkle and returns true, unlike a page change.
    if (auto choice = grid_.itemAt(p)) {
        frame_.verdict.answered();
        chooseItem(choice->family, choice->number);
    }

    frame_.sparkleAt(p);
    return true;
}


// ---------------------------------------------------------------- the grid and the choices

void GamePlaySceneDressUp::gridFun() {
    // Any tick earned before is withdrawn while the player is choosing. The reaction to the next
    // item brings back both its pulse and its flag.
    grid_.open();
    // The tick waits for the next applied item.
    if (tickBtn_) tickBtn_->stopAllActions();
    tickLive_ = false;
}

void GamePlaySceneDressUp::chooseItem(int family, int n) {
    // The family is used as an index into tables of four, so anything outside 0 to 3 is dropped
    // before it is used.
    if (family < 0 || family > 3) return;
    const std::string picture = appliedPicture(family, n);
    frame_.armCamera();
    if (tickBtn_) tickBtn_->stopAllActions();
    tickLive_ = false;

    // A hair band has no flight, so its sounds, picture, burst and reaction all come at once, and
    // the function returns before the flight code.
    if (family == HairBand) {
        for (const TextKey& voice : {levelKey::sounds::hairBandVoice, levelKey::sounds::dressClick, levelKey::sounds::onDress})
            sound_.playEffect(tunedText(voice), false);
        // The cast gives null for a missing node as well as for one that isn't a sprite; the
        // picture is then skipped and the rest still happens.
        if (auto* band = dynamic_cast<Sprite*>(dressNodes_[HairBand])) {
            band->setVisible(true);
            band->setTexture(picture);
        }
        btnsTimeline_->play("girlsBtnAnimation", true);
        if (frame_.burst) frame_.burst->resetSystem();
        // Runs on the scene with no lead, so the girl reacts as the band appears.
        runAction(dressReaction(0.f));
        gridFunOut();
        return;
    }

    gridFunOut();
    sound_.playEffect(tunedText(levelKey::sounds::dressClick), false);
    // Stays set while the item is in the air; the landing callback below clears it.
    applying_ = true;
    // Holds the category buttons still during the flight; the landing starts their loop again.
    btnsTimeline_->gotoFrameAndPause(90);
    // The callback runs later, so family and picture are captured by value. The dress changes
    // there, not at the tap, so the new picture shows when the item lands.
    flights_[family].fly(picture, [this, family, picture] {
        applying_ = false;
        if (frame_.burst) frame_.burst->resetSystem();
        sound_.playEffect(tunedText(levelKey::sounds::onDress), false);
        if (const auto& voice = kFamilies[family].applyVoice) sound_.playEffect(tunedText(*voice), false);
        if (auto* node = dynamic_cast<Sprite*>(dressNodes_[family])) {
            node->setTexture(picture);
            // The bottoms keep the visibility they have (the girl's own shorts show from the start).
            if (family != Bottom) node->setVisible(true);
        }
        btnsTimeline_->play("girlsBtnAnimation", true);
    });
    // Runs beside the flight and doesn't wait for the landing. If girlReactsFor were 2, the tick
    // would go live 0.5 + 2 = 2.5 seconds after the tap, against 2 seconds for a hair band.
    if (girl_) girl_->runAction(dressReaction(0.5f));
}

ActionRef GamePlaySceneDressUp::dressReaction(float lead) {
    // Timeline A is parked first so that B alone moves her; both playing would work on the same
    // bones. Afterwards B carries on with "animation1" in a loop and A stays parked.
    return sequence(wait(lead), call([this] {
                        girlTimelineA_->gotoFrameAndPause(20);
                        girlTimelineB_->play("animation2", false);
                    }),
                    wait(seconds(levelKey::dressReaction::girlReactsFor)), call([this] {
                        girlTimelineB_->play("animation1", true);
                        if (tickBtn_) {
                            // Two quick choices end two reactions: one pulse, never two at once.
                            tickBtn_->stopAllActions();
                            scaleUpDown(tickBtn_, 0.5f, 0.8f, 0.7f);
                        }
                        // Raised together with the pulse, so the tick takes taps from the moment
                        // it asks for them.
                        tickLive_ = true;
                    }));
}

// ---------------------------------------------------------------- the gym

void GamePlaySceneDressUp::goToGym() {
    // Everything that belongs to the dressing part is closed before the gym fades in: the tick,
    // the camera and the category buttons.
    tickLive_ = false;
    frame_.cameraLive = false;
    if (frame_.cameraBtn) {
        frame_.cameraBtn->setVisible(false);
        frame_.cameraBtn->setScale(1.f, 1.f);
    }
    categoryBtnLive_.fill(false);
    sound_.playEffect(tunedText(levelKey::sounds::gymClick), false);
    // A grid opened while the girl was still reacting would stay over the gym, its items live.
    if (grid_.panel() && grid_.panel()->isVisible()) gridFunOut();
    if (gymBg_) gymBg_->runAction(fadeIn(seconds(levelKey::gym::fadesIn)));
    if (!gymGirl_) return;
    // The chain runs on the girl although she is still hidden; its first call shows her. The
    // exercise button goes live only after popupStays, so the popup has its time first.
    gymGirl_->runAction(sequence(wait(seconds(levelKey::gym::popupAfter)), call([this] {
                                     gymGirl_->setVisible(true);
                                     clockTimeline_->play("clockAni", true);
                                     if (auto* text = dynamic_cast<Sprite*>(popText_))
                                         text->setTexture("exercise/gym.png");
                                     sound_.playEffect(tunedText(levelKey::sounds::popup), false);
                                     sound_.playEffect(tunedText(levelKey::sounds::popupCome), false);
                                     popTimeline_->play("popAni", false);
                                 }),
                                 wait(seconds(levelKey::gym::popupStays)), call([this] {
                                     exerciseTimeline_->play("eBtnAni", true);
                                     exerciseLive_ = true;
                                 })));
}

// Can be repeated: the flag goes down here and up again after "lasts", so a second tap during the
// exercise does nothing.
void GamePlaySceneDressUp::exercise() {
    exerciseLive_ = false;
    frame_.cameraLive = false;
    sound_.playEffect(tunedText(levelKey::sounds::whileDoingExercise1), false);
    sound_.playEffect(tunedText(levelKey::sounds::careful), false);
    // Stops the button's loop while it can't be used; the delayed call starts it again as the flag
    // goes up.
    exerciseTimeline_->gotoFrameAndPause(20);
    gymTimeline_->play("animation1", true);
    if (!exerciseBtn_) return;
    exerciseBtn_->runAction(sequence(wait(seconds(levelKey::exercise::lasts)), call([this] {
                                         if (frame_.burst) frame_.burst->resetSystem();
                                         // Ends the looping "animation1" and leaves the gym's girl
                                         // in a still pose until the next press.
                                         gymTimeline_->gotoFrameAndPause(20);
                                         exerciseTimeline_->play("eBtnAni", true);
                                         exerciseLive_ = true;
                                     })));
}
