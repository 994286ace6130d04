/*
 * Runs the promotion panel over a host layer: a downloaded picture, a cycling thumbnail, a privacy
 * notice and the exit dialog. init takes over the stored ready flags, loads the nodes and, for the
 * promotion and the exit dialog separately, either uses the defaults or sends a request whose
 * success lets the cached list be used. After that, touches and the back key decide which popup
 * opens or closes, guided by privacyShown_, exit_.shown, the two switches and the scene touch
 * gate. Delayed steps open that gate again after a popup's closing animation has started.
 */
#include "menus/mainAd.h"

#include "ads/NativeBridge.h"
#include "ads/ParentalGate.h"
#include "ads/Promotion.h"
#include "settings/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/ui/Menu.h"

using namespace engine;
using namespace engine::act;

namespace {
constexpr int kKeyboardPriority = 3;
constexpr unsigned char kFullyShown = 251;  // opacity from which the promotion picture is up

void send(const char* message) { nativeBridge().sendMessage(message); }

// Whether `world` lies in the node's bounding box (tested in its parent's space). A node
// under a popup shrunk to nothing (the timelines' "out" pose) has no box to touch.
bool hit(const Node* node, Vec2 world) {
    if (!node || !node->parent()) return false;
    // The walk covers the ancestors' scale but not visibility, so callers test isVisible()
    // themselves where it matters.
    for (const Node* n = node->parent(); n; n = n->parent())
        if (n->scaleX() == 0.f || n->scaleY() == 0.f) return false;
    return node->boundingBox().containsPoint(node->parent()->convertToNodeSpace(world));
}
}  // namespace

Ref<mainAd> mainAd::createmainAd(Menu* menu, Node* layer) {
    // The panel needs a shared owner before init runs, since init takes a weak reference from
    // self().
    auto panel = std::make_shared<mainAd>();
    panel->setName("mainAd");
    if (!panel->init(menu, layer)) return nullptr;
    return panel;
}

mainAd::~mainAd() {
    // The keyboard listener is registered with a fixed priority and not against a node, so the
    // panel has to take it out itself.
    if (keyboard_) engine::director().eventDispatcher().removeListener(keyboard_.get());
}

