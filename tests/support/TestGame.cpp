/*
 * Gives each test its own game and drives it a frame at a time on the headless backend. Touches
 * are queued on the director and a frame is played at once to deliver them, while trace lines are
 * parsed into trace_ for events() to filter. A derived fixture has to call this SetUp before it
 * uses the game, which then lives past TearDown until the destructor.
 */
#include "TestGame.h"

#include <unistd.h>

#include "app/Routing.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#ifndef LUMI_ASSETS_DIR
#define LUMI_ASSETS_DIR ""
#endif

namespace fs = std::filesystem;

fs::path TestGame::assetsDir() { return LUMI_ASSETS_DIR; }

void TestGame::SetUp() {
    engine::setLogToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep parallel runs apart; remove_all clears what an earlier
    // process with the same id left.
    dataDir_ = fs::temp_directory_path() /
               ("lumi-test-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    GameConfig config;
    config.engine.assets = assetsDir();
    config.engine.data = dataDir_;
    config.engine.settingsInMemory = true;
    config.engine.frame = {960.f, 640.f};
    config.engine.seed = 1;
    game_ = std::make_unique<Game>(std::move(config));
    installRoutes();
    trace_.clear();
    // Set after the game is made, so trace_ holds nothing from start-up. The sink captures this,
    // so TearDown must unset it before the fixture dies.
    engine::trace::setSink([this](const std::string& line) { trace_.push_back(nlohmann::json::parse(line)); });
    backend_ = engine::HeadlessBackend();
}

void TestGame::TearDown() { engine::trace::setSink(nullptr); }

// After the fixtures derived from this one have let go of their screens and nodes.
TestGame::~TestGame() {
    game_.reset();
    engine::setLogToStderr(true);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
}

void TestGame::runScene(std::shared_ptr<engine::Scene> scene) {
    director().runWithScene(std::move(scene));
    if (director().frameCount() == 0) {
        backend_ = engine::HeadlessBackend();
        backend_.start();
    } else {
        frame();
    }
}

void TestGame::advance(double seconds) { advanceTo(now() + seconds); }

void TestGame::advanceTo(double seconds) { backend_.runUntil(seconds); }

void TestGame::touchDown(engine::Vec2 p, int id) {
    director().queueInput(engine::TouchInput{engine::TouchInput::Phase::Began, id, p});
    frame();
}
void TestGame::touchMove(engine::Vec2 p, int id) {
    director().queueInput(engine::TouchInput{engine::TouchInput::Phase::Moved, id, p});
    frame();
}
void TestGame::touchUp(engine::Vec2 p, int id) {
    director().queueInput(engine::TouchInput{engine::TouchInput::Phase::Ended, id, p});
    frame();
}
void TestGame::tap(engine::Vec2 p) {
    touchDown(p);
    touchUp(p);
}

engine::Vec2 TestGame::centreOf(const engine::Node* node) {
    if (!node) return {};
    // boundingBox() is in the parent's space, so the parent's transform is applied; the node's own
    // would count its position twice.
    const engine::Affine toWorld =
        node->parent() ? node->parent()->nodeToWorldTransform() : engine::Affine::identity();
    return toWorld.applyToRect(node->boundingBox()).center();
}

std::vector<nlohmann::json> TestGame::events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : trace_)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}
