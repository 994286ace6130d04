#include "levels/MiniGameFrame.h"

#include <array>


#include "screen/exitMenu.h"
#include "screen/loadAd.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Capture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "levels/Capture.h"
#include "screen/Routes.h"
#include "levels/LevelRegistry.h"
#include "menus/GamePlaySceneSelection.h"
#include "menus/LevelUp.h"

using namespace engine;
using namespace engine::act;

namespace {

constexpr FrameButtons kChildren = FrameButtons::SceneChildren;
constexpr FrameButtons kSprites = FrameButtons::Sprites;
constexpr std::string_view kBg = "sounds/bg.mp3";
constexpr std::string_view kBurst = "particles/explosion.plist";
constexpr std::string_view kClick = "sounds/selection.mp3";
constexpr std::string_view kShutter = "sounds/camera.mp3";

LevelFrameValues row(unsigned n, std::string_view cls, FrameButtons b, std::string_view home, std::string_view next,
                     std::string_view camera, Vec2 sound, int exitZ, bool eyes, bool hand, std::string_view voice,
                     float popup, unsigned nextLevel) {
    LevelFrameValues v;
    v.number = n;
    v.className = cls;
    v.buttons = b;
    v.home = home;
    v.next = next;
    v.camera = camera;
    v.soundButton = sound;
    v.music = kBg;
    v.burstFile = kBurst;
    v.click = kClick;
    v.cameraSound = kShutter;
    v.exitZ = exitZ;
    v.eyesFollow = eyes;
    v.hintHand = hand;
    v.introVoice = voice;
    v.popupDelay = popup;
    v.nextLevel = nextLevel;
    return v;
}

// The ten rows. Dress-up finds its sounds through the "sounds" search path; the sprite-button
// levels reset the camera before each pulse; hair colour keeps its camera live after a photo.
std::array<LevelFrameValues, 10> makeTable() {
    constexpr float none = -1.f;
    std::array<LevelFrameValues, 10> t = {{
        row(1, "GamePlaySceneNews", kChildren, "back_btn", "next_btn", "", {60, 45}, 30, false, true,
            "sounds/news/speaking/start.mp3", 5.f, 2),
        row(2, "GamePlaySceneDressUp", kSprites, "home.png", "next_btn.png", "camera.png", {190, 575}, 100, true,
            false, "gym/speaking/start.mp3", none, 3),
        row(3, "GamePlaySceneSpa", kChildren, "home", "next", "", {195, 557}, 30, true, true,
            "sounds/spa-scene/speaking/start.mp3", 2.5f, 4),
        row(4, "GamePlaySceneRelaxing", kChildren, "home", "next", "", {211, 568}, 30, false, true,
            "sounds/spa-scene/speaking/start.mp3", 4.f, 5),
        row(5, "GamePlaySceneHairColor", kChildren, "home", "next", "capture", {160, 580}, 30, true, true,
            "sounds/hair-wash/speaking/start.mp3", none, 6),
        row(6, "GamePlaySceneMakeUp", kSprites, "home.png", "next_btn.png", "camera.png", {185, 573}, 100, true,
            false, "sounds/makeup/speaking/start.mp3", none, 7),
        row(7, "GamePlaySceneDesignerShop", kChildren, "home", "next", "", {907, 573}, 30, true, true,
            "sounds/tailor-shop/speaking/start.mp3", 1.3f, 8),
        row(8, "GamePlaySceneShopping", kChildren, "home", "next", "", {178, 60}, 30, true, true,
            "sounds/shopping-scene/speaking/start.mp3", 2.f, 9),
        row(9, "GamePlayScenePhotoShooting", kChildren, "home", "next", "", {137, 572}, 30, true, true,
            "sounds/photo-shooting/speaking/start.mp3", 9.5f, 10),
        row(10, "GamePlaySceneFashion", kChildren, "home", "", "capture", {766, 586}, 30, true, true,
            "sounds/first-contest/speaking/start.mp3", none, 0),
    }};
    auto& dressUp = t[1];
    dressUp.music = "bg.mp3";
    dressUp.burstFile = "explosion.plist";
    dressUp.click = "selection.mp3";
    dressUp.cameraSound = "camera.mp3";
    dressUp.cameraReset = true;
    auto& makeUp = t[5];
    makeUp.burstFile = "explosion.plist";
    makeUp.cameraReset = true;
    t[2].cutClickOnHome = true;
    t[6].cutClickOnHome = true;
    t[7].cutClickOnNext = true;
    t[4].cameraOnce = false;
    return t;
}

const std::array<LevelFrameValues, 10>& table() {
    static const std::array<LevelFrameValues, 10> t = makeTable();
    return t;
}

// A tap on a frame button. A button scaled to 0 (home and next under the completion popup) has
// an empty box that must not answer, although edges count as inside for the engine's hit tests.
bool tapped(const Node* button, Vec2 p) {
    if (!button) return false;
    const Rect box = button->boundingBox();
    return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(p);
}

}  // namespace

