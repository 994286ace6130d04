#pragma once
// The skeleton every level shares, written once: a level is `class X : public Level<X>`, a
// screen layer (screen/Animations.h) holding its sound manager and its frame, which holds the
// interstitial hooks. The base makes the level from its entry in the level registry (named after its class), builds the
// scene with its physics world around the level's layer, runs the frame's building step around
// the level's own set-up, binds the frame's touch listener to the level's handlers, and shows
// the level in the frame's order around the level's own show steps.
//
// What a level writes (the base calls them; a level befriends Level<X> to keep them private):
//   bool setUpLevel();            loads its scene file with frame_.loadScene, looks up its nodes
//   bool afterSetUp();            (optional) steps after the frame's buttons and hint hand exist
//   void showLevel();             its own show steps, between the particles and the frame's close
//   bool onTouchBegan(Touch&), void onTouchMoved(Touch&), void onTouchEnded(Touch&)
//   void onScreenShot(bool, const std::string&)   (camera levels)
// A level whose show runs in another order overrides onEnter and calls the frame's steps itself.

#include <memory>
#include <string>
#include <string_view>

#include "engine/events/Events.h"
#include "engine/scene/Scene.h"
#include "levels/LevelRegistry.h"
#include "levels/MiniGameFrame.h"
#include "screen/Animations.h"
#include "screen/Music.h"
#include "screen/loadAd.h"

template <class Derived>
class Level : public Animations {
public:
    // A new level initialised on `world`; null when its set-up fails.
    static engine::Ref<Derived> create(engine::PhysicsWorld* world) {
        auto level = std::make_shared<Derived>();
        level->setName(std::string(entry().className));
        if (!level->init(world)) return nullptr;
        return level;
    }
    // A scene with a physics world holding a new level.
    static engine::Ref<engine::Scene> createScene() {
        auto scene = engine::Scene::createWithPhysics();
        if (auto level = create(scene->physicsWorld())) scene->addChild(level, 0);
        return scene;
    }
    // The level's registry entry (number, class, data file), found by the name the level gives
    // itself (Derived::kClassName).
    static const LevelEntry& entry() {
        static const LevelEntry& e = *levelEntryNamed(Derived::kClassName);
        return e;
    }

    bool init(engine::PhysicsWorld* world) {
        if (!frame_.create(world, handlers(), [this] { return self().setUpLevel(); })) return false;
        return self().afterSetUp();
    }

    // The interstitial, the scene file's root at z 0, the particles, the level's own show steps,
    // then the frame's closing steps (hint hand, exit dialog, top cover, the engine's show).
    void onEnter() override {
        frame_.prepareInterstitial();
        if (frame_.sceneNode) addChild(frame_.sceneNode->self(), 0);
        frame_.addParticles();
        self().showLevel();
        frame_.closeShow();
    }

    void onTouchCancelled(engine::Touch& touch) { self().onTouchEnded(touch); }

    MiniGameFrame& frame() { return frame_; }
    const loadAd* interstitial() const override { return &frame_.interstitial(); }

protected:
    Level() : frame_(*this, sound_, entry()) {}

    // The level's own tuning from its data file, by a key of the level's table (LevelData.h);
    // what is missing or of the wrong type is reported by the data and gives the key's fallback.
    float seconds(const NumberKey& key) const { return frame_.data().get(key); }
    engine::Vec2 tunedPoint(const PointKey& key) const { return frame_.data().get(key); }
    std::string tunedText(const TextKey& key) const { return frame_.data().get(key); }
    template <class Key>
    auto tuned(const Key& key) const {
        return frame_.data().get(key);
    }

    bool afterSetUp() { return true; }
    void showLevel() {}

    Music sound_;  // built before the frame: it applies the stored music state again
    MiniGameFrame frame_;

private:
    Derived& self() { return static_cast<Derived&>(*this); }

    MiniGameFrame::Handlers handlers() {
        Derived* level = &self();
        MiniGameFrame::Handlers h;
        h.began = [level](engine::Touch& t) { return level->onTouchBegan(t); };
        h.moved = [level](engine::Touch& t) { level->onTouchMoved(t); };
        h.ended = [level](engine::Touch& t) { level->onTouchEnded(t); };
        h.cancelled = [level](engine::Touch& t) { level->onTouchCancelled(t); };
        if constexpr (requires(bool ok, const std::string& path) { level->onScreenShot(ok, path); })
            h.screenShot = [level](bool ok, const std::string& path) { level->onScreenShot(ok, path); };
        return h;
    }
};
