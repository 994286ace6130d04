#include "levels/GamePlaySceneMakeUp.h"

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
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlaySceneMakeUp.json"};
namespace intro {
constexpr NumberKey buttonsAfter{"intro.buttonsAfter", 0.f};
constexpr NumberKey girlInTakes{"intro.girlInTakes", 0.f};
}  // namespace intro
namespace points {
constexpr PointKey girlPlace{"points.girlPlace", {}};
}  // namespace points
namespace sounds {
constexpr TextKey makeUpClick{"sounds.makeUpClick", ""};
constexpr TextKey faceClick{"sounds.faceClick", ""};  // a tap on her face opens the eyelashes
constexpr TextsKey eyeShadowVoices{"sounds.eyeShadowVoices"};
constexpr TextsKey blushVoices{"sounds.blushVoices"};  // when it lands
constexpr TextsKey lashesVoices{"sounds.lashesVoices"};
constexpr TextsKey lipsVoices{"sounds.lipsVoices"};
}  // namespace sounds
}  // namespace levelKey


// Four slots, three pages; eye shadow has no selector and goes on at once. Within a slot the
// families are tried as eye shadow, eyelashes, blush, lipstick.
const DressingGrid kGrid{
    {{891, 490}, {891, 385}, {891, 280}, {891, 175}},
    3,
    {{{"makeUp/smallEyeShadow/", "makeUp/eyeShadow/", "", {}},
      {"makeUp/smallBlushOn/", "makeUp/blushOn/", "selecBlushOn", {479, 319}},
      {"makeUp/smallEyeLashes/", "makeUp/eyeLashes/", "selecEyeLashes", {482, 387}},
      {"makeUp/smallLipstick/", "makeUp/lipStick/", "selecLipSticks", {477, 294}}}},
    {GamePlaySceneMakeUp::EyeShadow, GamePlaySceneMakeUp::EyeLashes, GamePlaySceneMakeUp::Blush,
     GamePlaySceneMakeUp::Lipstick},
};

// Per family: the face node it changes and her words when it lands.
struct FamilyValues {
    std::string_view faceNode;
    std::optional<TextsKey> applyVoices;  // none for eye shadow
};
const FamilyValues kFamilies[4] = {
    {"shadow", std::nullopt},
    {"blushOn", levelKey::sounds::blushVoices},
    {"lashes", levelKey::sounds::lashesVoices},
    {"lips", levelKey::sounds::lipsVoices},
};

}  // namespace

// ---------------------------------------------------------------- creation

GamePlaySceneMakeUp::GamePlaySceneMakeUp() : DressingLevel(kGrid) {}

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on) rather than leaving the player on a black screen.
bool GamePlaySceneMakeUp::setUpLevel() {
    Node* root = frame_.loadScene("makeUp.csb");
    girl_ = findChild(root, "girl");
    girlTimeline_ = SceneReader::createTimeline("makeUpGirl.csb");
    dummy_ = findChild(root, "dummy");
    frame_.addLens(girl_);
    Node* face = girl_ ? findAlong(girl_, {"centreBone", "faceBone"}) : nullptr;
    lookUpFamilies(root, [this, face](int f) { faceNodes_[f] = findChild(face, kFamilies[f].faceNode); });
    lookUpDressing(root, "girlBtns_0.csb");
    return true;
}

// ---------------------------------------------------------------- show

void GamePlaySceneMakeUp::showGirl() {
    if (girl_ && girlTimeline_) girl_->runAction(girlTimeline_);
}

// The eye shadow and the blush wait hidden until chosen.
void GamePlaySceneMakeUp::showLevel() {
    for (int f : {EyeShadow, Blush})
        if (faceNodes_[f]) faceNodes_[f]->setVisible(false);
}

void GamePlaySceneMakeUp::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    frame_.runIntro(girl_, {moveTo(seconds(levelKey::intro::girlInTakes), tunedPoint(levelKey::points::girlPlace)),
                            wait(seconds(levelKey::intro::buttonsAfter)), call([this] {
                                if (girlTimeline_) girlTimeline_->play("animation1", true);
                                if (btnsTimeline_) btnsTimeline_->play("girlsBtnAnimation", true);
                            })});
}

// ---------------------------------------------------------------- touches

bool GamePlaySceneMakeUp::onTouchBegan(Touch& touch) {
    const auto at = frame_.touchPreamble(touch);
    if (!at) return false;
    const Vec2 p = *at;

    if (frame_.verdict.test(true, dummy_, p)) {
        grid_.category = EyeLashes;
        sound_.playEffect(tunedText(levelKey::sounds::faceClick), false);
        gridFun();
    }
    tapCategory(p);
    if (grid_.pageAt(p, sound_)) {
        frame_.verdict.answered();
        return false;
    }
    if (auto choice = grid_.itemAt(p)) {
        frame_.verdict.answered();
        chooseItem(choice->family, choice->number);
    }

    frame_.sparkleAt(p);
    return true;
}


// ---------------------------------------------------------------- the grid and the choices

void GamePlaySceneMakeUp::gridFun() { grid_.open(); }

void GamePlaySceneMakeUp::chooseItem(int family, int n) {
    if (family < 0 || family > 3) return;
    const std::string picture = appliedPicture(family, n);
    auto putOnFace = [this, family, picture] {
        if (auto* node = dynamic_cast<Sprite*>(faceNodes_[family])) {
            node->setVisible(true);
            node->setTexture(picture);
        }
        if (btnsTimeline_) btnsTimeline_->play("girlsBtnAnimation", true);
    };

    if (family == EyeShadow) {
        frame_.armCamera();
        for (const std::string& voice : tuned(levelKey::sounds::eyeShadowVoices)) sound_.playEffect(voice, false);
        putOnFace();
        if (frame_.burst) frame_.burst->resetSystem();
        gridFunOut();
        return;
    }

    gridFunOut();
    sound_.playEffect(tunedText(levelKey::sounds::makeUpClick), false);
    applying_ = true;
    frame_.armCamera();
    if (btnsTimeline_) btnsTimeline_->gotoFrameAndPause(20);
    flights_[family].fly(picture, [this, family, putOnFace] {
        applying_ = false;
        if (frame_.burst) frame_.burst->resetSystem();
        if (const auto& voices = kFamilies[family].applyVoices)
            for (const std::string& voice : tuned(*voices)) sound_.playEffect(voice, false);
        putOnFace();
    });
}