const LevelFrameValues* levelFrameValues(unsigned n) {
    if (n < 1 || n > table().size()) return nullptr;
    return &table()[n - 1];
}

Node* findAlong(Node* from, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        from = findChild(from, name);
        if (!from) return nullptr;
    }
    return from;
}

void showNode(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void setZ(Node* node, int z) {
    if (node) node->setLocalZOrder(z);
}

void setZ(std::initializer_list<Node*> nodes, int z) {
    for (Node* n : nodes) setZ(n, z);
}

void setPicture(Node* node, std::string_view picture) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setTexture(picture);
}

void playTimeline(const Ref<Timeline>& timeline, std::string_view animation, bool loop) {
    if (timeline) timeline->play(animation, loop);
}

void pauseTimeline(const Ref<Timeline>& timeline, int frame) {
    if (timeline) timeline->gotoFrameAndPause(frame);
}

MiniGameFrame::MiniGameFrame(loadAd& level, unsigned levelNumber)
    : level_(level), row_(*levelFrameValues(levelNumber)) {}

// ---------------------------------------------------------------- building

bool MiniGameFrame::create(PhysicsWorld* world, Handlers handlers, const std::function<bool()>& levelSetUp) {
    auto& director = Director::instance();
    director.textureCache().removeAll();
    setPhyWorld(world);
    if (world) world->onContactBegin = [] { return onContactBegin(); };

    auto& dispatcher = director.eventDispatcher();
    auto accel = AccelerationListener::create();
    accel->onAcceleration = [this](const Acceleration& a) { onAcceleration(a); };
    dispatcher.addListenerWithSceneGraphPriority(accel, &level_);

    // The level's only touch listener.
    auto touch = TouchListener::create();
    touch->swallowTouches = true;
    if (!handlers.cancelled) handlers.cancelled = handlers.ended;
    screenShot_ = std::move(handlers.screenShot);
    touch->onTouchBegan = std::move(handlers.began);
    touch->onTouchMoved = std::move(handlers.moved);
    touch->onTouchEnded = std::move(handlers.ended);
    touch->onTouchCancelled = std::move(handlers.cancelled);
    dispatcher.addListenerWithSceneGraphPriority(touch, &level_);

    if (row_.buttons == FrameButtons::Sprites) {
        homeRef_ = Sprite::create(row_.home);
        nextRef_ = Sprite::create(row_.next);
        cameraRef_ = Sprite::create(row_.camera);
        homeRef_->setName("home");
        nextRef_->setName("next");
        cameraRef_->setName("camera");
        homeBtn = homeRef_.get();
        nextBtn = nextRef_.get();
        cameraBtn = cameraRef_.get();
    }

    level_.playbackGroundMusic(std::string(row_.music));
    level_.addSoundButton(row_.soundButton, &level_);

    burstRef_ = ParticleSystem::create(row_.burstFile);
    trailRef_ = ParticleSystem::create("particles/tinyExp.plist");
    burstRef_->setName("burst");
    trailRef_->setName("sparkleTrail");
    burst = burstRef_.get();
    sparkleTrail = trailRef_.get();

    if (levelSetUp && !levelSetUp()) return false;

    if (row_.buttons == FrameButtons::SceneChildren && sceneNode) {
        homeBtn = findChild(sceneNode, row_.home);
        if (!row_.next.empty()) nextBtn = findChild(sceneNode, row_.next);
        if (!row_.camera.empty()) cameraBtn = findChild(sceneNode, row_.camera);
    }

    auto hand = Sprite::create("hand-XS.png");
    hand->setName("hintHand");
    hintHand = hand.get();
    handRef_ = hand;
    return true;
}

