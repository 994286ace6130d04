#include "levels/MiniGameFrame.h"

#include <array>


#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Capture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "levels/Capture.h"
#include "levels/LevelRegistry.h"
#include "screen/Animations.h"
#include "screen/Music.h"
#include "screen/Routes.h"
#include "screen/exitMenu.h"
#include "screen/loadAd.h"

using namespace engine;
using namespace engine::act;

namespace {

// A tap on a frame button. A button scaled to 0 (home and next under the completion popup) has
// an empty box that must not answer, although edges count as inside for the engine's hit tests.
bool tapped(const Node* button, Vec2 p) {
    // A level without a next or camera button has a null pointer here, which simply never answers.
    if (!button) return false;
    const Rect box = button->boundingBox();
    return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(p);
}

// The button `name` below `root`, or else the first of `usual` there; a name not found is
// reported.
Node* findButton(Node* root, const std::string& name, std::initializer_list<std::string_view> usual) {
    if (Node* button = findChild(root, name)) return button;
    for (std::string_view other : usual)
        if (Node* button = root->findDescendant(other)) return button;
    return nullptr;
}

// Where each level's scene file places home and next, in the layer's space (level n at n - 1);
// the sprite-button levels (2 and 6) and level 10's missing next are never used.
struct Places {
    Vec2 home, next;
};
constexpr Places kUsualPlaces[kLevelCount] = {
    {{45, 595}, {115, 595}}, {{50, 575}, {120, 575}}, {{55, 557}, {125, 557}}, {{70, 585}, {140, 585}},
    {{60, 585}, {900, 585}}, {{55, 573}, {120, 573}}, {{50, 590}, {120, 590}}, {{40, 45}, {110, 45}},
    {{60, 572}, {900, 572}}, {{836, 586}, {}},
};

// The z-order of the built-in home and next in the layer: above the scene file's root (z 0)
// and the particles, below the popup and the top cover (z 20).
constexpr int kBuiltInButtonZ = 10;

}  // namespace

LevelFrameValues readFrameValues(const LevelEntry& entry, const LevelData& data) {
    LevelFrameValues v;
    v.number = entry.number;
    v.className = std::string(entry.className);
    if (entry.number >= 1 && entry.number <= kLevelCount) {
        v.homeAt = kUsualPlaces[entry.number - 1].home;
        v.nextAt = kUsualPlaces[entry.number - 1].next;
    }
    const std::string buttons = data.get(frameKey::buttons);
    if (buttons == "sprites") {
        v.buttons = FrameButtons::Sprites;
    } else if (buttons != "sceneChildren") {
        logf("level data %s: \"%s\" should be \"sceneChildren\" or \"sprites\"", data.file().c_str(),
             std::string(frameKey::buttons.name).c_str());
        reportMissing("file", data.file() + ": " + std::string(frameKey::buttons.name));
    }
    v.home = data.get(frameKey::home);
    v.next = data.get(frameKey::next);
    v.camera = data.get(frameKey::camera);
    v.soundButton = data.get(frameKey::soundButton);
    v.music = data.get(frameKey::music);
    v.burstFile = data.get(frameKey::burstFile);
    v.trailFile = data.get(frameKey::trailFile);
    v.click = data.get(frameKey::click);
    v.cameraSound = data.get(frameKey::cameraSound);
    v.exitZ = data.get(frameKey::exitZ);
    v.eyesFollow = data.get(frameKey::eyesFollow);
    v.hintHand = data.get(frameKey::hintHand);
    v.introAfter = data.get(frameKey::introAfter);
    v.introVoice = data.get(frameKey::introVoice);
    v.popupDelay = data.get(frameKey::popupDelay).value_or(-1.f);
    // The next level: a number of the registry, or null for none; by default the one after.
    const unsigned following = entry.number < kLevelCount ? entry.number + 1 : 0;
    const std::optional<float> next = data.get(frameKey::nextLevel, static_cast<float>(following));
    v.nextLevel = next && *next >= 1.f && *next <= static_cast<float>(kLevelCount) ? static_cast<unsigned>(*next) : 0;
    if (next && v.nextLevel == 0) {
        logf("level data %s: \"%s\" is no level; the level has no next", data.file().c_str(),
             std::string(frameKey::nextLevel.name).c_str());
        reportMissing("file", data.file() + ": " + std::string(frameKey::nextLevel.name));
    }
    v.cutClickOnHome = data.get(frameKey::cutClickOnHome);
    v.cutClickOnNext = data.get(frameKey::cutClickOnNext);
    v.cameraOnce = data.get(frameKey::cameraOnce);
    v.cameraReset = data.get(frameKey::cameraReset);
    return v;
}

