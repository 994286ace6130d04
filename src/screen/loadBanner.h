#pragma once
// The banner slot a screen holds: which layer is shrunk when a banner ad is shown. The Java
// side reports the banner's height in pixels ("adData", with "scaleY" true, stored by the
// bridge); from then on a shrunk layer is scaled vertically, anchored at the bottom, so a strip
// of that height stays free at the top of the screen.

#include "ads/NativeBridge.h"

namespace engine {
class Node;
}

class loadBanner {
public:
    // The main menu's play button: when no banner is reported yet ("scaleY" false), makes
    // `layer` the banner target and asks for a banner (whatever "bannerAllowed" says);
    // otherwise shrinks `layer` for the known banner.
    void loadBannerAd(engine::Node* layer);
    // With a reported banner: sends "showAd" and shrinks `layer` for it. Without one: asks for
    // a banner with `layer` as target when "bannerAllowed" is true, else does nothing.
    void setSceneScale(engine::Node* layer);
    // Asks the Java side for a banner ("loadAdMobBanner") and registers "returnFromBanner" on
    // the banner target.
    void setScale();
    // The bridge callback "returnFromBanner"; does nothing (the bridge takes the report).
    static void returnFromBanner(engine::Node* node, const NativeBridge::Params& params);

    // The banner arithmetic of ads/BannerScale.h (kept here for the screens that ask for it).
    static float sceneScaleFor(int bannerHeight);

    engine::Node* bannerTarget() const { return bannerTarget_; }

private:
    engine::Node* bannerTarget_ = nullptr;  // not owned
};
