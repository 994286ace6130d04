/*
 * Shows the level-complete panel and turns a touch on one of its buttons into a change of scene.
 * init builds the panel and looks up its parts, but touches are refused until showLevel has run
 * its entrance and set touchReady_. After that onTouchBegan tests the buttons' boxes itself, and
 * replay and next go through runSceneNumber.
 */
#include "menus/LevelUp.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Events.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Menu.h"
#include "menus/GamePlaySceneSelection.h"
#include "screen/Routes.h"
#include "screen/TouchVerdict.h"

using namespace engine;
using namespace engine::act;

Ref<LevelUp> LevelUp::createLevelUp(Menu* menu, Node* layer, unsigned levelNumber) {
    return create(menu, layer, levelNumber);
}

Ref<LevelUp> LevelUp::create(Menu* menu, Node* layer, unsigned levelNumber) {
    auto popup = std::make_shared<LevelUp>();
    popup->setName("LevelUp");
    if (!popup->init(menu, layer, levelNumber)) return nullptr;
    return popup;
}

Ref<LevelUp> LevelUp::create(unsigned levelNumber) { return create(nullptr, nullptr, levelNumber); }

bool LevelUp::init(Menu* menu, Node* layer, unsigned levelNumber) {
    levelLayer_ = layer;
    level_ = levelNumber;

    auto listener = TouchListener::create();
    listener->swallowTouches = true;
    listener->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
    engine::director().eventDispatcher().addListenerWithSceneGraphPriority(listener, this);

    touchReady_ = false;

    Ref<Node> root = SceneReader::createNode("levelUpMenu.csb");
    // An empty node stands in for the panel, so init still returns true and create gives a popup
    // without buttons, not null.
    if (!root) {
        warn("LevelUp: levelUpMenu.csb could not be loaded; the popup has no buttons");
        root = Node::create();
    }
    // Nothing in this class turns the menu on again; the popup's buttons leave by changing the
    // scene.
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    root->setPosition(480.f, 320.f);
    root->setAnchorPoint({0.5f, 0.5f});
    root_ = root.get();
    addChild(root, 15);
    root_->setGlobalZOrder(10.f);

    timeline_ = SceneReader::createTimeline("levelUpMenu.csb");
    if (timeline_) root_->runAction(timeline_);

    bg_ = findChild(root_, "bg");
    home_ = findChild(bg_, "home");
    next_ = findChild(bg_, "next");
    refresh_ = findChild(bg_, "refresh");
    if (auto* number = dynamic_cast<Sprite*>(findChild(bg_, "levelNo")))
        number->setTexture("levelupNumebrs/" + std::to_string(level_) + ".png");

    for (int i = 0; i < 3; ++i) {
        const std::string name = "particleStar" + std::to_string(i + 1);
        starParticles_[i] = dynamic_cast<ParticleSystem*>(findChild(bg_, name));
        // Kept still until showLevel restarts the ones that were earned.
        if (starParticles_[i]) starParticles_[i]->stopSystem();
    }
    return true;
}

void LevelUp::showLevel() {
    runAction(sequence(
        call([this] {
            sound_.playEffect("sounds/congratulation.mp3", false);
            if (timeline_) timeline_->play("enter", false);
        }),
        wait(0.f),
        call([this] {
            touchReady_ = true;
            // A draw of 0 gives 1 star: "star1" plays and only the first particle system restarts.
            // A draw of 1 gives 2: "star2" plays and the second restarts after the first.
            stars_ = engine::director().random().range(0, 1) + 1;
            if (timeline_) timeline_->play("star" + std::to_string(stars_), false);
            runAction(sequence(
                wait(0.f), call([this] { if (starParticles_[0]) starParticles_[0]->resetSystem(); }),
                wait(0.f), call([this] {
                    if (stars_ == 2 && starParticles_[1]) starParticles_[1]->resetSystem();
                })));
        })));
}

bool LevelUp::onTouchBegan(Touch& touch) {
    if (!touchReady_) {
        // The popup is built but has not come in: a touch goes on to the level below.
        TouchVerdict(*this).refuse("the level-complete popup's buttons answer once it has come in");
        return false;
    }
    // The buttons are children of bg_, so their bounding boxes are in its space and the touch must
    // be converted before the test.
    const Vec2 p = bg_ ? bg_->convertToNodeSpace(touch.location) : touch.location;
    // Sounds for a touch anywhere once the popup is ready, not only on a button.
    sound_.playEffect("sounds/selection.mp3", false);

    auto inside = [p](Node* button) { return button && button->boundingBox().containsPoint(p); };
    auto& events = engine::director().eventDispatcher();
    if (inside(home_)) {
        // The old listeners go before the new scene is built: the selection layer registers its
        // own in init, and removing afterwards would take those too. The other two branches keep
        // the same order.
        events.removeAllEventListeners();
        runScene(GamePlaySceneSelection::createScene());
    } else if (inside(refresh_)) {
        events.removeAllEventListeners();
        runSceneNumber(level_);
    } else if (inside(next_)) {
        events.removeAllEventListeners();
        runSceneNumber(level_ + 1);
    }
    return false;
}

void LevelUp::runSceneNumber(unsigned n) {
    if (auto scene = levelScene(n)) runScene(scene);
}