// Each name is searched below the node found for the one before, so the order of the names
// matters. The search ends at the first gap.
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

// A null node, or one that is no Sprite, fails the cast and is left as it is.
void setPicture(Node* node, std::string_view picture) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setTexture(picture);
}

void playTimeline(const Ref<Timeline>& timeline, std::string_view animation, bool loop) {
    if (timeline) timeline->play(animation, loop);
}

void pauseTimeline(const Ref<Timeline>& timeline, int frame) {
    if (timeline) timeline->gotoFrameAndPause(frame);
}

MiniGameFrame::MiniGameFrame(Animations& level, Music& sound, const LevelEntry& entry)
    : verdict(level), level_(level), sound_(sound), interstitial_(level), entry_(entry) {}

// ---------------------------------------------------------------- building

bool MiniGameFrame::create(PhysicsWorld* world, Handlers handlers, const std::function<bool()>& levelSetUp) {
    data_ = LevelData::load(entry_.dataFile);
    row_ = readFrameValues(entry_, data_);
    auto& director = engine::director();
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
    // Each touch's verdict is open while the level's handler runs: a touch that nothing answered
    // but that met a task or button not live is traced as refused when it is done.
    touch->onTouchBegan = [this, began = std::move(handlers.began)](Touch& t) {
        verdict.open();
        const bool claimed = began ? began(t) : false;
        verdict.close();
        return claimed;
    };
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

    sound_.playbackGroundMusic(row_.music);
    sound_.addSoundButton(row_.soundButton, &level_);

    burstRef_ = ParticleSystem::create(row_.burstFile);
    trailRef_ = ParticleSystem::create(row_.trailFile);
    burstRef_->setName("burst");
    trailRef_->setName("sparkleTrail");
    burst = burstRef_.get();
    sparkleTrail = trailRef_.get();

    if (levelSetUp && !levelSetUp()) return false;

    if (row_.buttons == FrameButtons::SceneChildren) {
        // A data file that names no button, or the wrong one, still leaves the player a way
        // out: the scene files' usual names are tried after the one asked for.
        if (sceneNode) {
            homeBtn = findButton(sceneNode, row_.home, {"home", "back_btn"});
            if (!row_.next.empty()) nextBtn = findButton(sceneNode, row_.next, {"next", "next_btn"});
            if (!row_.camera.empty()) cameraBtn = findChild(sceneNode, row_.camera);
        }
        // A scene file that could not be read (or lacks the button) must not shut the player
        // in: built-in buttons stand where the file's would.
        if (!homeBtn) homeBtn = addBuiltInButton(row_.home, "home.png", row_.homeAt);
        if (!nextBtn && row_.nextLevel && !row_.next.empty())
            nextBtn = addBuiltInButton(row_.next, "next_btn.png", row_.nextAt);
    }

    auto hand = Sprite::create("hand-XS.png");
    hand->setName("hintHand");
    hintHand = hand.get();
    handRef_ = hand;
    return true;
}

