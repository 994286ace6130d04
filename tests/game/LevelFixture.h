#pragma once
// A level as the first scene, with the game's search paths, sound and effects on, and the rule
// that every child, picture, animation, sound and file the level asked for was there.

#include <gtest/gtest.h>

#include "TestGame.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "levels/MiniGameFrame.h"
#include "settings/SettingsKeys.h"

template <class Level>
class LevelFixture : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"})
            director().files().addSearchPath(path);
        keys::soundState.set(true);
        keys::effectState.set(true);
        start();
    }

    // A fresh level as the first scene.
    void start() {
        scene = Level::createScene();
        ASSERT_FALSE(scene->children().empty());
        level = dynamic_cast<Level*>(scene->children().front().get());
        ASSERT_NE(level, nullptr);
        runScene(scene);
    }

    void TearDown() override {
        EXPECT_EQ(engine::missingCount(), 0);
        TestGame::TearDown();
    }

    MiniGameFrame& mg() { return level->frame(); }

    engine::Ref<engine::Scene> scene;
    Level* level = nullptr;
};
