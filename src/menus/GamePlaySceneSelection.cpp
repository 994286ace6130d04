/*
 * Builds the selection map and leads from it to a level or back to the main menu. init loads the
 * landscape, starts its animations from a delayed sequence and, after kButtonsLiveAfter, has
 * setUpLevelButtons make the sparkle and give the level buttons their callbacks. A chosen button
 * then goes through levelButtonTouched, where busy_ shuts out further choices while the level's
 * scene is awaited.
 */
#include "menus/GamePlaySceneSelection.h"

#include "screen/exitMenu.h"
#include <string>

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
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "menus/MainMenu.h"
#include "screen/Routes.h"

using namespace engine;
using namespace engine::act;

namespace {

// Attaches the timeline to the node and hands it back, so that play can start an animation in it
// by name later. The result may be null, which play accepts, so one missing animation file leaves
// the others working.
Ref<Timeline> runTimeline(Node* node, std::string_view file) {
    Ref<Timeline> timeline = SceneReader::createTimeline(file);
    if (node && timeline) node->runAction(timeline);
    return timeline;
}

void play(const Ref<Timeline>& timeline, std::string_view animation, bool loop) {
    if (timeline) timeline->play(animation, loop);
}

}  // namespace

GamePlaySceneSelection::GamePlaySceneSelection() { loadAd::prefetchPictures(); }

Ref<GamePlaySceneSelection> GamePlaySceneSelection::create() {
    return createScreen<GamePlaySceneSelection>("GamePlaySceneSelection");
}

Ref<Scene> GamePlaySceneSelection::createScene() { return wrapInScene(create()); }

Node* GamePlaySceneSelection::homeButton() const { return home_; }

bool GamePlaySceneSelection::init() {
    Director& director = engine::director();
    director.textureCache().removeAll();

    auto touch = TouchListener::create();
    touch->swallowTouches = true;
    touch->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
    touch->onTouchMoved = [](Touch&) {};
    touch->onTouchEnded = [](Touch&) {};
    touch->onTouchCancelled = [](Touch&) {};
    director.eventDispatcher().addListenerWithSceneGraphPriority(touch, this);

    chosen_ = 0;
    busy_ = false;

    auto home = MenuItemImage::create("home.png", "home.png", [this](MenuItemImage* s) { eventHandler(s); });
    home->setName("home");
    home->setPosition(178.98f, 47.f);
    home_ = home.get();
    auto menu = Menu::create({home});
    menu->setPosition(0.f, 0.f);
    buttonMenu_ = menu.get();
    addChild(menu, 4, "buttonMenu");

    sound_.addSoundButton(798.72f, 47.f, this);
    sound_.playbackGroundMusic("sounds/bg.mp3");

    Ref<Node> root = SceneReader::createNode("selection.csb");
    if (!root) {
        warn("GamePlaySceneSelection: selection.csb could not be loaded; the map is empty");
        root = Node::create();
    }
    root_ = root.get();
    addChild(root, 1);

    bg_ = findChild(root_, "bg");
    // Until they are set up the level buttons take a touch and do nothing with it: it is refused.
    for (int i = 0; bg_ && i < kLevelButtons; ++i) {
        if (auto* button = dynamic_cast<Button*>(bg_->findDescendant("Button_" + std::to_string(i))))
            button->addTouchEventListener([this](Button*, Button::TouchEvent event) {
                if (event == Button::TouchEvent::Began)
                    TouchVerdict(*this).refuse("the level buttons answer 3 s after the map shows");
            });
    }
    fishes_ = runTimeline(findChild(bg_, "fish"), "fishes.csb");
    btns_ = runTimeline(findChild(bg_, "BtnsAnimation"), "btns.csb");
    birds_ = runTimeline(findChild(bg_, "birds"), "birds.csb");
    indication_ = findChild(bg_, "indication");
    star_ = runTimeline(indication_, "starIndication.csb");
    if (indication_) indication_->setVisible(false);
    boats_ = runTimeline(findChild(bg_, "boats"), "boats.csb");
    tree1_ = runTimeline(findChild(bg_, "tree1"), "TreeSkeleton1.csb");
    tree2_ = runTimeline(findChild(bg_, "tree2"), "TreeSkeleton2.csb");
    // Two timelines from one file on the same root: zoom_ plays ZoomAni once and level_ loops
    // levelAni, each with its own playing state.
    zoom_ = runTimeline(root_, "selection.csb");
    level_ = runTimeline(root_, "selection.csb");

    auto hand = Sprite::create("hand-XS.png");
    hand->setName("hintHand");
    hand->setPosition(293.f, 109.f);
    hand->setVisible(false);
    hand_ = hand.get();
    addChild(hand, 7);
    shakeNodeEase(hand_, 0.f, -15.f, 0.5f);
    // Writing 1 as the hand is shown makes later visits find a non-zero value and leave it hidden,
    // until something resets the setting.
    if (keys::hand.get() == 0) {
        keys::hand.set(1);
        hand_->setVisible(true);
    }

    // ZoomAni starts at 0.5 s and the loops at 0.5 + 3.0 = 3.5 s. The level buttons, set up at 3.0
    // s by the action below, come half a second before the loops.
    runAction(sequence(
        wait(0.5f), call([this] { play(zoom_, "ZoomAni", false); }),
        wait(3.0f), call([this] {
            if (indication_) indication_->setVisible(true);
            play(btns_, "btnsAni", true);
            play(level_, "levelAni", true);
            play(fishes_, "fishAni", true);
            play(birds_, "birdsAni", true);
            play(star_, "starAni", true);
            play(boats_, "boatAni", true);
            play(tree1_, "TreeAnimation", true);
            play(tree2_, "TreeAnimation1", true);
        })));
    root_->runAction(sequence(wait(0.f), wait(kButtonsLiveAfter), call([this] { setUpLevelButtons(); })));

    // A null dialog is skipped. Z-order 10 puts it over the hint hand at 7 and the button menu at
    // 4.
    if (Ref<Node> exitDialog = createExitDialog()) addChild(exitDialog, 10);
    addTopCover();
    return true;
}