Node* MiniGameFrame::addBuiltInButton(const std::string& name, std::string_view picture, Vec2 at) {
    warnf("%s: no \"%s\" button from its scene file; a built-in one stands at (%g, %g)", row_.className.c_str(),
          name.c_str(), at.x, at.y);
    auto button = Sprite::create(picture);
    button->setName(name);
    button->setPosition(at);
    level_.addChild(button, kBuiltInButtonZ);
    return button.get();
}

void MiniGameFrame::setPhyWorld(PhysicsWorld* world) {
    phyWorld = world;
    const Size size = engine::director().visibleSize();
    auto edge = Node::create();
    edge->setName("edgeBox");
    edge->setPosition(size.width * 0.5f, size.height * 0.5f);
    if (world) world->addEdgeBox(edge.get(), size, 3.f);
    level_.addChild(edge, 0);
}

Node* MiniGameFrame::loadScene(std::string_view file) {
    // sceneRef_ owns the tree and sceneNode is a plain pointer into it. A second call replaces the
    // first tree, so pointers looked up in the old one must not be used afterwards.
    sceneRef_ = SceneReader::createNode(file);
    sceneNode = sceneRef_.get();
    return sceneNode;
}

void MiniGameFrame::addSpriteButtons(Vec2 home, Vec2 next, Vec2 camera, int z) {
    const std::pair<Node*, Vec2> places[] = {{homeBtn, home}, {cameraBtn, camera}, {nextBtn, next}};
    // May be called again: a button that already has a parent is only moved. The scale goes back
    // to 1, which also undoes the 0 set by completeLevel().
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
    // The position at this moment becomes the rest position that endTouch() restores, so a lens
    // must be added before anything moves it.
    if (lens) lenses_.push_back({lens, lens->position()});
    return lens;
}

// ---------------------------------------------------------------- show

void MiniGameFrame::prepareInterstitial() { interstitial_.loadInterAd(&level_, nullptr); }

void MiniGameFrame::addParticles() {
    // The burst is drawn at z 5, below the trail at z 6. A system that already has a parent is
    // skipped, so a second show does not add it twice.
    for (const auto& [system, z] : {std::pair{burstRef_, 5}, std::pair{trailRef_, 6}}) {
        if (!system || system->parent()) continue;
        system->setPosition(480.f, 320.f);
        // Both are stopped before they join the layer, or they could start to emit as soon as it
        // is shown. sparkleAt() starts the trail later.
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
    level_.addTopCover();
    // The engine's own show step last: it starts every action queued above.
    level_.engine::Layer::onEnter();
}

// The back key's exit dialog, at the row's exitZ and global z 10, over no menu.
void MiniGameFrame::attachExitDialog() {
    Ref<exitMenu> dialog = exitMenu::createExitMenu(nullptr, &level_);
    if (!dialog) return;
    dialog->setGlobalZOrder(10.f);
    // A plain pointer for later use; after addChild() the level holds the dialog.
    exitLayer = dialog.get();
    level_.addChild(dialog, row_.exitZ);
}

// ---------------------------------------------------------------- intro

void MiniGameFrame::runIntro(Node* node, std::vector<ActionRef> rest) {
    sound_.stopAllEffect();
    if (!node) return;
    std::vector<ActionRef> steps;
    steps.push_back(wait(row_.introAfter));
    steps.push_back(call([this] {
        if (!row_.introVoice.empty()) sound_.playEffect(row_.introVoice, false);
    }));
    for (auto& a : rest) steps.push_back(std::move(a));
    node->runAction(sequenceOf(std::move(steps)));
}

// ---------------------------------------------------------------- touches

Vec2 MiniGameFrame::toLayer(const Touch& touch) const { return level_.convertToNodeSpace(touch.location); }

std::optional<Vec2> MiniGameFrame::openTouch(const Touch& touch) {
    if (!level_.isSceneTouchEnable()) {
        verdict.refuse("touch is switched off");
        return std::nullopt;
    }
    const Vec2 p = toLayer(touch);
    eyesFollow(p);
    return p;
}

// The point is returned even when a button has answered, so the result does not tell the level
// whether a button was hit.
std::optional<Vec2> MiniGameFrame::touchPreamble(const Touch& touch) {
    auto p = openTouch(touch);
    if (p) testFrameButtons(*p);
    return p;
}

void MiniGameFrame::testFrameButtons(Vec2 p) {
    if (tapped(homeBtn, p)) {
        verdict.answered();
        leaveHome();
    }
    if (row_.nextLevel && tapped(nextBtn, p)) {
        verdict.answered();
        leaveNext();
    }
    if (tapped(cameraBtn, p)) {
        if (cameraLive) {
            verdict.answered();
            takePhoto();
        } else {
            verdict.metNotLive(cameraBtn->name() + " is not live yet (it answers once a look is applied)");
        }
    }
}

void MiniGameFrame::eyesFollow(Vec2 p) {
    if (!row_.eyesFollow) return;
    // The recorded rest position is passed, not the place the lens has moved to since.
    for (const Lens& l : lenses_) level_.iMover(3.f, l.node, l.rest, p);
}

// Moves the trail but does not start it; that is the work of sparkleAt(). Unlike openTouch() it
// does not ask whether touches are open.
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
    // Placed before the restart, so that the first sparkles appear at p and not where the last
    // touch ended.
    sparkleTrail->setPosition(p);
    sparkleTrail->resetSystem();
}

