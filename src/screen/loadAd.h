#pragma once
// The interstitial hooks a level holds (through its frame): the loading screen that covers the
// level while the Java side prepares an interstitial, the bridge callbacks that answer it, and
// the banner slot the level is shrunk for when it closes. The hooks run their timing on their
// owner, the screen that holds them, and answer the bridge only while it is alive.
//
// The loading screen covers a level while the Java side prepares an interstitial. Its timing
// follows the stored "useCase", "load" and "show" (the promotion feed may change them):
// - use cases 1 and 2: the bar waits 1 s, fills in "load" seconds, the screen closes 0.2 s
//   later; the interstitial is shown "show" + 1 seconds after the screen opened;
// - use case 3: the interstitial is shown after 0.2 s and the screen closes 0.2 s later;
// - any other value is taken as use case 2, so the screen always closes.
// The host's "onCloseReturn" closes it at once. "isOnLoading" is true exactly while it is up.

#include "screen/loadBanner.h"
#include "ads/NativeBridge.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class Menu;
class Sprite;
class ProgressBar;
class ParticleSystem;
}  // namespace engine

class loadAd {
public:
    // The hooks of `owner` (the screen that holds them); starts prefetchPictures().
    explicit loadAd(engine::Node& owner);
    loadAd(const loadAd&) = delete;
    loadAd& operator=(const loadAd&) = delete;

    // Starts decoding the loading screen's and the exit dialog's pictures, which a screen shows
    // on its first frame, while the screen is being made.
    static void prefetchPictures();

    // Keeps `layer` (covered, then shrunk for the banner) and `menu` (disabled while the screen
    // is up; may be null), then showImage(). The levels pass their own layer and no menu.
    void loadInterAd(engine::Node* layer, engine::Menu* menu);
    // Builds the loading screen on the host layer, asks for the interstitial and starts the
    // timing of the stored use case.
    void showImage();
    // Bridge callback "onCloseReturn": the interstitial was closed; closes the loading screen
    // if it is still up and shrinks the host layer again for the banner.
    void onCloseReturn(engine::Node* node, const NativeBridge::Params& params);
    // Bridge callback "returnFromAD": only a log line.
    void returnFromAD(engine::Node* node, const NativeBridge::Params& params);

    // Whether the loading screen is up.
    bool isLoadingScreenUp() const { return !loadingRoot_.expired(); }
    // The loading screen's parts while it is up (null otherwise).
    engine::Sprite* loadingRoot() const;
    engine::ProgressBar* progressBar() const;
    engine::Sprite* loadingTitle() const;
    engine::ParticleSystem* titleSparkle() const;

private:
    void buildLoadingScreen();
    void startTiming();
    // Asks the Java side to show the interstitial, with "onCloseReturn" waiting for its close.
    void callInterstitial();
    // The first part of the closing: "isOnLoading" false, "showAd", the banner shrink.
    void closeForBanner(const char* logLine);
    // The last part: the loading screen goes and the host menu comes back.
    void removeLoadingScreen();
    void registerOnHost(const char* name, void (loadAd::*callback)(engine::Node*, const NativeBridge::Params&));

    engine::Node& owner_;
    loadBanner banner_;
    engine::Weak<engine::Node> hostLayer_;
    engine::Weak<engine::Node> hostMenu_;  // a Menu, or empty
    // The loading screen: the root owns the rest through the tree; the plain pointers are valid
    // while the root is alive.
    engine::Weak<engine::Node> loadingRoot_;
    engine::Sprite* textPanel_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::Sprite* publisher_ = nullptr;
    engine::Sprite* strip_ = nullptr;
    engine::ProgressBar* progressBar_ = nullptr;
    engine::ParticleSystem* titleSparkle_ = nullptr;
    // Design points: strip and text panel in the root's space, publisher and title in the text
    // panel's.
    engine::Vec2 stripPoint_;
    engine::Vec2 textPanelPoint_;
    engine::Vec2 publisherPoint_;
    engine::Vec2 titlePoint_;
};
