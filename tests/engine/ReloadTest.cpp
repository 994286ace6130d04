// The runner's reload: the screen on show is built again through the application's routing by
// its name, and what it reads comes from the files as they are now, past every cache that held
// the old content (validated scene files, decoded pictures, resolved paths).

#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "host/desktop/Reload.h"

#ifdef LUMI_HAVE_GAME
#include "app/GameApplication.h"
#include "engine/core/Log.h"
#endif

using namespace engine;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void writePng(const fs::path& path, int w, int h) {
    fs::create_directories(path.parent_path());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 200);
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

std::string sceneFile(int x) {
    return R"({"format": "lumisette-scene", "version": 1, "root": {"name": "root", "children": [)"
           R"({"name": "dot", "type": "sprite", "picture": "pics/dot.png", "position": [)" +
           std::to_string(x) + R"(, 200]}]}})";
}

// Two screens built from files: "FileScreen" (a scene file and a picture that may appear later)
// and "Other" (nothing from disk).
class FileScreens : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    Ref<Scene> createSceneNamed(std::string_view name) override {
        if (name != "FileScreen" && name != "Other") return nullptr;
        ++built;
        auto scene = Scene::create();
        auto layer = Layer::create();
        layer->setName(std::string(name));
        scene->addChild(layer);
        if (name == "FileScreen") {
            if (auto tree = SceneReader::createNode("screen.csb")) layer->addChild(tree);
            auto late = Sprite::create("pics/late.png");
            late->setName("late");
            layer->addChild(late);
        }
        return scene;
    }
    int built = 0;
};

}  // namespace

class ReloadTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        files_ = dataDir() / "assets";
        director().files().setDefaultRoot(files_);
        writeFile(files_ / "screen.csb", sceneFile(100));
        writePng(files_ / "pics/dot.png", 20, 10);
    }
    Node* find(const std::string& path) {
        Scene* s = director().runningScene();
        return s ? s->findPath(path) : nullptr;
    }
    fs::path files_;
    FileScreens app_;
};

TEST_F(ReloadTest, TheScreenIsBuiltAgainFromTheFilesAsTheyAreNow) {
    runScene(app_.createSceneNamed("FileScreen"));
    ASSERT_TRUE(find("dot"));
    EXPECT_EQ(find("dot")->position().x, 100.f);
    EXPECT_EQ(static_cast<Sprite*>(find("dot"))->texture()->width(), 20);
    EXPECT_FALSE(static_cast<Sprite*>(find("late"))->texture());

    // The same length and the same modification time: only dropping the validated copy shows
    // the new position. The picture changes size; the missing one appears.
    const auto modified = fs::last_write_time(files_ / "screen.csb");
    writeFile(files_ / "screen.csb", sceneFile(300));
    fs::last_write_time(files_ / "screen.csb", modified);
    writePng(files_ / "pics/dot.png", 40, 16);
    writePng(files_ / "pics/late.png", 8, 8);
    clearTrace();

    EXPECT_EQ(desktop::reloadScreen(app_), "FileScreen");
    frame();
    ASSERT_TRUE(find("dot"));
    EXPECT_EQ(find("dot")->position().x, 300.f);
    EXPECT_EQ(static_cast<Sprite*>(find("dot"))->texture()->width(), 40);
    ASSERT_TRUE(static_cast<Sprite*>(find("late"))->texture());
    // At once, with no fade: the old visit ends and the new one is ready on the same frame.
    std::vector<std::string> phases;
    for (const auto& e : events("scene")) phases.push_back(e["name"].get<std::string>() + " " + e["phase"].get<std::string>());
    EXPECT_EQ(phases, (std::vector<std::string>{"FileScreen exit", "FileScreen show", "FileScreen ready"}));
}

TEST_F(ReloadTest, DuringAFadeTheScreenComingInIsBuiltAgain) {
    runScene(app_.createSceneNamed("FileScreen"));
    director().replaceScene(app_.createSceneNamed("Other"), 0.5f);
    frame();
    ASSERT_TRUE(director().isInTransition());
    EXPECT_EQ(desktop::reloadScreen(app_), "Other");
    advance(0.6);
    EXPECT_EQ(director().runningScene()->displayName(), "Other");
    EXPECT_EQ(app_.built, 3);
}

