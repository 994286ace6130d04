/*
 * Covers a level's layer with a loading screen while an interstitial is asked for, then takes it
 * away by timer or when the host answers. loadInterAd() stores weak handles and calls showImage(),
 * which builds the node tree and starts the timing; the timed steps then run callInterstitial(),
 * closeForBanner() and removeLoadingScreen(). The bridge callbacks share one group, so each stage
 * drops the hook of the one before. The weak root handle decides whether the screen is up, and the
 * raw part pointers may be used only while it is alive.
 */
#include "screen/loadAd.h"

#include "settings/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;
using namespace engine::act;

namespace {

const NativeBridge::Params kBundle{{"bundleid", "loadADMob"}};
constexpr const char* kAdGroup = "AdSelectors";
// Tags the loading screen's chain on the screen itself, so a new loading screen replaces it.
constexpr int kTimingTag = 0x10ad;

// The loading screen's pictures, and the exit dialog's scene files (with and without a promotion).
const std::vector<std::string> kLoadingPictures{"Adloading/bg.png",    "Adloading/textBg.png", "Adloading/pub.png",
                                                "Adloading/title.png", "Adloading/strip.png",  "Adloading/bar.png"};
constexpr const char* kExitDialogFiles[] = {"exitMenu.csb", "exitMenuLand.csb"};

}  // namespace

loadAd::loadAd(Node& owner) : owner_(owner) { prefetchPictures(); }

void loadAd::prefetchPictures() {
    engine::director().textureCache().prefetch(kLoadingPictures);
    for (const char* file : kExitDialogFiles) SceneReader::prefetchPictures(file);
}

// ---------------------------------------------------------------- the parts while up

Sprite* loadAd::loadingRoot() const {
    return isLoadingScreenUp() ? static_cast<Sprite*>(loadingRoot_.lock().get()) : nullptr;
}
// The host layer can be destroyed without removeLoadingScreen() having run, which leaves
// progressBar_ set but dangling; asking the weak root first turns that case into null. The two
// getters below work the same way.
ProgressBar* loadAd::progressBar() const { return isLoadingScreenUp() ? progressBar_ : nullptr; }
Sprite* loadAd::loadingTitle() const { return isLoadingScreenUp() ? title_ : nullptr; }
ParticleSystem* loadAd::titleSparkle() const { return isLoadingScreenUp() ? titleSparkle_ : nullptr; }

// ---------------------------------------------------------------- opening

void loadAd::loadInterAd(Node* layer, Menu* menu) {
    hostLayer_ = layer ? layer->weak() : Weak<Node>{};
    hostMenu_ = menu ? menu->weak() : Weak<Node>{};
    showImage();
}

void loadAd::showImage() {
    if (hostLayer_.expired()) {
        log("loadAd: no layer to cover; no interstitial asked for");
        return;
    }
    // A second call while the screen is up replaces it rather than stacking two.
    if (const auto old = loadingRoot_.lock()) old->removeFromParent();
    // Removing the old root does not stop the chain that runs on the owner, so it is stopped by
    // tag; otherwise the earlier call's interstitial request could still fire during the new
    // screen.
    owner_.stopActionByTag(kTimingTag);
    buildLoadingScreen();
    startTiming();
}

void loadAd::buildLoadingScreen() {
    const auto host = hostLayer_.lock();
    const Size visible = engine::director().visibleSize();
    const float w = visible.width, h = visible.height;

    const auto root = Sprite::create("Adloading/bg.png");
    root->setAnchorPoint({0.f, 0.f});
    root->setPosition(0.f, 0.f);
    host->addChild(root, 16);
    loadingRoot_ = root;
    if (const auto menu = hostMenu_.lock()) static_cast<Menu*>(menu.get())->setEnabled(false);

    // The strip sits at 0.16 and the text panel at 0.63 of the visible height: 102.4 and 403.2
    // when it is 640.
    stripPoint_ = {w / 2, h / 2 - 0.34f * h};
    textPanelPoint_ = {w / 2, h / 2 + 0.13f * h};

    keys::isOnLoading.set(true);
    nativeBridge().sendMessage("hideAd");
    // A banner may have shrunk the host earlier through setSceneScale(). The loading screen is its
    // child and would shrink with it, so full height is restored here, and the closing steps ask
    // for the shrink again.
    host->setScaleY(1.f);

    const auto background = Sprite::create("Adloading/bg.png");
    background->setPosition(w / 2, h / 2);
    if (w < h) background->setRotation(90.f);
    root->addChild(background, 1);

    const auto panel = Sprite::create("Adloading/textBg.png");
    panel->setPosition(textPanelPoint_);
    root->addChild(panel, 2);
    textPanel_ = panel.get();
    const Size text = panel->contentSize();
    // 25.7 percent above the panel's middle is 0.757 of its height, and the title's 3.7 percent
    // below is 0.463: 151.4 and 92.6 for a panel 200 high.
    publisherPoint_ = {text.width / 2, text.height / 2 + text.height * 25.7f / 100};
    titlePoint_ = {text.width / 2, text.height / 2 - text.height * 3.7f / 100};

    const auto publisher = Sprite::create("Adloading/pub.png");
    publisher->setPosition(publisherPoint_);
    panel->addChild(publisher, 2);
    publisher_ = publisher.get();

    const auto title = Sprite::create("Adloading/title.png");
    title->setPosition(titlePoint_);
    panel->addChild(title, 2);
    title_ = title.get();

    const auto strip = Sprite::create("Adloading/strip.png");
    strip->setPosition(stripPoint_);
    root->addChild(strip, 3);
    strip_ = strip.get();

    const auto bar = ProgressBar::create("Adloading/bar.png");
    bar->setPosition(stripPoint_);
    bar->setMidpoint({0.f, 0.5f});
    bar->setBarChangeRate({1.f, 0.f});
    bar->setPercentage(0.f);
    root->addChild(bar, 2);
    progressBar_ = bar.get();

    const auto sparkle = ParticleSystem::create("Adloading/title.plist");
    sparkle->setPosition(panel->position());
    root->addChild(sparkle, 2);
    sparkle->resetSystem();
    titleSparkle_ = sparkle.get();

    // Both loops run at once and add up, since each moveBy applies only its own offset. The bob
    // takes 2 s and the sway 4.2 s, so the combined path repeats after 42 s.
    title->runAction(repeatForever(sequence(moveBy(1.0f, {0.f, 10.f}), moveBy(1.0f, {0.f, -10.f}))));
    title->runAction(repeatForever(sequence(moveBy(2.1f, {5.f, 0.f}), moveBy(2.1f, {-5.f, 0.f}))));
}

