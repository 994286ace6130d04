#include "ads/loadBanner.h"

// The banner side is filled in with the native bridge.
void loadBanner::loadBannerAd(engine::Node* layer) { bannerTarget_ = layer; }
void loadBanner::setSceneScale(engine::Node* layer) { bannerTarget_ = layer; }
void loadBanner::setScale(engine::Node* layer, float scaleY) {
    if (layer) layer->setScaleY(scaleY);
}
void loadBanner::returnFromBanner() {}
