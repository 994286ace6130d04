/*
 * Stores the start-up settings while the screen is being set up, then moves on to the splash
 * shortly after the transition has finished.
 */
#include "menus/Policy.h"

#include "screen/Screen.h"
#include "screen/loadAd.h"
#include "settings/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "menus/Splash.h"

using namespace engine::act;

Policy::Policy() { loadAd::prefetchPictures(); }

engine::Ref<Policy> Policy::create() { return createScreen<Policy>("Policy"); }

engine::Ref<engine::Scene> Policy::createScene() { return wrapInScene(create()); }

bool Policy::init() {
    engine::director().textureCache().removeAll();
    keys::writeAll(keys::launchValues());
    return true;
}

void Policy::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    // The splash is created inside the callback, so its init runs after the launch values were
    // written.
    runAction(sequence(wait(0.4f), call([this] { runScene(Splash::createScene()); })));
}
