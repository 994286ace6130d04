// Screen capture: the frame written as a PNG on a worker, reported on the main thread.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "TestGame.h"
#include "engine/director/Capture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The thread is noted inside the callback, so a test can tell whether it ran on the main thread.
struct Result {
    bool ok = false;
    std::string path;
    std::thread::id thread;
};

}  // namespace

class CaptureTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        auto scene = Scene::create();
        // A red 10 x 10 block with its bottom-left corner at (100, 200): frame rows 430..439.
        director().textureCache().put(
            "red", std::make_shared<Texture>(10, 10, std::vector<std::uint32_t>(100, 0xffff0000u)));
        auto s = Sprite::create("red");
        s->setAnchorPoint({0.f, 0.f});
        s->setPosition(100.f, 200.f);
        scene->addChild(s);
        runScene(scene);
    }
    // Captures and plays frames until the callback has run (or a generous bound passes).
    std::optional<Result> capture(const std::string& name) {
        std::optional<Result> result;
        int calls = 0;
        captureScreen(name, [&](bool ok, const std::string& path) {
            ++calls;
            result = Result{ok, path, std::this_thread::get_id()};
        });
        // frame() gives the main thread its chance to deliver, and the 1 ms sleep leaves real time
        // for the worker; 2000 rounds bound the wait at two seconds or somewhat more.
        for (int i = 0; i < 2000 && !result; ++i) {
            frame();
            if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Extra frames after the result would bring out a second report, which `calls` then
        // catches.
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_LE(calls, 1);
        return result;
    }
};

TEST_F(CaptureTest, WritesTheFrameAndReportsOnTheMainThread) {
    const auto r = capture("shots/capture.png");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(r->thread, std::this_thread::get_id());
    EXPECT_EQ(fs::path(r->path), dataDir() / "shots/capture.png");

    const Ref<Texture> picture = TextureCache::decodePng(r->path, "capture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 960);
    EXPECT_EQ(picture->height(), 640);
    // Pixels are stored row by row from the top. The four probes are two opposite corners of the
    // block, the pixel right of it and the one above it, so a flip or a shift by one would show.
    auto at = [&](int x, int y) { return picture->pixels()[y * 960 + x]; };
    EXPECT_EQ(at(100, 430), 0xffff0000u);
    EXPECT_EQ(at(109, 439), 0xffff0000u);
    EXPECT_EQ(at(110, 439), 0xfffff4e0u);
    EXPECT_EQ(at(100, 429), 0xfffff4e0u);

    // The finished picture must be the sole entry, so a temporary file left over from the writing
    // would fail here.
    for (const auto& entry : fs::directory_iterator(dataDir() / "shots"))
        EXPECT_EQ(entry.path().filename(), "capture.png") << "left behind: " << entry.path();
    const auto traced = events("capture");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["file"], "shots/capture.png");
    EXPECT_EQ(traced[0]["ok"], true);
}

TEST_F(CaptureTest, FailuresReportNotOkAndLeaveNoFile) {
    // A folder that cannot be made (a file stands in its place), and names leaving the folder.
    std::ofstream(dataDir() / "blocked") << "a file";
    for (const std::string name : {"blocked/capture.png", "../outside.png", "/tmp/absolute.png"}) {
        // The trace is cleared for each name, so the single capture event counted below belongs to
        // this attempt.
        clearTrace();
        const auto r = capture(name);
        ASSERT_TRUE(r) << name;
        EXPECT_FALSE(r->ok) << name;
        EXPECT_EQ(r->thread, std::this_thread::get_id());
        const auto traced = events("capture");
        ASSERT_EQ(traced.size(), 1u) << name;
        EXPECT_EQ(traced[0]["ok"], false);
        EXPECT_FALSE(events("log").empty()) << name << ": the failure is logged";
    }
    // This path lies beside the data folder, so the recursive count below would not see it.
    EXPECT_FALSE(fs::exists(dataDir().parent_path() / "outside.png"));
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "only the blocking file";
}

TEST_F(CaptureTest, ScreenshotIsWrittenAtOnceAtTheFrameSize) {
    director().setFrameSize({480.f, 320.f});
    // The test makes neither folder, so writeScreenshot() has to create both.
    const fs::path path = dataDir() / "deep/er/shot.png";
    ASSERT_TRUE(writeScreenshot(path));
    const Ref<Texture> picture = TextureCache::decodePng(path.string(), "shot");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 480);
    EXPECT_EQ(picture->height(), 320);
    // At half size the red block covers columns 50..54 and rows 215..219; (52, 217) is its middle.
    EXPECT_EQ(picture->pixels()[217 * 480 + 52], 0xffff0000u);
}

TEST_F(CaptureTest, OnTheVirtualClockACaptureCompletesTwoFramesAfterItIsAsked) {
    // Frame 1 draws it and starts the writer; the headless step waits for the writer, so frame 2
    // delivers the completion, however slow the disk.
    std::optional<Result> result;
    // capture() is not used here, since its loop keeps playing frames and would hide a late
    // completion. The thread field is left empty because only the timing matters.
    captureScreen("quick.png", [&](bool ok, const std::string& path) { result = Result{ok, path, {}}; });
    frame();
    EXPECT_FALSE(result);
    frame();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok);
}
