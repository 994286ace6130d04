#pragma once
// The layer every screen is: the effects toolkit (pulses, bobbing, blinks, eyes that follow the
// finger, child rectangles), the game-wide scene-touch switch and the two scene changes. Every
// effect that is handed a null node (a scene file without that child) does nothing. A screen
// holds its services as members: its sound manager (screen/Music.h), its banner slot
// (screen/loadBanner.h) and, for a level, the interstitial hooks (screen/loadAd.h).

#include "engine/core/Geometry.h"
#include "engine/scene/Scene.h"

class loadAd;

class Animations : public engine::Layer {
public:
    // Applies the stored music state (Music::applyStoredState) and opens scene touch
    // ("touchState" true). A screen's own sound manager, a member, is built after this.
    Animations();

    // --- the scene-touch switch, the stored "touchState"
    void enableSceneTouch();
    void disableSceneTouch();
    // True when the key is absent.
    bool isSceneTouchEnable();

    // --- effects (each repeating one runs until the node's actions are stopped)
    // Forever, eased bounce-in-out over the cycle: wait t; scale to s1 in t; wait t; scale to s2 in t.
    void scaleUpDown(engine::Node* node, float t, float s1, float s2);
    // Forever, eased exponential-in-out over the cycle: move by (dx, dy) in t; move back in t.
    void shakeNodeEase(engine::Node* node, float dx, float dy, float t);
    // Stops the node's actions, tints it back to white in 0 s and sets its scale to 1.
    void reSetNode(engine::Node* node);
    // Forever: fade in in 0.05 s; wait c; fade out in 0.05 s; wait 5 s.
    void eyeBlink(engine::Node* node, float c);
    // Moves an eye pupil from its rest position towards the touch (world points), by k.
    void iMover(float k, engine::Node* node, engine::Vec2 rest, engine::Vec2 touch);
    // The quadrant of b seen from a: 1 up-right, 2 up-left, 3 down-left, 4 down-right, 0 level.
    int getQuardent(engine::Vec2 a, engine::Vec2 b);
    // The child's bounding box with its origin carried into the parent's parent space (size
    // unchanged): hit-tests children of a sprite in layer coordinates.
    engine::Rect getChildRect(engine::Node* parent, engine::Node* child);

    // The black strip "topCover" over the design area's top edge (z 20): it hides what shows
    // above the design height when the screen is shrunk for a banner.
    void addTopCover();

    // --- scene changes: both replace the running scene through a 0.5 s fade through black
    void runScene(engine::Ref<engine::Scene> scene);
    void runWithInterScene(engine::Ref<engine::Scene> scene);

    // The screen's interstitial hooks, for a screen that holds them (the levels); else null.
    virtual const loadAd* interstitial() const { return nullptr; }
};