bool mainAd::init(Menu* menu, Node* layer) {
    hostMenu_ = menu;
    hostLayer_ = layer;
    tileSize_ = 150.f;
    onMain_ = keys::isOnMain.get(false);
    // The three ready flags are read once. A download that finishes later changes nothing in this
    // panel; the next one made will see it.
    adReady_ = keys::downloadAdImageComplete.get(false);
    exitReady_ = keys::downloadExitImageComplete.get(false);
    thumbReady_ = keys::downloadThumbImageComplete.get(false);
    // Listeners and requests can outlive the panel. They hold it weakly, and once it is gone the
    // lock gives null and the callback does nothing.
    Weak<Node> weak = self();
    auto touch = TouchListener::create();
    touch->swallowTouches = true;
    touch->onTouchBegan = [weak](Touch& t) {
        if (auto me = std::dynamic_pointer_cast<mainAd>(weak.lock())) return me->onTouchBegan(t);
        return false;
    };
    auto& events = engine::director().eventDispatcher();
    events.addListenerWithSceneGraphPriority(touch, this);
    keyboard_ = KeyboardListener::create();
    keyboard_->onKeyReleased = [weak](KeyCode key) {
        if (auto me = std::dynamic_pointer_cast<mainAd>(weak.lock())) me->onKeyReleased(key);
    };
    events.addListenerWithFixedPriority(keyboard_, kKeyboardPriority);
    keys::isAdShowing.set(false);
    // False and true together stand for the notice-only case: until a list says otherwise,
    // closeNotice leaves the privacy button hidden.
    firstSwitch_ = false;
    secondSwitch_ = true;
    privacyShown_ = privacyClosedByBack_ = false;
    exitPending_ = true;
    thumbIndex_ = 0;

    Ref<Node> root = SceneReader::createNode("mainAd.csb");
    if (root) {
        root->setPosition(480.f, 320.f);
        root->setAnchorPoint({0.5f, 0.5f});
        root->setGlobalZOrder(20.f);
        addChild(root, 0);
        root_ = root.get();
        timeline_ = SceneReader::createTimeline("mainAd.csb");
        if (timeline_) {
            root_->runAction(timeline_);
            timeline_->gotoFrameAndPause(0);
        }
        ad_ = dynamic_cast<Sprite*>(findChild(root_, "ad"));
        // Two nodes are named "cross", one under the picture and one under the modal, so each is
        // looked up below its own parent.
        adCross_ = ad_ ? findChild(ad_, "cross") : nullptr;
        newImg_ = dynamic_cast<Sprite*>(findChild(root_, "newImg"));
        newAppImages_ = newImg_ ? findChild(newImg_, "newAppImages") : nullptr;
        privacyBtn_ = findChild(root_, "privacyBtn");
        if (Node* modal = findChild(root_, "modal")) {
            modalCross_ = findChild(modal, "cross");
            link_ = findChild(modal, "link");
            btnOk_ = findChild(modal, "btnOk");
        }
    }
    if (link_) {
        link_->setPosition(13.f, 220.f);
        link_->setAnchorPoint({0.f, 0.f});
    }
    for (auto [node, ready] : {std::pair<Node*, bool>{ad_, adReady_}, {newImg_, thumbReady_}})
        if (node && !ready) {
            // Hiding alone would not do for the picture: the touch and back key checks read its
            // opacity, not isVisible(), so the opacity goes to 0 as well.
            node->setVisible(false);
            node->setOpacity(0);
        }
    afterwards(1.0f, [this] { enableSceneTouch(); });

    const std::string promotionUrl = Promotion::promotionListUrl();
    // Without a cached list a request would be of no use, because its handler takes the list from
    // the settings. The defaults are used at once.
    if (keys::rulesMetaResponce.get(keys::kNothingCached) == keys::kNothingCached || promotionUrl.empty()) {
        loadDefault();
    } else {
        engine::http().get(promotionUrl, std::string(Promotion::kRequestTag),
            [weak](HttpClient* c, const HttpResponse& r) {
                if (auto me = std::dynamic_pointer_cast<mainAd>(weak.lock())) me->onHttpRequestCompleted(c, r);
            });
    }
    const std::string exitUrl = Promotion::exitListUrl();
    // The exit dialog with promotions needs its downloaded picture; without it the plain dialog is
    // built straight away.
    if (!exitReady_ || exitUrl.empty()) {
        loadDefault2();
    } else {
        HttpClient* client = &engine::http();
        client->get(exitUrl, std::string(Promotion::kRequestTag), [weak](HttpClient* c, const HttpResponse& r) {
            if (auto me = std::dynamic_pointer_cast<mainAd>(weak.lock())) me->onHttpRequestCompleted2(c, r);
        });
        client->setTimeoutForConnect(4);
    }
    return true;
}

void mainAd::afterwards(float seconds, std::function<void()> step) {
    // The step runs as an action of the panel itself, which is why the steps may capture plain
    // this where the request callbacks use a weak reference.
    runAction(sequence(wait(seconds), call(std::move(step))));
}

void mainAd::setHostMenuEnabled(bool enabled) {
    // The host menu may be null, as it is when the main menu creates the panel.
    if (hostMenu_) hostMenu_->setEnabled(enabled);
}

// ---------------------------------------------------------------- the promotion list

void mainAd::loadDefault() {
    // The button must be hidden while the notice is up, since onTouchBegan counts the notice as up
    // only when privacyShown_ is true and the button is not visible.
    if (privacyBtn_) privacyBtn_->setVisible(false);
    enableSceneTouch();
    setScaleY(1.f);
    keys::isAdShowing.set(true);
    privacyShown_ = true;
    afterwards(0.1f, [this] {
        if (timeline_) timeline_->play("policyInComing", false);
    });
}

