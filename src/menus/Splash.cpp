/*
 * Shows the logo while the promotion data is fetched, then opens the main menu. init resets the
 * cached promotion values, starts the fetch and sets a timer on the logo node; the animation and
 * jingle wait for the end of the transition. The timer leads to loadNextScene, where leaving_
 * makes sure that the change of scene is started once.
 */
#include "menus/Splash.h"

#include "ads/Promotion.h"
#include "screen/Screen.h"
#include "screen/loadAd.h"
#include "settings/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "menus/MainMenu.h"

using namespace engine;
using namespace engine::act;

Splash::Splash() { loadAd::prefetchPictures(); }

Ref<Splash> Splash::create() { return createScreen<Splash>("Splash"); }

Ref<Scene> Splash::createScene() { return wrapInScene(create()); }

bool Splash::init() {
    engine::director().textureCache().removeAll();
    // The reset comes before callForLinks below, so it cannot wipe what the new fetch stores.
    keys::writeAll(keys::promotionResetValues());

    auto sparkle = ParticleSystem::create("particles/onPodium.plist");
    sparkle->setPosition(480.f, 270.f);
    sparkle->setAutoStart(false);
    sparkle->stopSystem();
    podiumSparkle_ = sparkle.get();
    addChild(sparkle, 6);

    Ref<Node> root = SceneReader::createNode("splashLandQuorvane.csb");
    logoTimeline_ = SceneReader::createTimeline("splashLandQuorvane.csb");
    if (logoTimeline_) logoTimeline_->gotoFrameAndPause(0);
    log("enter1");
    if (!root) root = Node::create();  // a missing logo still leaves the timer running
    root->setPosition(480.f, 320.f);
    root->setAnchorPoint({0.5f, 0.5f});
    logoRoot_ = root.get();
    addChild(root, 0);
    if (logoTimeline_) root->runAction(logoTimeline_);

    promotion().callForLinks();

    root->runAction(sequence(wait(5.0f), call([this] {
        // loadNextScene is public and may have run already; in that case the requests are left
        // alone. Otherwise the 5 s here and its 1 s wait make 6 s.
        if (leaving_) return;
        engine::http().cancelAll();
        loadNextScene();
    })));
    return true;
}

void Splash::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    if (logoTimeline_) logoTimeline_->play("timeLineSN", false);
    runAction(sequence(wait(1.0f), call([this] {
        podiumSparkle_->resetSystem();
        sound_.playEffect("allPubSounds/quorvane.mp3", false);
    }), wait(1.66f)));
}

void Splash::loadNextScene() {
    if (leaving_) return;
    log("load next scene crash");
    leaving_ = true;
    runAction(sequence(wait(1.0f), call([this] {
        // The listeners go before the menu is created, because its init registers new ones that a
        // later removal would take away as well.
        engine::director().eventDispatcher().removeAllEventListeners();
        runScene(MainMenu::createScene());
    })));
}