TEST_F(ReloadTest, AScreenTheApplicationCannotBuildByNameStaysAsItIs) {
    EXPECT_EQ(desktop::reloadScreen(app_), "");  // nothing runs yet
    auto scene = Scene::create();
    auto layer = Layer::create();
    layer->setName("Unknown");
    scene->addChild(layer);
    runScene(scene);
    clearTrace();
    EXPECT_EQ(desktop::reloadScreen(app_), "");
    frame();
    EXPECT_EQ(director().runningScene(), scene.get());
    EXPECT_TRUE(events("scene").empty());
    ASSERT_FALSE(events("log").empty());
    EXPECT_EQ(events("log").back()["text"], "reload: Unknown cannot be built by its name; the screen stays as it is");
}

#ifdef LUMI_HAVE_GAME
// The game on a copy of its assets: a value of a level's data file edited while the level runs
// is taken by the reload (the sound button's place, the intro voice and when it comes).
TEST_F(ReloadTest, ALevelTakesItsEditedDataFileOnReload) {
    const fs::path copy = dataDir() / "art";
    fs::copy(assetsDir(), copy, fs::copy_options::recursive);
    director().files().setDefaultRoot(copy);
    std::unique_ptr<Application> game = createGameApplication();
    ASSERT_TRUE(game->applicationDidFinishLaunching());
    runScene(nullptr);
    director().replaceScene(game->createSceneNamed("GamePlaySceneNews"), 0.f);
    frame();
    ASSERT_EQ(director().runningScene()->displayName(), "GamePlaySceneNews");
    ASSERT_TRUE(find("soundButton"));
    const Vec2 before = find("soundButton")->position();

    const fs::path file = copy / "levels/GamePlaySceneNews.json";
    nlohmann::json data = nlohmann::json::parse(std::ifstream(file));
    data["frame"]["soundButton"] = {before.x + 100.f, before.y + 50.f};
    data["frame"]["introVoice"] = "sounds/selection.mp3";
    data["frame"]["introAfter"] = 1.5;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << data.dump(2);

    ASSERT_EQ(desktop::reloadScreen(*game), "GamePlaySceneNews");
    frame();
    ASSERT_TRUE(find("soundButton"));
    EXPECT_EQ(find("soundButton")->position(), Vec2(before.x + 100.f, before.y + 50.f));
    const double ready = now();
    clearTrace();
    advance(1.6);
    std::vector<double> voice;
    for (const auto& e : events("effect"))
        if (e["file"] == "sounds/selection.mp3") voice.push_back(e["t"].get<double>() - ready);
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_NEAR(voice[0], 1.5, 0.04);
    EXPECT_EQ(engine::missingCount(), 0);
}
#endif

#ifdef LUMI_HAVE_GAME
// A reload after the level's scene file broke (cut short) builds the level without it: the
// reader names the file, and built-in home and next stand where the file's stood and lead on.
TEST_F(ReloadTest, ALevelWhoseSceneFileBrokeIsRebuiltWithHomeAndNext) {
    const fs::path overlay = dataDir() / "overlay";
    fs::create_directories(overlay);
    director().files().setDefaultRoot(overlay);
    std::unique_ptr<Application> game = createGameApplication();
    ASSERT_TRUE(game->applicationDidFinishLaunching());
    director().files().addSearchPath(assetsDir().string());
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"})
        director().files().addSearchPath((assetsDir() / path).string());
    runScene(nullptr);
    director().replaceScene(game->createSceneNamed("GamePlaySceneSpa"), 0.f);
    frame();
    const auto placeOf = [this](const char* name) {
        Node* node = find(name);
        return node ? node->parent()->convertToWorldSpace(node->position()) : Vec2{-1, -1};
    };
    const Vec2 home = placeOf("home"), next = placeOf("next");
    ASSERT_NE(home, Vec2(-1, -1));

    std::ifstream in(assetsDir() / "scenes/spa.csb", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    writeFile(overlay / "spa.csb", text.substr(0, text.size() - 40));
    clearTrace();
    ASSERT_EQ(desktop::reloadScreen(*game), "GamePlaySceneSpa");
    frame();
    bool named = false;
    for (const auto& e : events("missing")) named |= e["what"] == "file" && e["name"] == "spa.csb";
    EXPECT_TRUE(named);
    EXPECT_EQ(placeOf("home"), home);
    EXPECT_EQ(placeOf("next"), next);
    ASSERT_TRUE(find("next"));
    tap(centreOf(find("next")));
    advance(1.0);
    EXPECT_EQ(director().runningScene()->displayName(), "GamePlaySceneRelaxing");
}
#endif
