#include "levels/GamePlaySceneShopping.h"

#include <optional>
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
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlaySceneShopping.json"};
namespace intro {
constexpr NumberKey popupAfter{"intro.popupAfter", 0.f};
constexpr NumberKey streetSlidesFor{"intro.streetSlidesFor", 0.f};
}  // namespace intro
namespace points {
constexpr PointKey girlShop2{"points.girlShop2", {}};
constexpr PointKey secondPopupAt{"points.secondPopupAt", {}};
constexpr PointKey thinkShop1{"points.thinkShop1", {}};
constexpr PointKey thinkShop2{"points.thinkShop2", {}};
constexpr PointKey thinkShop3{"points.thinkShop3", {}};
constexpr PointKey trolleyFrontShop2{"points.trolleyFrontShop2", {}};
constexpr PointKey trolleyShop2{"points.trolleyShop2", {}};
}  // namespace points
namespace sounds {
constexpr TextKey popup{"sounds.popup", ""};
constexpr TextKey shoppingScenePopup{"sounds.shoppingScenePopup", ""};
constexpr TextKey click{"sounds.click", ""};
constexpr TextKey completion{"sounds.completion", ""};
constexpr TextKey popupCome{"sounds.popupCome", ""};
constexpr TextKey intoTrolley{"sounds.intoTrolley", ""};
constexpr TextsKey speeches{"sounds.speeches"};  // an accessory's speech n (1 to 4)
}  // namespace sounds
namespace things {
constexpr NumberKey backToShopAfter{"things.backToShopAfter", 0.f};
constexpr NumberKey cheerAfter{"things.cheerAfter", 0.f};
constexpr NumberKey firstAccessoryAfter{"things.firstAccessoryAfter", 0.f};
constexpr NumberKey girlIdleAfter{"things.girlIdleAfter", 0.f};
constexpr NumberKey pleasedAfter{"things.pleasedAfter", 0.f};
constexpr NumberKey popupAfter{"things.popupAfter", 0.f};
constexpr NumberKey popupStays{"things.popupStays", 0.f};
constexpr NumberKey streetToShoesFor{"things.streetToShoesFor", 0.f};
constexpr NumberKey thinkAfter{"things.thinkAfter", 0.f};
}  // namespace things
namespace trolley {
constexpr NumberKey girlIdleAfter{"trolley.girlIdleAfter", 0.f};
constexpr NumberKey nextAccessoryAfter{"trolley.nextAccessoryAfter", 0.f};
constexpr NumberKey sinkTakes{"trolley.sinkTakes", 0.f};
constexpr NumberKey spinTakes{"trolley.spinTakes", 0.f};
constexpr NumberKey streetSlidesFor{"trolley.streetSlidesFor", 0.f};
constexpr NumberKey toSpinTakes{"trolley.toSpinTakes", 0.f};
}  // namespace trolley
namespace poses {
constexpr IntegerKey friendCheer{"poses.friendCheer", 0};  // the friend's still poses
constexpr IntegerKey friendPleased{"poses.friendPleased", 0};
constexpr IntegerKey friendDelighted{"poses.friendDelighted", 0};
}  // namespace poses
namespace shops {
constexpr PointKey shop1Hint{"shops.shop1.hint", {}};  // where the hint hand shows while an accessory is held (layer space)
constexpr PointKey shop1Spin{"shops.shop1.spin", {}};  // where the drop spins, in the street's space
constexpr PointKey shop2Hint{"shops.shop2.hint", {}};
constexpr PointKey shop2Spin{"shops.shop2.spin", {}};
constexpr PointKey shop3Hint{"shops.shop3.hint", {}};
constexpr PointKey shop3Spin{"shops.shop3.spin", {}};
}  // namespace shops
}  // namespace levelKey

// ---------------------------------------------------------------- the first task: four things

struct ThingRow {
    std::string_view name;
    std::string_view animation;  // on the street's timeline
    std::string_view nextBall;   // the friend's next wish; empty after the last
};

constexpr ThingRow kThingTable[GamePlaySceneShopping::kThings] = {
    {"jewlry1", "item1Ani", "Shopping/item2.png"},
    {"purse1", "item2Ani", "Shopping/item3.png"},
    {"box1", "item3Ani", "Shopping/item4.png"},
    {"shoes1", "item4Ani", ""},
};