// The body of the answer is not read. Success with status 200 only opens the way to the list
// cached in rulesMetaResponce; any other outcome brings up the default notice.
void mainAd::onHttpRequestCompleted(HttpClient*, const HttpResponse& response) {
    if (!response.succeeded || response.responseCode != 200) {
        loadDefault();
        return;
    }
    const std::string cached = keys::rulesMetaResponce.get(keys::kNothingCached);
    std::string why;
    // An empty or absent cache skips the parser and leaves why empty, so only a list that the
    // parser gave a reason for refusing is logged.
    const auto list = cached.empty() || cached == keys::kNothingCached ? std::nullopt
                                                                       : Promotion::parsePromotionList(cached, &why);
    if (!list) {
        if (!why.empty()) log("mainAd: the cached promotion list is refused: " + why);
        loadDefault();
        if (newImg_) newImg_->setOpacity(0);
        return;
    }
    firstSwitch_ = list->firstSwitch;
    secondSwitch_ = list->secondSwitch;
    keys::useCase.set(list->useCase);
    keys::load.set(list->load);
    keys::show.set(list->show);
    thumbnailIds_ = list->thumbnailIds;
    promotionId_ = list->promotionId;

    const std::string thumbs = keys::newImagePath.get(keys::kNothingCached);
    if (thumbReady_ && thumbs != keys::kNothingCached && newImg_) {
        newImg_->setTexture(thumbs);
        // The rectangle is set after the texture, so the sheet starts with its first tile.
        showTile(0);
        newImg_->setVisible(true);
        newImg_->setOpacity(255);
        if (newAppImages_) {
            newAppImages_->setVisible(true);
            newAppImages_->setOpacity(255);
            newAppImages_->setPosition(75.9f, 85.76f);
        }
        animateNewApps();
    }

    // With both switches on, no popup is opened and the privacy button stays as it was; the
    // thumbnail set up above still runs.
    if (firstSwitch_ && secondSwitch_) return;
    if (privacyBtn_) privacyBtn_->setVisible(firstSwitch_);
    keys::isAdShowing.set(true);
    if (!adReady_) return;
    // Only first off and second on gives the notice. Second off gives the promotion picture
    // whatever first says; first then decides just whether the privacy button shows.
    const bool notice = !firstSwitch_ && secondSwitch_;
    afterwards(0.1f, [this, notice] {
        if (notice) {
            privacyShown_ = true;
            if (timeline_) timeline_->play("policyInComing", false);
            return;
        }
        if (ad_) {
            ad_->setTexture(keys::adImagePath.get(keys::kNothingCached));
            ad_->setVisible(true);
        }
        // The gate must be open for the picture's cross to answer, and the delayed step in init
        // may not have opened it yet.
        enableSceneTouch();
        if (timeline_) timeline_->play("adIncoming", false);
    });
}

void mainAd::showTile(int index) {
    thumbIndex_ = index;
    // The sheet holds 2 x 2 tiles, counted row by row. With a tile size of 150, index 2 starts at
    // (0, 150) and index 3 at (150, 150).
    if (newImg_) newImg_->setTextureRect({(index % 2) * tileSize_, (index / 2) * tileSize_, tileSize_, tileSize_});
}

void mainAd::animateNewApps() {
    if (!newImg_) return;
    // The remainder brings index 3 back to 0, so a full round takes 4 x 0.7 = 2.8 s.
    newImg_->runAction(repeatForever(sequence(wait(0.7f), call([this] { showTile((thumbIndex_ + 1) % 4); }))));
}

std::string mainAd::thumbnailId() const {
    // The index that picks the tile also picks the id, so a touch opens the app shown at that
    // moment. A list shorter than four gives an empty id for the tiles beyond it: with three ids,
    // index 3 has none.
    return thumbIndex_ < static_cast<int>(thumbnailIds_.size()) ? thumbnailIds_[static_cast<size_t>(thumbIndex_)] : "";
}