// Needs buttonMenu_, so init must have built the menu before this call.
Ref<Node> GamePlaySceneSelection::createExitDialog() {
    return exitMenu::createExitMenu(buttonMenu_, this);
}

void GamePlaySceneSelection::setUpLevelButtons() {
    // Made before the buttons get their callbacks, because levelButtonTouched uses sparkle_
    // without a null test. It waits off the map, not started, until a button is chosen.
    auto sparkle = ParticleSystem::create("particles/successSparkle_small.plist");
    sparkle->setName("sparkle");
    sparkle->setAutoStart(false);
    sparkle->setGlobalZOrder(100.f);
    sparkle->setPosition(-100.f, -100.f);
    sparkle_ = sparkle.get();
    if (bg_) bg_->addChild(sparkle, 1);
    else addChild(sparkle, 1);

    if (!bg_) return;
    for (int i = 0; i < kLevelButtons; ++i) {
        // A missing button is reported by the lookup and skipped; the others work.
        auto* button = dynamic_cast<Button*>(findChild(bg_, "Button_" + std::to_string(i)));
        if (!button) continue;
        // Every kind of touch event is passed on, so a level opens at the press and not at the
        // release. Later events of that touch find busy_ set and do nothing; only a new press is
        // recorded as refused.
        button->addTouchEventListener([this, i](Button* sender, Button::TouchEvent event) {
            if (event == Button::TouchEvent::Began && (busy_ || !isSceneTouchEnable()))
                TouchVerdict(*this).refuse(busy_ ? "a level is opening" : "touch is switched off");
            levelButtonTouched(sender, i);
        });
    }
}

void GamePlaySceneSelection::levelButtonTouched(Button* button, int index) {
    if (busy_ || !isSceneTouchEnable()) return;
    // Cleared nowhere but in init, so one selection layer opens at most one level.
    busy_ = true;
    chosen_ = index;
    buttonMenu_->setEnabled(false);

    const int cheer = engine::director().random().range(0, 1);
    sound_.playEffect("sounds/ex_" + std::to_string(cheer) + ".mp3", false);

    // The sparkle lives in "bg"; the button may sit deeper in the map.
    Node* from = button->parent() ? button->parent() : bg_;
    // The button's position is in its parent's space, so it goes through world space into that of
    // the sparkle's parent. With an unscaled parent whose origin is at (100, 50) in bg, a button
    // at (20, 10) puts the sparkle at (120, 60).
    sparkle_->setPosition(sparkle_->parent()->convertToNodeSpace(from->convertToWorldSpace(button->position())));
    sparkle_->resetSystem();

    // From here no touch reaches the map during the 1.2 s wait; the change of scene is an action
    // and needs no listener.
    engine::director().eventDispatcher().removeAllEventListeners();

    sparkle_->setVisible(true);
    sound_.playEffect("sounds/selection.mp3", false);
    const unsigned level = static_cast<unsigned>(index) + 1;
    runAction(sequence(wait(1.2f), call([this, level] {
        runScene(levelScene(level));
        if (level == 1) sound_.stopAllEffect();
    })));
}

void GamePlaySceneSelection::eventHandler(MenuItemImage* sender) {
    if (sender != home_) return;
    stopAllActions();
    sound_.stopAllEffect();
    home_->setEnabled(false);
    sound_.playEffect("sounds/selection.mp3", false);
    // Must come before the main menu is created, or listeners registered during its creation would
    // be removed as well.
    engine::director().eventDispatcher().removeAllEventListeners();
    runScene(MainMenu::createScene());
    sound_.stopAllEffect();
}

bool GamePlaySceneSelection::onTouchBegan(Touch&) { return !busy_; }

void GamePlaySceneSelection::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    sound_.stopAllEffect();
}