// ---------------------------------------------------------------- the second task: twelve accessories

// The three shops: where the hint hand shows while an accessory is held (layer space), and
// where the drop spins in the street's space.
struct ShopRow {
    PointKey hint;
    PointKey spin;
};
namespace shops = levelKey::shops;
constexpr ShopRow kShops[3] = {
    {shops::shop1Hint, shops::shop1Spin}, {shops::shop2Hint, shops::shop2Spin}, {shops::shop3Hint, shops::shop3Spin}};

struct AccessoryRow {
    std::string_view name;
    int shop;                    // 1 to 3
    std::optional<Vec2> home;    // none: where the scene file puts it
    int heldZ;                   // drawing order while held
    Vec2 final;                  // where the drop ends, in the trolley (street space)
    int speech;                  // 1 to 4
    std::string_view thought;    // the girl's next wish; empty after the last
    Vec2 sparkle;                // at the next accessory (street space)
};

// The bottle is held below the trolley front (order 3), every other accessory above it.
const AccessoryRow kAccessoryTable[GamePlaySceneShopping::kAccessories] = {
    {"ring", 1, Vec2{307, 451}, 4, {765, 186}, 1, "Shopping/3/2.png", {189, 389}},
    {"crown", 1, Vec2{189, 362}, 4, {765, 186}, 2, "Shopping/3/3.png", {265, 301}},
    {"jewlry", 1, Vec2{259, 265}, 4, {765, 186}, 3, "Shopping/3/4.png", {112, 593}},
    {"purse", 1, Vec2{114, 563}, 4, {765, 186}, 4, "Shopping/2/1.png", {790, 573}},
    {"ring2", 2, Vec2{796, 533}, 4, {563, 191}, 1, "Shopping/2/2.png", {785, 391}},
    {"box", 2, Vec2{788, 365}, 4, {563, 191}, 2, "Shopping/2/3.png", {828, 284}},
    {"watch", 2, std::nullopt, 4, {563, 191}, 3, "Shopping/2/4.png", {868, 481}},
    {"botle", 2, Vec2{866, 454}, 2, {563, 191}, 4, "Shopping/1/1.png", {1187, 491}},
    {"shoes", 3, Vec2{1181, 468}, 4, {922, 222}, 1, "Shopping/1/2.png", {1347, 386}},
    {"gift", 3, Vec2{1341, 365}, 4, {922, 208}, 2, "Shopping/1/3.png", {1179, 555}},
    {"glasses", 3, Vec2{1177, 546}, 4, {919, 208}, 3, "Shopping/1/4.png", {1276, 286}},
    {"bag", 3, Vec2{1279, 254}, 4, {922, 208}, 4, "", {}},
};

constexpr int kPurse = 3;   // the end of shop 1
constexpr int kBottle = 7;  // the end of shop 2
constexpr int kBag = 11;    // the last

// Shop 2: the girl and the trolley move over; the thought bubble follows her.

void placeAt(Node* node, Vec2 p) {
    if (node) node->setPosition(p);
}

