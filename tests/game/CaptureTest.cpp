// The camera flow of the photo levels: the shutter sound, the capture file and "savePhoto".
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "TestGame.h"
#include "screen/Animations.h"
#include "screen/Music.h"
#include "screen/Screen.h"
#include "settings/SettingsKeys.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "levels/Capture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A level with a camera, as the photo levels use the flow.
class CameraLevel : public Animations {
public:
    bool init() { return true; }
    void pressCamera() {
        Capture::takePhoto(sound, this, [this](bool ok, const std::string& path) { onScreenShot(ok, path); });
    }
    void onScreenShot(bool succeeded, const std::string& path) {
        ++completions;
        Capture::onScreenShot(succeeded, path);
    }
    int completions = 0;
    Music sound;
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class CaptureTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        keys::writeAll(keys::launchValues());
        // The built assets (the fixture's own default is not set for this test binary).
        director().files().setDefaultRoot(LUMI_ASSETS_DIR);
        for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"})
            director().files().addSearchPath(path);
        level = createScreen<CameraLevel>("CameraLevel");
        runScene(wrapInScene(level, true));
    }
    // Plays frames until `n` captures have been reported (or a generous bound passes).
    void waitForCaptures(size_t n) {
        for (int i = 0; i < 3000 && events("capture").size() < n; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 3; ++i) frame();
        ASSERT_EQ(events("capture").size(), n);
    }
    int savePhotos() const {
        int n = 0;
        for (const auto& e : events("bridge"))
            n += e["dir"] == "out" && e["json"] == R"({"calling_method_name":"savePhoto"})";
        return n;
    }
    fs::path galleryFile() const { return dataDir() / "GalleryImageName.png"; }
    Ref<CameraLevel> level;
};

TEST_F(CaptureTest, ASuccessfulCaptureWritesTheFileAndSendsOneSavePhoto) {
    level->pressCamera();
    ASSERT_EQ(events("effect").size(), 1u);
    EXPECT_EQ(events("effect").front()["file"], "sounds/camera.mp3");
    EXPECT_EQ(savePhotos(), 0);  // nothing before the capture reports
    waitForCaptures(1);
    EXPECT_EQ(events("capture").front()["file"], "GalleryImageName.png");
    EXPECT_EQ(events("capture").front()["ok"], true);
    EXPECT_TRUE(fs::is_regular_file(galleryFile()));
    EXPECT_EQ(level->completions, 1);
    EXPECT_EQ(savePhotos(), 1);
}

TEST_F(CaptureTest, AFailedCaptureSendsNothing) {
    // A folder standing where the picture should go: the file cannot be written.
    fs::create_directories(galleryFile() / "taken");
    level->pressCamera();
    waitForCaptures(1);
    EXPECT_EQ(events("capture").front()["ok"], false);
    EXPECT_EQ(level->completions, 1);
    EXPECT_EQ(savePhotos(), 0);
}

TEST_F(CaptureTest, TwoCapturesWriteTheSameFileAndTheSecondReplacesTheFirst) {
    level->pressCamera();
    waitForCaptures(1);
    const std::string first = readAll(galleryFile());

    director().textureCache().put("red", std::make_shared<Texture>(40, 40, std::vector<std::uint32_t>(1600, 0xffff0000u)));
    auto block = Sprite::create("red");
    block->setPosition(480.f, 320.f);
    level->addChild(block);
    frame();
    level->pressCamera();
    waitForCaptures(2);
    EXPECT_EQ(events("capture").back()["file"], "GalleryImageName.png");
    EXPECT_NE(readAll(galleryFile()), first);
    EXPECT_EQ(savePhotos(), 2);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dataDir())) files += entry.path().extension() == ".png";
    EXPECT_EQ(files, 1u);
}

TEST_F(CaptureTest, TheDressUpShutterSoundAndALevelGoneBeforeTheReport) {
    Capture::takePhoto(level->sound, level.get(), {}, "camera.mp3");
    EXPECT_EQ(events("effect").back()["file"], "camera.mp3");
    waitForCaptures(1);
    EXPECT_EQ(savePhotos(), 1);  // the shared completion by default

    // The level is released before its capture reports: its completion does not run.
    level->pressCamera();
    level->removeFromParent();
    level.reset();
    waitForCaptures(2);
    EXPECT_EQ(savePhotos(), 1);
}
