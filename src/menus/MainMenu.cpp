/*
 * Builds and runs the title screen. createScene makes the menu, whose init loads the scene file,
 * timelines and particles without starting them, and then ties the edge box to the physics world
 * that comes with the scene. onEnter puts the loaded parts into the tree, starts the timed
 * sequences and adds the mainAd panel; the greetings follow once the transition has finished.
 * Touches move the pupils relative to their stored rest positions and drive the finger trail,
 * while a press on the play button removes the listeners and leads to the next scene.
 */
#include "menus/MainMenu.h"

#include "ads/NativeBridge.h"
#include "ads/ParentalGate.h"
#include "menus/mainAd.h"

#include <nlohmann/json.hpp>

#include "screen/Screen.h"
#include "screen/TouchVerdict.h"
#include "screen/loadAd.h"
#include "settings/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Events.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "menus/GamePlaySceneSelection.h"

using namespace engine;
using namespace engine::act;

namespace {

// A null timeline is passed over, here and in pauseAt, so the timed sequences need no checks of
// their own.
void play(const Ref<Timeline>& timeline, std::string_view animation, bool loop) {
    if (timeline) timeline->play(animation, loop);
}

void pauseAt(const Ref<Timeline>& timeline, int frame) {
    if (timeline) timeline->gotoFrameAndPause(frame);
}

}  // namespace

MainMenu::MainMenu() { loadAd::prefetchPictures(); }

Ref<MainMenu> MainMenu::create() { return createScreen<MainMenu>("MainMenu"); }

Ref<Scene> MainMenu::createScene() {
    auto menu = create();
    auto scene = wrapInScene(menu, true);
    // The box needs both the node made in init and the world that comes with the scene, so it is
    // attached only after the menu has been wrapped.
    if (menu) menu->attachEdgeBox(scene->physicsWorld());
    return scene;
}

bool MainMenu::init() {
    Director& director = engine::director();
    director.textureCache().removeAll();
    keys::bannerAllowed.set(true);

    const Size visible = director.visibleSize();
    // The extra 200 lies above the visible top: a visible area of 960 x 640 gives a size of 960 x
    // 840 and puts the node at (480, 420), the middle of an area that starts at the origin.
    edgeSize_ = {visible.width, visible.height + 200.f};
    edgeNode_ = Node::create();
    edgeNode_->setName("edgeBox");
    edgeNode_->setPosition(edgeSize_.width / 2.f, edgeSize_.height / 2.f);
    addChild(edgeNode_);

    auto tilt = AccelerationListener::create();
    tilt->onAcceleration = [](const Acceleration&) {};
    director.eventDispatcher().addListenerWithSceneGraphPriority(tilt, this);

    auto touch = TouchListener::create();
    touch->swallowTouches = true;
    touch->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
    touch->onTouchMoved = [this](Touch& t) { onTouchMoved(t); };
    touch->onTouchEnded = [this](Touch& t) { onTouchEnded(t); };
    // A cancelled touch ends like a lifted finger; otherwise the trail would go on and the pupils
    // would stay turned.
    touch->onTouchCancelled = [this](Touch& t) { onTouchEnded(t); };
    director.eventDispatcher().addListenerWithSceneGraphPriority(touch, this);

    heartBurst_ = ParticleSystem::create("particles/playHeart.plist");
    fingerTrail_ = ParticleSystem::create("particles/tinyExp.plist");
    titleStars_ = ParticleSystem::create("particles/starTitle1.plist");
    heartBurst_->setName("heartBurst");
    fingerTrail_->setName("fingerTrail");
    titleStars_->setName("titleStars");
    // Nothing may burst when the systems join the tree; each one waits for its resetSystem call.
    for (auto* p : {heartBurst_.get(), fingerTrail_.get(), titleStars_.get()}) p->setAutoStart(false);

    rootOwner_ = SceneReader::createNode("main.csb");
    if (!rootOwner_) {
        warn("MainMenu: main.csb could not be loaded; the menu shows nothing to touch");
        rootOwner_ = Node::create();
    }
    root_ = rootOwner_.get();
    title_ = findChild(root_, "title");
    playBtn_ = findChild(root_, "playBtn");
    moreFun_ = findChild(root_, "morefun");
    if (moreFun_) moreFun_->setPosition(240.f, moreFun_->position().y);
    girl1_ = findChild(root_, "mainGirl");
    girl2_ = findChild(root_, "girl2");

    // Two timelines from one file, because the title plays two animations in turn: titleA_ runs
    // "titleAni" once and titleB_ later loops "titleAni1".
    titleA_ = SceneReader::createTimeline("title.csb");
    titleB_ = SceneReader::createTimeline("title.csb");
    playTimeline_ = SceneReader::createTimeline("playBtn.csb");
    moreFunTimeline_ = SceneReader::createTimeline("moreFun.csb");
    // Each girl has one timeline per animation, so one can be held at a frame while another plays.
    // In the loop, for example, girl 1's third rests at frame 500 while her second runs.
    for (auto& t : girl1Timelines_) t = SceneReader::createTimeline("mainGirl.csb");
    for (auto& t : girl2Timelines_) t = SceneReader::createTimeline("girl2_0.csb");

    constexpr std::string_view pupilPath = "centreBone/faceBone/lensBone/lens";
    // The rest position is read once, before any touch moves the pupil; onTouchEnded puts the
    // pupil back there.
    if (girl1_ && (pupil1_ = girl1_->findPath(pupilPath))) pupilRest1_ = pupil1_->position();
    if (girl2_ && (pupil2_ = girl2_->findPath(pupilPath))) pupilRest2_ = pupil2_->position();
    if (!pupil1_) reportMissing("child", "mainGirl/centreBone/faceBone/lensBone/lens");
    if (!pupil2_) reportMissing("child", "girl2/centreBone/faceBone/lensBone/lens");
    return true;
}