// ---------------------------------------------------------------- the exit dialog

void mainAd::loadDefault2() {
    exit_.build(this, false);
    // With the flag cleared, the back key skips its second notice step in onKeyReleased and
    // reaches the exit dialog one press earlier.
    exitPending_ = false;
}

void mainAd::onHttpRequestCompleted2(HttpClient*, const HttpResponse& response) {
    if (!response.succeeded || response.responseCode != 200) {
        loadDefault2();
        return;
    }
    buildExitFromCache();
}

void mainAd::buildExitFromCache() {
    const auto list = Promotion::parseExitList(keys::rulesExitMetaResponce.get(keys::kNothingCached));
    const std::string picture = keys::exitImagePath.get(keys::kNothingCached);
    if (!list || picture == keys::kNothingCached) {
        loadDefault2();
        return;
    }
    // The ids are set before the build. If the list, the picture or the build fails, the plain
    // dialog takes over.
    exit_.ids = list->ids;
    if (!exit_.build(this, true)) {
        loadDefault2();
        return;
    }
    exit_.setPicture(picture);
    exit_.drawRow();
}

void mainAd::openExit() {
    // Until a dialog has been built there is nothing to open, and the back key has no effect here.
    if (!exit_.root) return;
    exit_.drawRow();
    exit_.play("exitIn");
    exit_.shown = true;
    // With no notice up, the banner is hidden and the host layer gets its full height back;
    // otherwise the notice is taken out so that it does not share the screen with the dialog.
    if (!privacyShown_) {
        send("hideAd");
        if (hostLayer_) hostLayer_->setScaleY(1.f);
    } else {
        closeNotice();
    }
    // The closed gate blocks the picture, the thumbnail and the notice. The dialog's own buttons
    // are tested outside that gate in onTouchBegan.
    disableSceneTouch();
    setHostMenuEnabled(false);
}

void mainAd::closeExit() {
    // The flag drops at once, but the gate and the host menu open 0.5 s later, so the panel's
    // other buttons stay quiet while the dialog leaves.
    exit_.shown = false;
    // Over the main menu the banner stays hidden and the menu keeps its full height.
    send("hideAd");
    if (hostLayer_) hostLayer_->setScaleY(1.f);
    afterwards(0.5f, [this] {
        enableSceneTouch();
        setHostMenuEnabled(true);
    });
    exit_.play("exitOut");
}

// ---------------------------------------------------------------- popups

void mainAd::closeNotice() {
    // A notice that is not up has nothing to take out.
    if (privacyShown_ && timeline_) timeline_->play("policyOutGoing", false);
    privacyShown_ = false;
    if (link_) link_->setVisible(false);
    // In the notice-only case, first off and second on, the button stays hidden for good; in the
    // other three cases it comes back.
    if (privacyBtn_ && !(!firstSwitch_ && secondSwitch_)) privacyBtn_->setVisible(true);
}

void mainAd::closePromotionPicture(bool openStore) {
    // With the gate closed, a second tap in the next 0.5 s cannot hit the picture again and start
    // another closing.
    disableSceneTouch();
    if (timeline_) timeline_->play("adOutGoing", false);
    afterwards(0.5f, [this, openStore] {
        enableSceneTouch();
        if (openStore) Promotion::openStorePage(promotionId_);
        else exit_.shown = false;
        keys::isAdShowing.set(false);
        setHostMenuEnabled(true);
    });
}

