#include "ads/loadAd.h"

#include "engine/core/Log.h"

// The interstitial side is filled in with the native bridge.
void loadAd::loadInterAd() {}
void loadAd::showImage() {}
void loadAd::onCloseReturn() {}
void loadAd::returnFromAD() { engine::log("i am called returnFromAD"); }