// ---------------------------------------------------------------- leaving

// Home leads to the level selection map.
void MiniGameFrame::leaveHome() { leave(&levelMapScene, true, row_.cutClickOnHome); }

void MiniGameFrame::leaveNext() {
    // Copied into a local so that the callback carries the number itself and does not depend on
    // this frame.
    const unsigned next = row_.nextLevel;
    leave([next] { return levelScene(next); }, false, row_.cutClickOnNext);
}

void MiniGameFrame::leave(const std::function<Ref<Scene>()>& makeTarget, bool stopLayer, bool cutClick) {
    // A second button in the same touch would start a second fade.
    if (leaving_) return;
    leaving_ = true;
    level_.disableSceneTouch();
    if (stopLayer) level_.stopAllActions();
    sound_.stopAllEffect();
    sound_.playEffect(row_.click, false);
    if (cutClick) sound_.stopAllEffect();
    engine::director().eventDispatcher().removeAllEventListeners();
    // Built only now: building a screen opens the touch gate again, which the lines above shut.
    if (Ref<Scene> target = makeTarget()) level_.runWithInterScene(std::move(target));
}

// ---------------------------------------------------------------- camera

void MiniGameFrame::armCamera() {
    // Without a button cameraLive stays as it was.
    if (!cameraBtn) return;
    // Stops an earlier pulse and returns to full size, so that the new pulse starts from scale 1.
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
    Capture::takePhoto(sound_, &level_, screenShot_, row_.cameraSound);
}

void MiniGameFrame::savePhotoWhen(bool succeeded) { Capture::onScreenShot(succeeded, {}); }

// ---------------------------------------------------------------- completion popup

void MiniGameFrame::completeLevel() {
    Routes::Popup popup = levelPopup(&level_, row_.number);
    if (!popup.node) return;
    level_.addChild(popup.node, 20);
    // The wait runs on the popup's node, which is already in the layer, so removing that node also
    // cancels the rest. A popupDelay of -1 gives max(-1, 0) = 0 s.
    popup.node->runAction(sequence(wait(std::max(row_.popupDelay, 0.f)), call([this, show = std::move(popup.show)] {
        if (show) show();
        // Scale 0 hides the buttons and also gives them an empty box, which tapped() refuses, so a
        // tap on the popup cannot reach them.
        if (nextBtn) nextBtn->setScale(0.f);
        if (homeBtn) homeBtn->setScale(0.f);
    })));
}