Node* findText(Node* popup, std::string_view path, std::string_view fullName) {
    if (!popup) return nullptr;
    Node* text = popup->findPath(path);
    if (!text) reportMissing("child", fullName);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- creation

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on).
bool GamePlaySceneShopping::setUpLevel() {
    itemReady_.fill(false);
    Node* root = frame_.loadScene("shoppingTime.csb");
    sceneTl_ = SceneReader::createTimeline("shoppingTime.csb");
    bg_ = findChild(root, "bg");
    girl2_ = findChild(bg_, "girl2");
    ball_ = girl2_ ? girl2_->findPath("ballBone/ball") : nullptr;
    if (girl2_ && !ball_) reportMissing("child", "girl2/ballBone/ball");
    mainGirl_ = findChild(bg_, "mainGirl");
    for (int n = 0; n < kThings; ++n) things_[n] = findChild(bg_, kThingTable[n].name);
    spark_ = dynamic_cast<ParticleSystem*>(findChild(bg_, "spark"));
    traliPart_ = findChild(bg_, "traliPart");
    trali_ = findChild(bg_, "trali");
    for (const auto& row : kAccessoryTable) {
        Node* item = findChild(bg_, row.name);
        Node* target = row.shop == 3 ? trali_ : traliPart_;
        if (row.home)
            drag_.add(item, target, *row.home);
        else
            drag_.add(item, target);
    }
    popUp1_ = findChild(root, "popUp1");
    popUp1Text_ = findText(popUp1_, "popBg/text", "popUp1/popBg/text");
    popUp_ = findChild(root, "popUp");
    popUpText_ = findText(popUp_, "popBg/text", "popUp/popBg/text");
    popUpThink_ = findChild(root, "popUpThink");
    thinkItem_ = findText(popUpThink_, "popBg/item", "popUpThink/popBg/item");

    // The girl's eyes first, then the friend's.
    frame_.addLens(mainGirl_);
    friendLens_ = frame_.addLens(girl2_);
    if (friendLens_) friendLensRest_ = friendLens_->position();

    friendTl_ = SceneReader::createTimeline("girl2Shopping.csb");
    girlTl_ = SceneReader::createTimeline("mainGirlShopping.csb");
    popUp1Tl_ = SceneReader::createTimeline("popUp_2.csb");
    popUpTl_ = SceneReader::createTimeline("popUp_0.csb");
    thinkTl_ = SceneReader::createTimeline("popUpThink.csb");
    return true;
}

// ---------------------------------------------------------------- show

void GamePlaySceneShopping::showLevel() {
    const std::pair<Node*, Ref<Timeline>> runs[] = {
        {frame_.sceneNode, sceneTl_}, {girl2_, friendTl_}, {mainGirl_, girlTl_},
        {popUp1_, popUp1Tl_},         {popUp_, popUpTl_},  {popUpThink_, thinkTl_},
    };
    for (const auto& [node, timeline] : runs)
        if (node) node->runAction(timeline);
    showNode(traliPart_, false);
    if (spark_) {
        spark_->setAutoStart(false);
        spark_->stopSystem();
    }
    setZ(drag_.item(0), 2);
    setZ(traliPart_, 3);
}

// The intro: the street slides to the counter and the friend asks for the first thing.
void GamePlaySceneShopping::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    frame_.runIntro(this, {call([this] { sceneTl_->play("bgStart", false); }), wait(seconds(levelKey::intro::streetSlidesFor)),
                           wait(seconds(levelKey::intro::popupAfter)), call([this] {
                               setPicture(popUp1Text_, "Shopping/pop1.png");
                               friendTl_->play("animation4", true);
                               say(tunedText(levelKey::sounds::popupCome));
                               say(tunedText(levelKey::sounds::shoppingScenePopup));
                               popUp1Tl_->play("popAni", false);
                               itemReady_[0] = true;
                           })});
}

// ---------------------------------------------------------------- touches

Rect GamePlaySceneShopping::boxOf(Node* child) { return bg_ && child ? getChildRect(bg_, child) : Rect{}; }

bool GamePlaySceneShopping::onTouchBegan(Touch& touch) {
    const auto at = frame_.touchPreamble(touch);
    if (!at) return false;
    const Vec2 p = *at;
    frame_.sparkleAt(p);

    TouchVerdict& verdict = frame_.verdict;
    for (int n = 0; n < kThings; ++n)
        if (things_[n] && verdict.test(itemReady_[n], boxOf(things_[n]), things_[n]->name(), p)) tapThing(n);

    for (int i = 0; i < kAccessories; ++i) {
        Node* item = drag_.item(i);
        if (!item) continue;
        const Rect box = boxOf(item);
        if (!verdict.test(drag_.isLive(i), box, item->name(), p)) continue;
        // The drag mechanism tests the box in the item's parent space: hand it the point moved
        // by the same offset that carried the box into the layer's space.
        const Vec2 inStreet = p - (box.origin - item->boundingBox().origin);
        for (int picked : drag_.pickUp(inStreet)) takeAccessory(picked);
    }
    return true;
}