// ---------------------------------------------------------------- timing

void loadAd::startTiming() {
    auto& bridge = nativeBridge();
    bridge.removeCallbacksOfGroup(kAdGroup);
    registerOnHost("returnFromAD", &loadAd::returnFromAD);
    bridge.sendMessage("requestAdMobInterstitial", kBundle);

    // The fallbacks equal the values in keys::launchValues(), so a missing key gives the same
    // timing as a fresh start.
    int useCase = keys::useCase.get(2);
    const int loadSeconds = keys::load.get(5);
    const int showSeconds = keys::show.get(1);
    if (useCase < 1 || useCase > 3) {
        // No timing is defined for it; without one the screen would stay up for ever.
        warnf("loadAd: unknown useCase %d, timed as use case 2", useCase);
        useCase = 2;
    }

    // The chains capture a weak handle of the owner: the progress bar's chain may outlive the
    // screen when the host layer is another node.
    const Weak<Node> owner = owner_.weak();
    auto onSelf = [this, owner](void (loadAd::*step)()) {
        return call([this, owner, step] {
            if (owner.lock()) (this->*step)();
        });
    };
    auto closeWith = [this, owner](const char* line) {
        return call([this, owner, line] {
            if (owner.lock()) closeForBanner(line);
        });
    };

    // Here the bar stays empty and "load" and "show" have no effect: the request goes out at 0.2
    // s, and closeForBanner() and the removal both follow at 0.4 s.
    if (useCase == 3) {
        owner_.runAction(sequence(wait(0.2f), onSelf(&loadAd::callInterstitial), wait(0.2f),
                           closeWith("i am back form another hell"), onSelf(&loadAd::removeLoadingScreen)))
            ->setTag(kTimingTag);
        return;
    }
    // With load 5 and show 1 the bar is full at 6 s and the screen is gone at 6.2 s, while the
    // interstitial is asked for at 2 s. The closing runs on the bar, so onCloseReturn() can cancel
    // it with stopAllActions().
    progressBar_->runAction(sequence(wait(1.0f), progressTo(static_cast<float>(loadSeconds), 100.f),
                                     closeWith("i am back form hell"), wait(0.2f),
                                     onSelf(&loadAd::removeLoadingScreen)));
    owner_.runAction(sequence(wait(static_cast<float>(showSeconds) + 1.f), onSelf(&loadAd::callInterstitial)))
        ->setTag(kTimingTag);
}

void loadAd::callInterstitial() {
    auto& bridge = nativeBridge();
    bridge.removeCallbacksOfGroup(kAdGroup);
    registerOnHost("onCloseReturn", &loadAd::onCloseReturn);
    bridge.sendMessage("loadAdMobInterstitial", kBundle);
}

void loadAd::registerOnHost(const char* name, void (loadAd::*callback)(Node*, const NativeBridge::Params&)) {
    // The callback runs on the host layer, the screen that asked, while the hooks' owner lives.
    nativeBridge().addCallback(kAdGroup, name,
        [this, owner = owner_.weak(), callback](Node* target, const NativeBridge::Params& params) {
            if (owner.lock()) (this->*callback)(target, params);
        },
        hostLayer_.lock().get());
}

// ---------------------------------------------------------------- closing

void loadAd::closeForBanner(const char* logLine) {
    keys::isOnLoading.set(false);
    nativeBridge().sendMessage("showAd");
    banner_.setSceneScale(hostLayer_.lock().get());
    log(logLine);
}

// May run from a timed chain, even the bar's own, or from the host's callback. The weak handle is
// reset explicitly, so isLoadingScreenUp() turns false even if something still holds the root for
// a moment.
void loadAd::removeLoadingScreen() {
    if (const auto root = loadingRoot_.lock()) root->removeFromParent();
    loadingRoot_.reset();
    textPanel_ = title_ = publisher_ = strip_ = nullptr;
    progressBar_ = nullptr;
    titleSparkle_ = nullptr;
    if (const auto menu = hostMenu_.lock()) static_cast<Menu*>(menu.get())->setEnabled(true);
}

// The timer may have closed the screen already, in which case progressBar_ is null, so the state
// is read once up front. Stopping the bar keeps its pending closing steps from running later.
void loadAd::onCloseReturn(Node*, const NativeBridge::Params&) {
    log("i am called onCloseReturn");
    const bool up = isLoadingScreenUp();
    if (up) progressBar_->stopAllActions();
    banner_.setSceneScale(hostLayer_.lock().get());
    keys::isOnLoading.set(false);
    if (up) removeLoadingScreen();
}

void loadAd::returnFromAD(Node*, const NativeBridge::Params&) { log("i am called returnFromAD"); }