void MiniGameFrame::setPhyWorld(PhysicsWorld* world) {
    phyWorld = world;
    const Size size = Director::instance().visibleSize();
    auto edge = Node::create();
    edge->setName("edgeBox");
    edge->setPosition(size.width * 0.5f, size.height * 0.5f);
    if (world) world->addEdgeBox(edge.get(), size, 3.f);
    level_.addChild(edge, 0);
}

Node* MiniGameFrame::loadScene(std::string_view file) {
    sceneRef_ = SceneReader::createNode(file);
    sceneNode = sceneRef_.get();
    return sceneNode;
}

void MiniGameFrame::addSpriteButtons(Vec2 home, Vec2 next, Vec2 camera, int z) {
    const std::pair<Node*, Vec2> places[] = {{homeBtn, home}, {cameraBtn, camera}, {nextBtn, next}};
    for (auto [button, at] : places) {
        if (!button) continue;
        button->setPosition(at);
        button->setScale(1.f);
        if (!button->parent()) level_.addChild(button->self(), z);
    }
}

Node* MiniGameFrame::addLens(Node* girl) { return addLens(girl, {"centreBone", "faceBone", "lensBone", "lens"}); }

Node* MiniGameFrame::addLens(Node* girl, std::initializer_list<std::string_view> bones) {
    return addLensNode(girl ? findAlong(girl, bones) : nullptr);
}

Node* MiniGameFrame::addLensNode(Node* lens) {
    if (lens) lenses_.push_back({lens, lens->position()});
    return lens;
}

// ---------------------------------------------------------------- show

void MiniGameFrame::prepareInterstitial() { level_.loadInterAd(&level_, nullptr); }

void MiniGameFrame::addParticles() {
    for (const auto& [system, z] : {std::pair{burstRef_, 5}, std::pair{trailRef_, 6}}) {
        if (!system || system->parent()) continue;
        system->setPosition(480.f, 320.f);
        system->setAutoStart(false);
        system->stopSystem();
        level_.addChild(system, z);
    }
}

void MiniGameFrame::closeShow() {
    if (row_.hintHand && hintHand && !hintHand->parent()) {
        level_.shakeNodeEase(hintHand, 0.f, -5.f, 0.5f);
        hintHand->setVisible(false);
        level_.addChild(handRef_, 7);
    }
    attachExitDialog();
    auto cover = Sprite::create("black.png");
    cover->setName("topCover");
    cover->setAnchorPoint({0.f, 0.f});
    cover->setScale(9.8f, 10.f);
    cover->setPosition(0.f, 640.f);
    level_.addChild(cover, 20);
    // The engine's own show step last: it starts every action queued above.
    level_.engine::Layer::onEnter();
}

// The back key's exit dialog, at the row's exitZ and global z 10, over no menu.
void MiniGameFrame::attachExitDialog() {
    Ref<exitMenu> dialog = exitMenu::createExitMenu(nullptr, &level_);
    if (!dialog) return;
    dialog->setGlobalZOrder(10.f);
    exitLayer = dialog.get();
    level_.addChild(dialog, row_.exitZ);
}

// ---------------------------------------------------------------- intro

void MiniGameFrame::runIntro(Node* node, std::vector<ActionRef> rest) {
    level_.stopAllEffect();
    if (!node) return;
    std::vector<ActionRef> steps;
    steps.push_back(wait(3.f));
    steps.push_back(call([this] { level_.playEffect(std::string(row_.introVoice), false); }));
    for (auto& a : rest) steps.push_back(std::move(a));
    node->runAction(sequenceOf(std::move(steps)));
}