void GamePlaySceneShopping::onTouchMoved(Touch& touch) {
    const Vec2 p = frame_.followTouch(touch);
    const std::vector<int> held = drag_.dragging();  // one at most: only one is ever ready
    if (held.empty()) return;
    if (frame_.sparkleTrail) frame_.sparkleTrail->stopSystem();
    // The item and its target are both children of the street, so boxes that meet in its space
    // meet in the layer's too.
    for (int landed : drag_.follow(heldAt(kAccessoryTable[held.front()].shop, p))) dropAccessory(landed);
}

void GamePlaySceneShopping::onTouchEnded(Touch&) {
    frame_.endTouch();
    for (int i : drag_.release(&frame_.verdict)) sendHome(i);
}


Vec2 GamePlaySceneShopping::heldAt(int shop, Vec2 p) const {
    if (shop < 3 || !bg_) return p;
    return bg_->convertToNodeSpace(convertToWorldSpace(p));
}

// ---------------------------------------------------------------- the first task

void GamePlaySceneShopping::tapThing(int n) {
    say(tunedText(levelKey::sounds::click));
    friendPausedAt(tuned(levelKey::poses::friendDelighted));
    showNode(ball_, false);
    itemReady_[n] = false;
    sceneTl_->play(kThingTable[n].animation, false);
    friendTl_->play("animation3", false);

    auto praised = [this] {
        return std::vector<ActionRef>{wait(seconds(levelKey::things::cheerAfter)), call([this] {
                                          restartBurst();
                                          say(tunedText(levelKey::sounds::completion));
                                      }),
                                      wait(seconds(levelKey::things::pleasedAfter)),
                                      call([this] { friendPausedAt(tuned(levelKey::poses::friendPleased)); })};
    };
    std::vector<ActionRef> steps = praised();
    auto nextWish = [this, n] {
        setPicture(ball_, kThingTable[n].nextBall);
    };
    auto askNext = [this, n] {
        friendTl_->play("animation4", true);
        itemReady_[n + 1] = true;
    };
    if (n < 2) {
        steps.push_back(call([=] {
            nextWish();
            askNext();
        }));
    } else if (n == 2) {
        // The shoes stand further along the counter: the street slides to them.
        steps.push_back(call([=, this] {
            nextWish();
            sceneTl_->play("bgAni2", false);
        }));
        steps.push_back(wait(seconds(levelKey::things::streetToShoesFor)));
        steps.push_back(call(askNext));
    } else {
        // The end of the first task: back to the first shop, where the trolley waits.
        steps.push_back(wait(seconds(levelKey::things::backToShopAfter)));
        steps.push_back(call([this] { sceneTl_->play("bgAni3", false); }));
        steps.push_back(wait(seconds(levelKey::things::popupAfter)));
        steps.push_back(call([this] {
            setPicture(popUpText_, "Shopping/pop2.png");
            showNode(traliPart_, true);
            placeAt(popUp_, tunedPoint(levelKey::points::secondPopupAt));
            popUpTl_->play("popAni", false);
            say(tunedText(levelKey::sounds::popup));
            say(tunedText(levelKey::sounds::popupCome));
        }));
        steps.push_back(wait(seconds(levelKey::things::popupStays)));
        steps.push_back(call([this] { girlTl_->play("animation3", false); }));
        steps.push_back(wait(seconds(levelKey::things::thinkAfter)));
        steps.push_back(call([this] { thinkTl_->play("popAni1", false); }));
        steps.push_back(wait(seconds(levelKey::things::firstAccessoryAfter)));
        steps.push_back(call([this] {
            placeAt(popUpThink_, tunedPoint(levelKey::points::thinkShop1));
            thinkTl_->play("popAni2", true);
            setZ(spark_, 1);
            if (spark_) spark_->resetSystem();
            drag_.setLive(0, true);
        }));
        steps.push_back(wait(seconds(levelKey::things::girlIdleAfter)));
        steps.push_back(call([this] { girlTl_->play("animation1", true); }));
    }
    runAction(sequenceOf(std::move(steps)));
}

// ---------------------------------------------------------------- the second task

void GamePlaySceneShopping::takeAccessory(int i) {
    const AccessoryRow& row = kAccessoryTable[i];
    say(tunedText(levelKey::sounds::click));
    setZ(drag_.item(i), row.heldZ);
    setZ(traliPart_, 3);
    if (frame_.hintHand) {
        frame_.hintHand->setPosition(tunedPoint(kShops[row.shop - 1].hint));
        frame_.hintHand->setVisible(true);
    }
    if (spark_) spark_->stopSystem();
}

