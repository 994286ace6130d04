// Children's fingers: every tappable button of every screen's scene file is at least 56 design
// points across, as the player sees it. A button is a node of type "button", a node whose name
// says so ("playBtn", "Button_3", "btnOk", ...) or one of the names the screens hit-test below.
// Its size is its bounding box under its own and its ancestors' scales (a scale of 0, a dialog's
// out pose, counts as 1). The round buttons the code makes from pictures are checked too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestGame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/timeline/SceneReader.h"

using namespace engine;

namespace {

constexpr float kLeast = 56.f;  // design points

// Names the screens hit-test as buttons (the exit dialogs, the more-apps panel, the popups,
// the levels' frame buttons and the parental gate).
const std::set<std::string> kButtonNames = {
    "home", "next", "camera", "back_btn", "next_btn", "morefun", "yes", "no", "rateus", "cross",
    "exitAd_0", "exitAd_1", "newImg", "link", "refresh", "capture", "up", "down", "answer0", "answer1", "answer2",
    "cancel",
};

// Buttons allowed below the size, each with its reason: "file: name".
const std::set<std::string> kExceptions = {
    "makeUp.csb: btn0",  // a pulsing cue over the grid's page button, never touched itself
    "makeUp.csb: btn1",  // likewise
};

bool isButton(const Node& n, const std::string& type) {
    const std::string& name = n.name();
    if (type == "button" || kButtonNames.count(name)) return true;
    for (const char* word : {"Btn", "btn", "Button"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

std::string typeOf(const Node& n) { return n.typeName(); }

void collect(const Node& n, float sx, float sy, const std::string& file, std::vector<std::string>& small) {
    const Rect box = n.boundingBox();
    const float w = box.size.width * sx, h = box.size.height * sy;
    if (isButton(n, typeOf(n)) && (w > 0.f || h > 0.f) && std::min(w, h) < kLeast - 0.5f &&
        !kExceptions.count(file + ": " + n.name())) {
        small.push_back(file + ": " + n.name() + " is " + std::to_string(std::lround(w)) + " x " +
                        std::to_string(std::lround(h)));
    }
    const auto kept = [](float s) { return s == 0.f ? 1.f : std::fabs(s); };
    for (const auto& c : n.children()) collect(*c, sx * kept(n.scaleX()), sy * kept(n.scaleY()), file, small);
}

class ButtonSizeTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        director().files().setDefaultRoot(LUMI_ASSETS_DIR);
        for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) director().files().addSearchPath(path);
    }
};

TEST_F(ButtonSizeTest, EveryTappableButtonIsAtLeast56PointsAcross) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(assetsDir() / "scenes"))
        if (e.path().extension() == ".csb") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 50u);
    std::vector<std::string> small;
    for (const std::string& file : files) {
        const Ref<Node> root = SceneReader::createNode(file);
        ASSERT_TRUE(root) << file;
        collect(*root, 1.f, 1.f, file, small);
    }
    for (const char* picture : {"soundOn.png", "soundOff.png", "home.png", "next_btn.png", "camera.png"}) {
        const auto t = director().textureCache().get(picture);
        ASSERT_TRUE(t) << picture;
        if (std::min(t->width(), t->height()) < kLeast) small.push_back(std::string(picture) + " is too small");
    }
    std::string all;
    for (const auto& s : small) all += "\n  " + s;
    EXPECT_TRUE(small.empty()) << "buttons below " << kLeast << " points:" << all;
}

}  // namespace
