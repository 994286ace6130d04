/*
 * Gives a screen its node effects, its scene changes and the stored flag that says whether the
 * scene takes touches. The repeating effects hand an endless action to the node and return at
 * once; reSetNode ends them by dropping everything the node runs. The flag lives in the settings,
 * not in the object, so building a screen opens it again even if the last one left it off.
 */
#include "screen/Animations.h"

#include "screen/Music.h"
#include "settings/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace engine::act;

Animations::Animations() {
    Music::applyStoredState();
    keys::touchState.set(true);
}

void Animations::enableSceneTouch() { keys::touchState.set(true); }
void Animations::disableSceneTouch() { keys::touchState.set(false); }
bool Animations::isSceneTouchEnable() { return keys::touchState.get(true); }

void Animations::scaleUpDown(Node* node, float t, float s1, float s2) {
    if (!node) return;
    node->runAction(repeatForever(eased(Curve::BounceInOut,
        sequence(wait(t), scaleTo(t, s1), wait(t), scaleTo(t, s2)))));
}

void Animations::shakeNodeEase(Node* node, float dx, float dy, float t) {
    if (!node) return;
    // Both moves are relative and cancel out, so the cycle repeats without drift. A node stopped
    // half way stays there, as reSetNode does not put the position back.
    node->runAction(repeatForever(eased(Curve::ExponentialInOut,
        sequence(moveBy(t, {dx, dy}), moveBy(t, {-dx, -dy})))));
}

void Animations::reSetNode(Node* node) {
    if (!node) return;
    // Stopping comes first; done later it would drop the tint as well.
    node->stopAllActions();
    node->runAction(tintTo(0.f, 255, 255, 255));
    node->setScale(1.f);
}

void Animations::eyeBlink(Node* node, float c) {
    if (!node) return;
    node->runAction(repeatForever(sequence(fadeIn(0.05f), wait(c), fadeOut(0.05f), wait(5.0f))));
}

void Animations::iMover(float k, Node* node, Vec2 rest, Vec2 touch) {
    if (!node) return;
    node->stopAllActions();
    const Vec2 w = node->convertToWorldSpace(node->position());
    logf("eye position  = %f,%f", w.x, w.y);
    const int q = getQuardent(w, touch);
    const Size design = engine::director().designSize();
    // One formula serves every quadrant; a pupil at the very edge of the screen keeps its rest
    // coordinate instead of dividing by zero.
    const float spanX = design.width - w.x, spanY = design.height - w.y;
    Vec2 p = rest;
    // With k 10, w.x 480 and a design width of 960, a touch at x 720 adds 10 / 480 * 240 = 5 to
    // rest.x.
    if (spanX != 0.f) p.x = rest.x + k / spanX * (touch.x - w.x);
    if (spanY != 0.f) p.y = rest.y + k / spanY * (touch.y - w.y);
    node->setPosition(p);
    logf("%d", q);
}

int Animations::getQuardent(Vec2 a, Vec2 b) {
    // The tests are strict on both axes, so sharing just one coordinate gives 0, as with (0, 0)
    // and (5, 0).
    if (a.x < b.x && a.y < b.y) return 1;
    if (a.x > b.x && a.y < b.y) return 2;
    if (a.x > b.x && a.y > b.y) return 3;
    if (a.x < b.x && a.y > b.y) return 4;
    return 0;
}

Rect Animations::getChildRect(Node* parent, Node* child) {
    if (!parent || !child) return {};
    Rect box = child->boundingBox();
    box.origin = parent->nodeToParentTransform().apply(box.origin);
    return box;
}

void Animations::addTopCover() {
    auto cover = Sprite::create("black.png");
    cover->setAnchorPoint({0.f, 0.f});
    cover->setPosition(0.f, 640.f);
    cover->setScale(9.8f, 10.f);
    addChild(cover, 20, "topCover");
}

void Animations::runScene(Ref<Scene> scene) { engine::director().replaceScene(std::move(scene), 0.5f); }

void Animations::runWithInterScene(Ref<Scene> scene) { runScene(std::move(scene)); }