void GamePlaySceneShopping::sendHome(int i) {
    (void)i;  // the drag mechanism has put it back at its home
    sound_.stopAllEffect();
    showNode(frame_.hintHand, false);
    if (spark_) spark_->resetSystem();
}

// Into the trolley: a spin above it, down behind its front, then the girl thinks of the next
// accessory and the sparkle moves to it.
void GamePlaySceneShopping::dropAccessory(int i) {
    const AccessoryRow& row = kAccessoryTable[i];
    Node* item = drag_.item(i);
    showNode(frame_.hintHand, false);
    if (!item) return;
    std::vector<ActionRef> steps{moveTo(seconds(levelKey::trolley::toSpinTakes), tunedPoint(kShops[row.shop - 1].spin)),
                                 rotateBy(seconds(levelKey::trolley::spinTakes), 360.f),
                                 call([item] { item->setLocalZOrder(1); }),
                                 moveTo(seconds(levelKey::trolley::sinkTakes), row.final)};

    if (i == kBag) {
        showNode(popUpThink_, false);
        steps.push_back(call([this, item, row] {
            restartBurst();
            say(tunedText(levelKey::sounds::intoTrolley));
            say(speech(row.speech));
            item->setVisible(false);
        }));
        item->runAction(sequenceOf(std::move(steps)));
        frame_.completeLevel();
        return;
    }

    const Vec2 thinkAt = i == kPurse ? tunedPoint(levelKey::points::thinkShop2) : tunedPoint(levelKey::points::thinkShop3);
    auto think = [this, row, i, thinkAt] {
        friendPausedAt(tuned(levelKey::poses::friendCheer));
        girlTl_->play("animation3", true);
        setPicture(thinkItem_, row.thought);
        if (i == kPurse || i == kBottle) placeAt(popUpThink_, thinkAt);
        thinkTl_->play("popAni1", false);
    };
    steps.push_back(call([this, item, row, i, think] {
        item->setVisible(false);
        restartBurst();
        say(tunedText(levelKey::sounds::intoTrolley));
        say(speech(row.speech));
        if (i == kPurse) {
            placeAt(mainGirl_, tunedPoint(levelKey::points::girlShop2));
            placeAt(trali_, tunedPoint(levelKey::points::trolleyShop2));
            placeAt(traliPart_, tunedPoint(levelKey::points::trolleyFrontShop2));
        }
        if (i == kBottle)
            sceneTl_->play("bgAni4", false);
        else
            think();
    }));
    if (i == kBottle) {
        // The street slides on to the third shop first.
        steps.push_back(wait(seconds(levelKey::trolley::streetSlidesFor)));
        steps.push_back(call(think));
    }
    steps.push_back(wait(seconds(levelKey::trolley::nextAccessoryAfter)));
    steps.push_back(call([this, row, i] {
        thinkTl_->play("popAni2", true);
        setZ(spark_, 1);
        placeAt(spark_, row.sparkle);
        if (spark_) spark_->resetSystem();
        drag_.setLive(i + 1, true);
    }));
    steps.push_back(wait(seconds(levelKey::trolley::girlIdleAfter)));
    steps.push_back(call([this] { girlTl_->play("animation1", true); }));
    item->runAction(sequenceOf(std::move(steps)));
}

// ---------------------------------------------------------------- small helpers

std::string GamePlaySceneShopping::speech(int n) const {
    const std::vector<std::string> speeches = tuned(levelKey::sounds::speeches);
    return n >= 1 && static_cast<size_t>(n) <= speeches.size() ? speeches[n - 1] : std::string();
}

void GamePlaySceneShopping::say(std::string_view file) { sound_.playEffect(std::string(file), false); }

void GamePlaySceneShopping::restartBurst() {
    if (frame_.burst) frame_.burst->resetSystem();
}

void GamePlaySceneShopping::friendPausedAt(int frame) { friendTl_->gotoFrameAndPause(frame); }

void GamePlaySceneShopping::setPicture(Node* node, std::string_view picture) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setTexture(picture);
}