void MainMenu::attachEdgeBox(PhysicsWorld* world) {
    if (world && edgeNode_) world->addEdgeBox(edgeNode_.get(), edgeSize_, 3.f);
}

void MainMenu::onEnter() {
    sound_.playbackGroundMusic("sounds/bg.mp3");

    const struct { ParticleSystem* p; Vec2 at; } particles[] = {
        {fingerTrail_.get(), {480.f, 320.f}},
        {titleStars_.get(), {225.66f, 502.1f}},
        {heartBurst_.get(), {374.f, 238.f}},
    };
    for (const auto& [p, at] : particles) {
        p->setPosition(at);
        // Only a system without a parent is added, so entering the screen again does not add it
        // twice. The same holds for root_ below.
        if (!p->parent()) addChild(p->self(), 6);
        p->stopSystem();
    }
    // The stars start at 5.3 s, just after the looping title animation, which begins at 1.2 + 3.9
    // = 5.1 s.
    titleStars_->runAction(sequence(wait(5.3f), call([this] { titleStars_->resetSystem(); })));

    if (!root_->parent()) addChild(rootOwner_, 0);
    if (title_) {
        title_->runAction(titleA_);
        title_->runAction(titleB_);
    }
    if (playBtn_) playBtn_->runAction(playTimeline_);
    if (moreFun_) moreFun_->runAction(moreFunTimeline_);
    play(playTimeline_, "playAni", true);
    play(moreFunTimeline_, "moreFunAni", true);
    for (int i = 0; i < 3; ++i) {
        if (girl1_) girl1_->runAction(girl1Timelines_[i]);
        if (girl2_) girl2_->runAction(girl2Timelines_[i]);
    }

    runAction(sequence(
        call([this] {
            // Playing and then pausing holds girl 2 at frame 20 of her first animation until the
            // loop plays it, 4 s in.
            play(girl2Timelines_[0], "animation1", false);
            pauseAt(girl2Timelines_[0], 20);
        }),
        wait(1.2f), call([this] { play(titleA_, "titleAni", false); }),
        wait(3.9f), call([this] { play(titleB_, "titleAni1", true); })));
    runGirlsLoop();

    sound_.addSoundButton(890.f, 63.f, this);
    addTopCover();

    keys::bannerAllowed.set(true);
    Ref<Node> moreApps = createMoreAppsPanel();
    // This has to follow the creation of the panel: with no cached promotion list, the panel's
    // init sets the same flag to true through loadDefault.
    keys::isAdShowing.set(false);
    keys::isOnMain.set(true);
    nativeBridge().sendMessage("hideAd");
    setScaleY(1.f);  // undoes the shrink for a banner shown on the way here
    if (moreApps) addChild(moreApps, 30);

    Animations::onEnter();
}

Ref<Node> MainMenu::createMoreAppsPanel() {
    // No host menu is passed, so the panel's calls to enable or disable one do nothing. The menu
    // itself is the host layer, whose vertical scale the exit dialog resets.
    return mainAd::createmainAd(nullptr, this);
}