// ---------------------------------------------------------------- touches

Vec2 MiniGameFrame::toLayer(const Touch& touch) const { return level_.convertToNodeSpace(touch.location); }

std::optional<Vec2> MiniGameFrame::openTouch(const Touch& touch) {
    if (!level_.isSceneTouchEnable()) return std::nullopt;
    const Vec2 p = toLayer(touch);
    eyesFollow(p);
    return p;
}

std::optional<Vec2> MiniGameFrame::touchPreamble(const Touch& touch) {
    auto p = openTouch(touch);
    if (p) testFrameButtons(*p);
    return p;
}

void MiniGameFrame::testFrameButtons(Vec2 p) {
    if (tapped(homeBtn, p)) leaveHome();
    if (row_.nextLevel && tapped(nextBtn, p)) leaveNext();
    if (cameraLive && tapped(cameraBtn, p)) takePhoto();
}

void MiniGameFrame::eyesFollow(Vec2 p) {
    if (!row_.eyesFollow) return;
    for (const Lens& l : lenses_) level_.iMover(3.f, l.node, l.rest, p);
}

Vec2 MiniGameFrame::followTouch(const Touch& touch) {
    const Vec2 p = toLayer(touch);
    if (sparkleTrail) sparkleTrail->setPosition(p);
    eyesFollow(p);
    return p;
}

void MiniGameFrame::endTouch() {
    if (sparkleTrail) sparkleTrail->stopSystem();
    for (const Lens& l : lenses_) l.node->setPosition(l.rest);
}

void MiniGameFrame::sparkleAt(Vec2 p) {
    if (!sparkleTrail) return;
    sparkleTrail->setPosition(p);
    sparkleTrail->resetSystem();
}

// ---------------------------------------------------------------- leaving

// Home leads to the level selection map.
void MiniGameFrame::leaveHome() { leave(&levelMapScene, true, row_.cutClickOnHome); }

void MiniGameFrame::leaveNext() {
    const unsigned next = row_.nextLevel;
    leave([next] { return levelScene(next); }, false, row_.cutClickOnNext);
}

void MiniGameFrame::leave(const std::function<Ref<Scene>()>& makeTarget, bool stopLayer, bool cutClick) {
    // A second button in the same touch would start a second fade.
    if (leaving_) return;
    leaving_ = true;
    level_.disableSceneTouch();
    if (stopLayer) level_.stopAllActions();
    level_.stopAllEffect();
    level_.playEffect(std::string(row_.click), false);
    if (cutClick) level_.stopAllEffect();
    Director::instance().eventDispatcher().removeAllEventListeners();
    // Built only now: building a screen opens the touch gate again, which the lines above shut.
    if (Ref<Scene> target = makeTarget()) level_.runWithInterScene(std::move(target));
}

// ---------------------------------------------------------------- camera

void MiniGameFrame::armCamera() {
    if (!cameraBtn) return;
    if (row_.cameraReset) {
        cameraBtn->stopAllActions();
        cameraBtn->setScale(1.f, 1.f);
    }
    level_.scaleUpDown(cameraBtn, 0.3f, 1.1f, 1.0f);
    cameraLive = true;
}

void MiniGameFrame::takePhoto() {
    if (row_.cameraOnce) cameraLive = false;
    if (cameraBtn) cameraBtn->setScale(1.f, 1.f);  // the pulse keeps running
    Capture::takePhoto(level_, &level_, screenShot_, row_.cameraSound);
}

void MiniGameFrame::savePhotoWhen(bool succeeded) { Capture::onScreenShot(succeeded, {}); }

// ---------------------------------------------------------------- completion popup

void MiniGameFrame::completeLevel() {
    Routes::Popup popup = levelPopup(&level_, row_.number);
    if (!popup.node) return;
    level_.addChild(popup.node, 20);
    popup.node->runAction(sequence(wait(std::max(row_.popupDelay, 0.f)), call([this, show = std::move(popup.show)] {
        if (show) show();
        if (nextBtn) nextBtn->setScale(0.f);
        if (homeBtn) homeBtn->setScale(0.f);
    })));
}
