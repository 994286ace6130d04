#pragma once
// The level-complete popup, and the routing from a level number to its scene.

#include "app/Animations.h"
#include "app/Music.h"

class LevelUp : public Animations, public Music {
public:
    // The popup for level n.
    static engine::Ref<LevelUp> create(unsigned levelNumber);
    bool init(unsigned levelNumber);

    // Builds the scene of level n and runs it with runScene; any n outside 1 to 10 does nothing.
    void runSceneNumber(unsigned n);

private:
    unsigned level_ = 0;
};