void MainMenu::runGirlsLoop() {
    // The loop runs on girl 2 but drives both girls, so without her girl 1 stays still too.
    if (!girl2_) return;
    // These helpers count from 1 to match the animation names: g1(3) is girl1Timelines_[2]. The
    // steps capture them by value because they run long after this method has returned.
    auto g1 = [this](int i) -> const Ref<Timeline>& { return girl1Timelines_[i - 1]; };
    auto g2 = [this](int i) -> const Ref<Timeline>& { return girl2Timelines_[i - 1]; };
    // The steps fall at 1.5, 4, 6.5, 10.5 and 13 s. A third timeline is parked at frame 500 when
    // its turn is over, before the same girl's next animation starts.
    girl2_->runAction(repeatForever(sequence(
        wait(1.5f),
        call([=] { play(g1(1), "animation1", false); play(g2(3), "animation3", false); }),
        wait(2.5f),
        call([=] { pauseAt(g2(3), 500); play(g1(3), "animation3", false); play(g2(1), "animation1", false); }),
        wait(2.5f),
        call([=] { pauseAt(g1(3), 500); play(g2(3), "animation3", false); play(g1(2), "animation2", false); }),
        wait(4.0f),
        call([=] { pauseAt(g2(3), 500); play(g1(3), "animation3", false); play(g2(2), "animation2", false); }),
        wait(2.5f),
        call([=] { pauseAt(g1(3), 500); }))));
}

void MainMenu::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    // The sounds fall at 0, 3, 8 and 13 s, as each wait counts from the sound before it.
    runAction(sequence(
        call([this] { sound_.playEffect("sounds/main-page/welcome.mp3", false); }),
        wait(3.0f), call([this] { sound_.playEffect("sounds/expressions/lala.mp3", false); }),
        wait(5.0f), call([this] { sound_.playEffect("sounds/expressions/lala.mp3", false); }),
        wait(5.0f), call([this] { sound_.playEffect("sounds/expressions/yei.mp3", false); })));
}

void MainMenu::movePupils(Vec2 point) {
    iMover(3.f, pupil1_, pupilRest1_, point);
    iMover(3.f, pupil2_, pupilRest2_, point);
}

bool MainMenu::onTouchBegan(Touch& touch) {
    if (!isSceneTouchEnable()) {
        TouchVerdict(*this).refuse("touch is switched off");
        // A refused touch is not claimed, so no move or end call follows for it.
        return false;
    }
    // The point is taken into the menu's own space because a banner can leave the menu scaled
    // vertically.
    const Vec2 p = convertToNodeSpace(touch.location);
    movePupils(p);

    if (moreFun_ && moreFun_->boundingBox().containsPoint(p)) {
        sound_.stopAllEffect();
        sound_.playEffect("sounds/selection.mp3", false);
        ParentalGate::openLink(std::string(kMoreFunUrl));
    }
    if (playBtn_ && playBtn_->boundingBox().containsPoint(p)) pressPlay();
    return true;
}

void MainMenu::pressPlay() {
    sound_.stopAllEffect();
    sound_.playEffect("sounds/selection.mp3", false);
    heartBurst_->resetSystem();
    // The looping pulse stops here, before the press animation below scales the same node.
    pauseAt(playTimeline_, 20);

    // Nothing answers from here until the selection is shown.
    engine::director().eventDispatcher().removeAllEventListeners();

    // This sequence and the scaling below run side by side. The scaling takes 0.2 + 0.15 + 0.2 =
    // 0.55 s and so ends well before the scene changes after 1.3 s.
    playBtn_->runAction(sequence(
        call([this] {
            heartBurst_->resetSystem();
            banner_.loadBannerAd(this);
            keys::isOnMain.set(false);
            nativeBridge().sendMessage("showAd");
        }),
        wait(1.3f),
        call([this] { runScene(GamePlaySceneSelection::createScene()); })));
    playBtn_->runAction(sequence(scaleTo(0.2f, 0.8f, 1.0f), scaleTo(0.15f, 1.0f, 0.8f), scaleTo(0.2f, 1.0f)));
}

void MainMenu::onTouchMoved(Touch& touch) {
    const Vec2 p = convertToNodeSpace(touch.location);
    fingerTrail_->setPosition(p);
    // The trail shows while the finger moves; a restart on every move would clear it.
    if (!fingerTrail_->isActive()) fingerTrail_->resetSystem();
    movePupils(p);
}

void MainMenu::onTouchEnded(Touch&) {
    // Stopping makes the system inactive, which is what lets the next move start the trail again.
    fingerTrail_->stopSystem();
    if (pupil1_) pupil1_->setPosition(pupilRest1_);
    if (pupil2_) pupil2_->setPosition(pupilRest2_);
}
