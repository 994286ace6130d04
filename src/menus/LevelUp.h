#pragma once
// The level-complete popup: a panel that enters over the finished level with a congratulation
// sound, shows the level's number and one or two stars, and offers home (the level selection),
// replay (the same level) and next (the following level). Also the routing from a level number
// to its scene. A layer added to the level, not a scene of its own; it writes no settings.

#include "screen/Animations.h"
#include "screen/Music.h"

namespace engine {
class Menu;
class ParticleSystem;
class Timeline;
struct Touch;
}  // namespace engine

class LevelUp : public Animations {
public:
    // The popup of level `levelNumber` (1 to 10) over `layer` (the level, not owned). `menu`, a
    // menu of the level to switch off, is disabled and hidden; the levels pass none. Null when
    // set-up fails. The level adds it as a child at z-order 20 and later calls showLevel.
    static engine::Ref<LevelUp> createLevelUp(engine::Menu* menu, engine::Node* layer, unsigned levelNumber);
    static engine::Ref<LevelUp> create(engine::Menu* menu, engine::Node* layer, unsigned levelNumber);
    // A popup over no level layer (routing only).
    static engine::Ref<LevelUp> create(unsigned levelNumber);
    bool init(engine::Menu* menu, engine::Node* layer, unsigned levelNumber);

    // The entrance: congratulation sound and "enter"; the buttons answer from the next step on,
    // with one or two stars drawn at random.
    void showLevel();

    // Builds the scene of level n and runs it with runScene; any n outside 1 to 10 does nothing.
    void runSceneNumber(unsigned n);

    // Never claims the touch, so the level below hears it too.
    bool onTouchBegan(engine::Touch& touch);

    bool isTouchReady() const { return touchReady_; }
    unsigned levelNumber() const { return level_; }
    engine::Node* levelLayer() const { return levelLayer_; }
    // The stars drawn by showLevel (0 before it).
    int stars() const { return stars_; }
    engine::Node* panel() const { return bg_; }

private:
    engine::Node* levelLayer_ = nullptr;  // not owned
    unsigned level_ = 0;
    engine::Node* root_ = nullptr;
    engine::Node* bg_ = nullptr;
    engine::Node* home_ = nullptr;
    engine::Node* next_ = nullptr;
    engine::Node* refresh_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::ParticleSystem* starParticles_[3] = {};
    bool touchReady_ = false;
    int stars_ = 0;
    Music sound_;
};
