#pragma once
// A fixture for screen and engine tests: a fresh game made by the game's start-up (an engine
// of its own, not launched: tests build the screens) on the headless backend, a settings store
// and writable folder of its own, the built assets as the asset root, and the trace collected
// in memory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Geometry.h"
#include "engine/director/Director.h"

namespace engine {
class Node;
class Scene;
}

class TestGame : public ::testing::Test {
protected:
    ~TestGame() override;
    void SetUp() override;
    void TearDown() override;

    engine::Director& director() { return engine::director(); }
    Game& game() { return *game_; }
    // Runs `scene` as the first scene and plays the first frame.
    void runScene(std::shared_ptr<engine::Scene> scene);
    // Plays frames for `seconds` of virtual time.
    void advance(double seconds);
    // Plays frames until the clock reads `seconds` since launch.
    void advanceTo(double seconds);
    void frame() { backend_.stepFrame(); }
    double now() const { return engine::director().time(); }

    // Touches in design points, delivered on the next frame (which these play).
    void touchDown(engine::Vec2 p, int id = 0);
    void touchMove(engine::Vec2 p, int id = 0);
    void touchUp(engine::Vec2 p, int id = 0);
    void tap(engine::Vec2 p);
    // The centre of a node's world bounding box.
    static engine::Vec2 centreOf(const engine::Node* node);

    // The trace so far, one parsed object a line.
    const std::vector<nlohmann::json>& trace() const { return trace_; }
    std::vector<nlohmann::json> events(const std::string& ev) const;
    void clearTrace() { trace_.clear(); }

    std::filesystem::path dataDir() const { return dataDir_; }
    static std::filesystem::path assetsDir();

private:
    std::unique_ptr<Game> game_;
    engine::HeadlessBackend backend_;
    std::vector<nlohmann::json> trace_;
    std::filesystem::path dataDir_;
};
