#pragma once
// The first base of every screen: the engine's layer with a slot for the layer that is shrunk
// when a banner ad is shown.

#include "engine/scene/Scene.h"

class loadBanner : public engine::Layer {
public:
    loadBanner() = default;
    ~loadBanner() override { bannerTarget_ = nullptr; }

    // Asks the host for a banner and shrinks `layer` for it when one is already reported.
    void loadBannerAd(engine::Node* layer);
    // Shrinks `layer` vertically for the banner, when banners are allowed and one is shown.
    void setSceneScale(engine::Node* layer);
    // Shrinks `layer` to the given vertical scale, anchored at the bottom.
    void setScale(engine::Node* layer, float scaleY);
    // The host's banner callback; does nothing.
    void returnFromBanner();

protected:
    engine::Node* bannerTarget_ = nullptr;  // not owned
};