bool mainAd::onTouchBegan(Touch& touch) {
    const Vec2 at = touch.location;
    const bool adUp = ad_ && ad_->opacity() >= kFullyShown && isSceneTouchEnable();
    // The cross belongs to the picture and is tested first; the other way round, a tap on it
    // inside the picture's box would open the store.
    if (adUp && hit(adCross_, at)) {
        closePromotionPicture(false);
        return true;
    }
    if (adUp && hit(ad_, at)) {
        closePromotionPicture(true);
        return true;
    }
    // The panel's own buttons wait for the touch gate (each press closes it for a moment); the
    // exit dialog answers while scene touch is off for it.
    if (!exit_.shown && isSceneTouchEnable()) {
        if (newImg_ && newImg_->isVisible() && !privacyShown_ && hit(newImg_, at)) {
            disableSceneTouch();
            Promotion::openStorePage(thumbnailId());
            afterwards(0.5f, [this] {
                enableSceneTouch();
                setHostMenuEnabled(true);
            });
            return true;
        }
        if (privacyBtn_ && privacyBtn_->isVisible() && hit(privacyBtn_, at)) {
            disableSceneTouch();
            privacyBtn_->setVisible(false);
            if (link_) link_->setVisible(true);
            if (timeline_) timeline_->play("policyInComing", false);
            keys::isAdShowing.set(true);
            privacyShown_ = true;
            afterwards(0.5f, [this] {
                enableSceneTouch();
                setHostMenuEnabled(true);
            });
            return true;
        }
        // The notice's buttons answer only while it is up.
        const bool noticeUp = privacyShown_ && !(privacyBtn_ && privacyBtn_->isVisible());
        if (noticeUp && (hit(modalCross_, at) || hit(btnOk_, at))) {
            // closeNotice clears privacyShown_ immediately, so a second tap during the delay no
            // longer finds the notice up.
            closeNotice();
            afterwards(0.5f, [this] {
                enableSceneTouch();
                keys::isAdShowing.set(false);
                setHostMenuEnabled(true);
            });
            return true;
        }
        if (noticeUp && link_ && link_->isVisible() && hit(link_, at)) {
            link_->setVisible(false);
            logf("current opacity = %d", static_cast<int>(link_->opacity()));
            log("me clicked");
            disableSceneTouch();
            ParentalGate::openLink(std::string(Promotion::kPrivacyPage));
            afterwards(0.2f, [this] {
                enableSceneTouch();
                setHostMenuEnabled(true);
            });
            closeNotice();
            return true;
        }
    }
    // This point is reached when nothing above took the touch, whether or not the gate is open.
    const ExitDialog::Button button = exit_.buttonAt(at);
    switch (button) {
    case ExitDialog::Button::No:
        closeExit();
        return true;
    case ExitDialog::Button::RateUs:
        closeExit();
        Promotion::openStorePage(Promotion::kGameStoreId);
        return true;
    case ExitDialog::Button::Tile0:
    case ExitDialog::Button::Tile1: {
        const std::string id = exit_.tileId(button == ExitDialog::Button::Tile0 ? 0 : 1);
        closeExit();
        Promotion::openStorePage(id);
        return true;
    }
    case ExitDialog::Button::Yes:
        engine::director().end();
        return true;
    case ExitDialog::Button::None:
        break;
    }
    // A touch that hit nothing is not claimed and goes on to the listeners below, such as the main
    // menu's.
    return false;
}

void mainAd::onKeyReleased(KeyCode key) {
    if (!isBackKey(key)) return;
    if (ad_ && ad_->opacity() >= kFullyShown && (adReady_ || thumbReady_)) {
        closePromotionPicture(false);
        return;
    }
    // In this case the first back press closes the notice. A second is used up by the exitPending_
    // branch if that flag is still set, and the press after that opens the exit dialog. When
    // loadDefault2 has cleared the flag, the second press already opens it.
    const bool noticeOnly = privacyBtn_ && !privacyBtn_->isVisible() && !adReady_ && !thumbReady_;
    if (noticeOnly && !privacyClosedByBack_) {
        closeNotice();
        privacyClosedByBack_ = true;
        return;
    }
    if (noticeOnly && exitPending_) {
        closeNotice();
        exitPending_ = false;
        return;
    }
    // With no picture or notice left to handle, the back key switches the exit dialog on and off.
    if (exit_.shown) closeExit();
    else openExit();
}
