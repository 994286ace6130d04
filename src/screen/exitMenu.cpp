/*
 * Builds the exit dialog, opens and closes it with the back key and acts on its buttons. init puts
 * up the plain dialog at once, or sends a request whose outcome picks between the version with
 * tiles and the plain one; until then notReady_ holds off keys and touches. ExitDialog keeps to
 * its nodes, tile row and hit tests, while exitMenu changes the surroundings: closingSteps takes
 * back what open did to the banner, the scene-touch flag and the host menu, so each way out that
 * stays in the game goes through it.
 */
#include "screen/exitMenu.h"

#include "ads/NativeBridge.h"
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
constexpr float kTile = 200.f;  // points (and pixels) of one exit tile

void send(const char* message) { nativeBridge().sendMessage(message); }
}  // namespace

bool isBackKey(KeyCode key) { return key == KeyCode::Back || key == KeyCode::Backspace; }

// ---------------------------------------------------------------- the dialog's nodes

bool ExitDialog::build(Node* parent, bool withPromotion) {
    // The old root leaves the tree before the reset below forgets its pointer. The ids are carried
    // over because the caller fills them in before building; shown, row and the node pointers
    // start afresh.
    if (root) root->removeFromParent();
    auto keep = ids;
    *this = ExitDialog{};
    ids = std::move(keep);
    const char* file = withPromotion ? "exitMenuLand.csb" : "exitMenu.csb";
    Ref<Node> made = SceneReader::createNode(file);
    if (!made) return false;
    made->setPosition(480.f, 320.f);
    made->setAnchorPoint({0.5f, 0.5f});
    made->setGlobalZOrder(20.f);
    parent->addChild(made, 0);
    root = made.get();
    timeline = SceneReader::createTimeline(file);
    if (timeline) {
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    text = findChild(root, "text");
    // Without the text node the build still succeeds, but there are no buttons and buttonAt
    // answers None.
    if (!text) return true;
    yes = findChild(text, "yes");
    no = findChild(text, "no");
    if (withPromotion) {
        rateUs = findChild(text, "rateus");
        tile0 = dynamic_cast<Sprite*>(findChild(text, "exitAd_0"));
        tile1 = dynamic_cast<Sprite*>(findChild(text, "exitAd_1"));
    }
    return true;
}

void ExitDialog::setPicture(const std::string& path) {
    for (Sprite* tile : {tile0, tile1})
        if (tile) tile->setTexture(path);
}

void ExitDialog::drawRow() {
    // The row picks both the part of the picture and the ids, so the two match: row 1 cuts tile 1
    // from x 200, y 200, and tileId(1) gives ids[1 * 2 + 1], the fourth id.
    row = engine::director().random().range(0, 1);
    if (tile0) tile0->setTextureRect({0.f, row * kTile, kTile, kTile});
    if (tile1) tile1->setTextureRect({kTile, row * kTile, kTile, kTile});
}

ExitDialog::Button ExitDialog::buttonAt(Vec2 world) const {
    // Only a dialog that is up answers: its buttons are not there to be touched otherwise.
    if (!shown || !text) return Button::None;
    // A zero scale on the text node or above it cannot be inverted, so the conversion to node
    // space below would give no usable point.
    for (const Node* n = text; n; n = n->parent())
        if (n->scaleX() == 0.f || n->scaleY() == 0.f) return Button::None;  // still coming in
    const Vec2 p = text->convertToNodeSpace(world);
    const auto in = [&](const Node* n) { return n && n->boundingBox().containsPoint(p); };
    // Where boxes overlap the first test wins; yes comes last, so quitting gives way to the other
    // buttons.
    if (in(no)) return Button::No;
    if (in(rateUs)) return Button::RateUs;
    if (in(tile0)) return Button::Tile0;
    if (in(tile1)) return Button::Tile1;
    if (in(yes)) return Button::Yes;
    return Button::None;
}

void ExitDialog::play(const char* animation) {
    if (timeline) timeline->play(animation, false);
}

// ---------------------------------------------------------------- exitMenu

Ref<exitMenu> exitMenu::createExitMenu(Menu* menu, Node* layer) {
    auto dialog = std::make_shared<exitMenu>();
    dialog->setName("exitMenu");
    if (!dialog->init(menu, layer)) return nullptr;
    return dialog;
}

exitMenu::~exitMenu() {
    // This listener is registered by a fixed priority and not for a node, so it is taken out by
    // hand.
    if (keyboard_) engine::director().eventDispatcher().removeListener(keyboard_.get());
}

bool exitMenu::init(Menu* menu, Node* layer) {
    hostMenu_ = menu;
    hostLayer_ = layer;
    onMain_ = keys::isOnMain.get(false);
    onLoading_ = keys::isOnLoading.get();
    pictureReady_ = keys::downloadExitImageComplete.get(false);
    auto touch = TouchListener::create();
    touch->swallowTouches = true;
    // The callbacks hold a weak pointer, so a touch or a network answer that comes after the
    // dialog has gone finds nothing to act on.
    Weak<Node> weak = self();
    touch->onTouchBegan = [weak](Touch& t) {
        if (auto me = std::dynamic_pointer_cast<exitMenu>(weak.lock())) return me->onTouchBegan(t);
        return false;
    };
    engine::director().eventDispatcher().addListenerWithSceneGraphPriority(touch, this);

    promotion().callForLinks();

    send("showAd");
    banner_.setSceneScale(hostLayer_);
    // The full height must be set after the banner scaling, which would otherwise have the last
    // word on the layer's scale.
    if ((onMain_ || onLoading_) && hostLayer_) {
        send("hideAd");
        hostLayer_->setScaleY(1.f);
    }

    notReady_ = true;
    const std::string url = Promotion::exitListUrl();
    if (!pictureReady_ || url.empty()) {
        loadDefault();
        return true;
    }
    HttpClient* client = &engine::http();
    client->get(url, std::string(Promotion::kRequestTag), [weak](HttpClient* c, const HttpResponse& r) {
        if (auto me = std::dynamic_pointer_cast<exitMenu>(weak.lock())) me->onHttpRequestCompleted(c, r);
    });
    client->setTimeoutForConnect(4);
    return true;
}

void exitMenu::onHttpRequestCompleted(HttpClient*, const HttpResponse& response) {
    if (!response.succeeded || response.responseCode != 200) {
        loadDefault();
        return;
    }
    // The answer only has to succeed with code 200; its body is not read, and the list and picture
    // path come from the stored settings.
    const auto list = Promotion::parseExitList(keys::rulesExitMetaResponce.get(keys::kNothingCached));
    const std::string picture = keys::exitImagePath.get(keys::kNothingCached);
    if (!list || picture == keys::kNothingCached) {
        if (!list) log("exitMenu: no readable exit list cached; the plain dialog");
        loadDefault();
        return;
    }
    dialog_.ids = list->ids;
    if (!dialog_.build(this, true)) {
        loadDefault();
        return;
    }
    notReady_ = false;
    installKeyboard();
    dialog_.shown = false;
    dialog_.setPicture(picture);
    dialog_.drawRow();
}

void exitMenu::loadDefault() {
    notReady_ = false;
    dialog_.shown = false;
    installKeyboard();
    dialog_.build(this, false);
}

void exitMenu::installKeyboard() {
    // loadDefault can run more than once; a second listener would get the same key release and
    // close what the first had just opened.
    if (keyboard_) return;
    keyboard_ = KeyboardListener::create();
    Weak<Node> weak = self();
    keyboard_->onKeyReleased = [weak](KeyCode key) {
        if (auto me = std::dynamic_pointer_cast<exitMenu>(weak.lock())) me->onKeyReleased(key);
    };
    engine::director().eventDispatcher().addListenerWithFixedPriority(keyboard_, kKeyboardPriority);
}

void exitMenu::onKeyReleased(KeyCode key) {
    if (!isBackKey(key) || notReady_) return;
    if (dialog_.shown) closingSteps();
    else open();
}

void exitMenu::open() {
    if (dialog_.hasTiles()) dialog_.drawRow();
    dialog_.shown = true;
    send("hideAd");
    if (hostLayer_) hostLayer_->setScaleY(1.f);
    disableSceneTouch();
    dialog_.play("exitIn");
    setHostMenuEnabled(false);
}

void exitMenu::closingSteps() {
    dialog_.shown = false;
    // The loading flag is read again since it may have changed while the dialog was up; onMain_
    // keeps its value from init.
    onLoading_ = keys::isOnLoading.get();
    send("showAd");
    banner_.setSceneScale(hostLayer_);
    if ((onMain_ || onLoading_) && hostLayer_) {
        send("hideAd");
        hostLayer_->setScaleY(1.f);
    }
    // The tap that closes the dialog is not claimed and goes on to the screen below, so the touch
    // flag stays off for another 0.5 s. The host menu is enabled at once.
    runAction(sequence(wait(0.5f), call([this] { enableSceneTouch(); })));
    dialog_.play("exitOut");
    setHostMenuEnabled(true);
}

void exitMenu::setHostMenuEnabled(bool enabled) {
    if (hostMenu_) hostMenu_->setEnabled(enabled);
}

bool exitMenu::onTouchBegan(Touch& touch) {
    if (notReady_) return false;
    const ExitDialog::Button button = dialog_.buttonAt(touch.location);
    switch (button) {
    case ExitDialog::Button::No:
        closingSteps();
        break;
    case ExitDialog::Button::RateUs:
        closingSteps();
        Promotion::openStorePage(Promotion::kGameStoreId);
        break;
    case ExitDialog::Button::Tile0:
    case ExitDialog::Button::Tile1: {
        const int tile = button == ExitDialog::Button::Tile0 ? 0 : 1;
        const std::string id = dialog_.tileId(tile);
        closingSteps();
        Promotion::openStorePage(id);
        break;
    }
    case ExitDialog::Button::Yes:
        engine::director().end();
        break;
    case ExitDialog::Button::None:
        break;
    }
    return false;
}
