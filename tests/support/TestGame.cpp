/*
 * Drives one process-wide director through a test by virtual time rather than real waiting. SetUp
 * resets the shared engine state and points it at this test's folder and trace sink; a scene is
 * then run, and touches and time steps move it on through the headless backend. Trace lines
 * emitted meanwhile are parsed into memory for the test to query. TearDown undoes the shared
 * hooks, since the director, settings and trace outlive the fixture.
 */
#include "TestGame.h"

#include <unistd.h>

#include "app/Routing.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"

#ifndef LUMI_ASSETS_DIR
#define LUMI_ASSETS_DIR ""
#endif

namespace fs = std::filesystem;

fs::path TestGame::assetsDir() { return LUMI_ASSETS_DIR; }

void TestGame::SetUp() {
    auto& d = director();
    d.reset();
    engine::setLogToStderr(false);
    engine::resetMissingCount();
    engine::AudioEngine::install(std::make_unique<engine::SilentAudioEngine>());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep parallel runs out of each other's folders.
    dataDir_ = fs::temp_directory_path() /
               ("lumi-test-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    d.files().setDefaultRoot(assetsDir());
    d.files().clearSearchPaths();
    d.files().setWritablePath(dataDir_);
    d.setFrameSize({960.f, 640.f});
    d.setDesignResolutionSize(960.f, 640.f, engine::ResolutionPolicy::ExactFit);
    // A fixed seed makes random draws repeat from run to run.
    d.random().seed(1);
    installRoutes();
    engine::Settings::instance().close();
    engine::Settings::instance().clearForTests();
    trace_.clear();
    engine::trace::setClock([] { return engine::Director::instance().time(); });
    // The sink captures this fixture, so TearDown must unset it before the object dies. A line
    // that is not valid JSON throws here.
    engine::trace::setSink([this](const std::string& line) { trace_.push_back(nlohmann::json::parse(line)); });
    backend_ = engine::HeadlessBackend();
}

void TestGame::TearDown() {
    director().reset();
    engine::Settings::instance().close();
    engine::Settings::instance().clearForTests();
    engine::trace::setSink(nullptr);
    engine::setLogToStderr(true);
    std::error_code ec;
    // The error code overload keeps a failed cleanup from throwing.
    fs::remove_all(dataDir_, ec);
}

void TestGame::runScene(std::shared_ptr<engine::Scene> scene) {
    director().runWithScene(std::move(scene));
    // The backend starts only while no frame has been counted; a later scene gets one more frame
    // instead.
    if (director().frameCount() == 0) {
        backend_ = engine::HeadlessBackend();
        backend_.start();
    } else {
        frame();
    }
}

// The target is absolute: at 0.9, advancing 0.2 runs until 1.1.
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
// Press and release take separate frames, so a tap plays two.
void TestGame::tap(engine::Vec2 p) {
    touchDown(p);
    touchUp(p);
}

engine::Vec2 TestGame::centreOf(const engine::Node* node) {
    if (!node) return {};
    const engine::Affine toWorld =
        node->parent() ? node->parent()->nodeToWorldTransform() : engine::Affine::identity();
    // The bounding box is in the parent's space, so the parent's transform is applied, not the
    // node's own, which would count its position twice.
    return toWorld.applyToRect(node->boundingBox()).center();
}

std::vector<nlohmann::json> TestGame::events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : trace_)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}
