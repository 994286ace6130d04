/*
 * Puts an arithmetic question between a request for an outside address and the platform call that
 * opens it. openLink is the way in: it opens at once when the stored switch is off, and otherwise
 * builds a layer through create and init and adds it to the running scene. From then on a touch
 * listener drives everything: onTouchBegan matches the touch to a button and hands the verdict to
 * close, which opens or discards the address kept in the layer. A gate serves one question and is
 * then removed.
 */
#include "ads/ParentalGate.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Settings.h"
#include "engine/timeline/SceneReader.h"

using engine::Director;

namespace {

constexpr const char* kName = "ParentalGate";
constexpr int kTouchPriority = -100;  // before every screen's, panel's and dialog's listener
constexpr int kOrder = 1000;          // over the screen and its popups
constexpr int kLowest = 2, kHighest = 9;  // the numbers of the sum (pictures from 1 to 9)
// The largest sum is 9 + 9 = 18 and the largest offset is 3, giving 21; the smallest is 2 + 2 - 3
// = 1. Widening the number range or the offsets needs more pictures.
constexpr int kMostAnswer = 21;           // answers have pictures from 1 to 21

std::string wordsPicture(int n) { return "parentalGate/words/" + std::to_string(n) + ".png"; }
std::string numberPicture(int n) { return "parentalGate/numbers/" + std::to_string(n) + ".png"; }

// boundingBox is in the parent's coordinates, so the world point is converted through the parent
// first. A null or detached node counts as not hit, which lets callers pass layout nodes that were
// not found.
bool contains(const engine::Node* node, engine::Vec2 world) {
    return node && node->parent() && node->boundingBox().containsPoint(node->parent()->convertToNodeSpace(world));
}

}  // namespace

bool ParentalGate::isOn() { return engine::settings().getBool(kKey, false); }

void ParentalGate::openLink(const std::string& url) {
    if (!isOn()) {
        engine::director().openURL(url);
        return;
    }
    engine::Scene* scene = engine::director().runningScene();
    if (!scene) {
        engine::log("parental gate: no screen to ask on; " + url + " stays closed");
        return;
    }
    // Finds a gate by the name create gave it. The second request is dropped, not queued, so the
    // gate already up keeps its own address.
    if (scene->getChildByName(kName)) return;  // one question at a time
    auto gate = create(url);
    if (!gate) {
        engine::log("parental gate: parentalGate.csb could not be loaded; " + url + " stays closed");
        return;
    }
    scene->addChild(gate, kOrder);
    engine::log("parental gate: asking before opening " + url);
}

engine::Ref<ParentalGate> ParentalGate::create(std::string url) {
    auto gate = std::make_shared<ParentalGate>();
    gate->setName(kName);
    if (!gate->init(std::move(url))) return nullptr;
    return gate;
}

bool ParentalGate::init(std::string url) {
    url_ = std::move(url);
    engine::Ref<engine::Node> root = engine::SceneReader::createNode("parentalGate.csb");
    if (!root) return false;
    addChild(root, 0);

    auto& random = engine::director().random();
    first_ = random.range(kLowest, kHighest);
    second_ = random.range(kLowest, kHighest);
    const int sum = first_ + second_;
    // Two wrong answers near the right one, all three in a random order.
    const int offsets[] = {-3, -2, -1, 1, 2, 3};
    // Both ends of the range can be drawn, covering the six offsets. No offset is 0, so a wrong
    // answer never equals the sum: for 7 + 5 = 12, offset -2 gives 10, and the loop below redraws
    // until the other differs from 10.
    const int wrong1 = sum + offsets[random.range(0, 5)];
    int wrong2 = wrong1;
    while (wrong2 == wrong1) wrong2 = sum + offsets[random.range(0, 5)];
    answers_ = {sum, wrong1, wrong2};
    // Shuffles from the last slot down, swapping each with a random slot at or before it, so the
    // right answer has no fixed button.
    for (size_t i = answers_.size() - 1; i > 0; --i)
        std::swap(answers_[i], answers_[static_cast<size_t>(random.range(0, static_cast<int>(i)))]);

    if (auto* s = dynamic_cast<engine::Sprite*>(engine::findChild(root.get(), "first"))) s->setTexture(wordsPicture(first_));
    if (auto* s = dynamic_cast<engine::Sprite*>(engine::findChild(root.get(), "second"))) s->setTexture(wordsPicture(second_));
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // Button i shows answers_[i], so the two arrays must keep the same order after the
        // shuffle. A node missing from the layout stays null and cannot be hit.
        buttons_[i] = engine::findChild(root.get(), "answer" + std::to_string(i));
        if (auto* s = dynamic_cast<engine::Sprite*>(buttons_[i]); s && answers_[i] >= 1 && answers_[i] <= kMostAnswer)
            s->setTexture(numberPicture(answers_[i]));
    }
    cancel_ = engine::findChild(root.get(), "cancel");

    // The callback holds a bare this, so the listener must be unregistered before the gate dies;
    // close and the destructor both see to that.
    listener_ = engine::TouchListener::create();
    listener_->swallowTouches = true;
    listener_->onTouchBegan = [this](engine::Touch& t) { return onTouchBegan(t); };
    engine::director().eventDispatcher().addListenerWithFixedPriority(listener_, kTouchPriority);
    return true;
}

ParentalGate::~ParentalGate() {
    // close resets listener_, so this only acts on a gate destroyed without having been answered.
    if (listener_) engine::director().eventDispatcher().removeListener(listener_.get());
}

int ParentalGate::rightButton() const {
    // init puts the sum into answers_ exactly once, so after a successful init the search finds
    // one match.
    const auto it = std::find(answers_.begin(), answers_.end(), first_ + second_);
    return static_cast<int>(it - answers_.begin());
}

bool ParentalGate::onTouchBegan(engine::Touch& touch) {
    if (closed_ || !isRunning()) return false;  // a gate that has left the screen holds nothing back
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (contains(buttons_[i], touch.location)) {
            if (answers_[i] == first_ + second_) close(true, "passed");
            else close(false, "a wrong answer");
            return true;
        }
    if (contains(cancel_, touch.location)) close(false, "cancelled");
    return true;  // every other touch is held back from the screen below
}

void ParentalGate::close(bool open, const char* why) {
    // Set first, so a touch arriving between now and the queued removal is ignored. Hiding the
    // layer at once covers the same gap on screen.
    closed_ = true;
    setVisible(false);
    engine::director().eventDispatcher().removeListener(listener_.get());
    listener_.reset();
    engine::log(std::string("parental gate: ") + why + (open ? "; opening " : "; not opening ") + url_);
    if (open) engine::director().openURL(url_);
    // Removed after the touch that closed it has been handled.
    engine::director().runOnMainThread([weak = std::weak_ptr<engine::Node>(weak())] {
        // The task holds only a weak handle, since the scene may have dropped the gate before it
        // runs.
        if (auto gate = weak.lock()) gate->removeFromParent();
    });
}
