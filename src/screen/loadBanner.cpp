/*
 * Makes room for a banner by scaling a layer vertically once a banner has been reported, and asks
 * the Java side for one until then. The stored "scaleY" flag picks the path: while it is false
 * both entry points lead to setScale(), though setSceneScale() gets there only if "bannerAllowed"
 * is true.
 */
#include "screen/loadBanner.h"

#include "ads/BannerScale.h"
#include "settings/SettingsKeys.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace {
const NativeBridge::Params kBundle{{"bundleid", "loadADMob"}};
}

void loadBanner::loadBannerAd(engine::Node* layer) {
    if (!keys::scaleY.get(false)) {
        bannerTarget_ = layer;
        setScale();
    } else {
        setSceneScale(layer);
    }
}

void loadBanner::setSceneScale(engine::Node* layer) {
    if (!keys::scaleY.get(false)) {
        if (keys::bannerAllowed.get(false)) {
            bannerTarget_ = layer;
            setScale();
        }
        return;
    }
    nativeBridge().sendMessage("showAd");
    const float scale = sceneScaleFor(keys::adData.get());
    // "showAd" has already gone out by now, so a null layer, which loadAd passes when its host is
    // gone, skips only the scaling.
    if (!layer) return;
    layer->setAnchorPoint({0.f, 0.f});
    layer->setScaleY(scale);
}

void loadBanner::setScale() {
    auto& bridge = nativeBridge();
    bridge.sendMessage("loadAdMobBanner", kBundle);
    bridge.removeCallbacksOfGroup("bannerSel");
    // The callback runs on the banner target while it is alive.
    bridge.addCallback("bannerSel", "returnFromBanner", &loadBanner::returnFromBanner, bannerTarget_);
}

void loadBanner::returnFromBanner(engine::Node*, const NativeBridge::Params&) {}

float loadBanner::sceneScaleFor(int bannerHeight) { return bannerSceneScale(bannerHeight); }
