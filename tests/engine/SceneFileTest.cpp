/*
 * Builds node trees from small scene files written by the tests, then checks the nodes, the log
 * lines and the reports of missing files that result. The fixture adds the data folder to the
 * search paths, so a bare name such as "girl.csb" leads to a file the test has just written.
 * scene() puts a root object into the header the reader accepts, and faultsFor() picks one file's
 * faults out of the log. Refused files are remembered between reads, so the order of clearing the
 * trace, clearing the cache and reading matters.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Writes one flat picture, with every byte at 200 and four bytes to a pixel. The cast comes first
// so that the whole product is computed as size_t. The row stride of 0 lets libpng work it out
// from the width.
void writePng(const std::filesystem::path& path, int w, int h) {
    std::filesystem::create_directories(path.parent_path());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 200);
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

// The second argument follows the root object directly, so it must bring its own leading comma:
// scene("{}", ", \"fps\": 0") ends in "root": {}, "fps": 0}.
std::string scene(const std::string& root, const std::string& rest = "") {
    return R"({"format": "lumisette-scene", "version": 1, "root": )" + root + rest + "}";
}

}  // namespace

class SceneFileTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        director().files().addSearchPath(dataDir().string());
        // The sides differ, so a swap of width and height would show in the size checks.
        writePng(dataDir() / "pics/face.png", 40, 30);
    }
    void write(const std::string& name, const std::string& text) { writeFile(dataDir() / name, text); }
    // Log lines that name the file as a scene file fault.
    std::vector<std::string> faultsFor(const std::string& file) const {
        std::vector<std::string> out;
        // An event without a text counts as an empty string and so never matches. The name must
        // stand right after "scene file " at the start of the line, which keeps out lines that
        // merely mention the file further on.
        for (const auto& e : events("log")) {
            const std::string text = e.value("text", "");
            if (text.rfind("scene file " + file + ": ", 0) == 0) out.push_back(text);
        }
        return out;
    }
};

TEST_F(SceneFileTest, BuildsTheTreeWithTypesPropertiesAndDefaults) {
    // Most entries leave something out on purpose: face has no size or anchor, hit has no type,
    // and ghost and sparks name files that do not exist.
    write("girl.csb", scene(R"({"name": "root", "size": [960, 640], "children": [
        {"name": "face", "type": "sprite", "picture": "pics/face.png", "position": [100, 50],
         "scale": [2, 3], "rotation": 30, "opacity": 128, "color": [255, 0, 10], "z": 2},
        {"name": "ghost", "type": "sprite", "picture": "pics/none.png", "size": [70, 20]},
        {"name": "hit", "size": [50, 60], "anchor": [0.5, 0.5], "visible": false},
        {"name": "girl", "type": "skeleton", "children": [
            {"name": "centreBone", "type": "bone", "children": [
                {"name": "faceBone", "type": "bone", "children": [
                    {"name": "lens", "type": "sprite", "picture": "pics/face.png"}]}]}]},
        {"name": "go", "type": "button", "normal": "pics/face.png"},
        {"name": "sparks", "type": "particles", "file": "none.plist"}]})"));
    Ref<Node> root = SceneReader::createNode("girl.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->contentSize(), Size(960, 640));
    // A plain node's anchor defaults to its corner, while the sprite below defaults to its centre.
    EXPECT_EQ(root->anchorPoint(), Vec2(0, 0));

    auto* face = dynamic_cast<Sprite*>(root->getChildByName("face"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->contentSize(), Size(40, 30));  // the picture's size
    EXPECT_EQ(face->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(face->position(), Vec2(100, 50));
    EXPECT_EQ(face->scaleX(), 2.f);
    EXPECT_EQ(face->scaleY(), 3.f);
    EXPECT_EQ(face->rotation(), 30.f);
    EXPECT_EQ(face->opacity(), 128);
    EXPECT_EQ(face->color(), (Color3B{255, 0, 10}));
    EXPECT_EQ(face->localZOrder(), 2);
    // The file lists face first; it ends up last because it alone has a z, 2.
    EXPECT_EQ(root->children().back()->name(), "face");  // sorted by z

    // A missing picture keeps the given size and is reported.
    EXPECT_EQ(root->getChildByName("ghost")->contentSize(), Size(70, 20));
    // Index 0 is the first report: ghost comes before sparks, whose file does not exist either.
    EXPECT_EQ(events("missing").at(0)["name"], "pics/none.png");

    Node* hit = root->getChildByName("hit");
    EXPECT_STREQ(hit->typeName(), "node");
    EXPECT_FALSE(hit->isVisible());

    // Child lookup runs through the skeleton's bones.
    Node* lens = findChild(root.get(), "lens");
    ASSERT_TRUE(lens);
    EXPECT_STREQ(lens->parent()->typeName(), "bone");
    EXPECT_STREQ(findChild(root.get(), "girl")->typeName(), "skeleton");

    EXPECT_TRUE(dynamic_cast<Button*>(root->getChildByName("go")));
    // The button gives no size, so it takes that of its normal picture.
    EXPECT_EQ(root->getChildByName("go")->contentSize(), Size(40, 30));
    auto* sparks = dynamic_cast<ParticleSystem*>(root->getChildByName("sparks"));
    ASSERT_TRUE(sparks);
    EXPECT_FALSE(sparks->isActive());  // its file is missing: a quiet emitter

    // Each call builds a tree of its own.
    Ref<Node> again = SceneReader::createNode("girl.csb");
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), root.get());
    // Moving the first tree's face must leave the second tree's at the file's position, which
    // shows that the two share no nodes.
    root->getChildByName("face")->setPosition(0, 0);
    EXPECT_EQ(again->getChildByName("face")->position(), Vec2(100, 50));
}

TEST_F(SceneFileTest, BrokenFilesAreRefusedWithALineNamingTheFile) {
    std::string deep = R"({"name": "n"})";
    // Each pass wraps the node in one more parent, so the innermost ends up below 70 others. The
    // JSON stays well formed and each node acceptable, which leaves the depth as the one reason to
    // refuse it.
    for (int i = 0; i < 70; ++i) deep = R"({"children": [)" + deep + "]}";
    // None of these brackets is closed. A parser that calls itself for each one could run out of
    // stack; here it must end as an ordinary fault.
    std::string bracketBomb(100000, '[');
    // Each text is meant to fail for one reason, with scene() supplying a good header where the
    // header is not the subject. 1e308 in far.csb still fits a double and is refused by the
    // position limit, while -1e999 in overflow.csb fits no double at all. The scale limit holds
    // for the node's own value (huge.csb) and for a track's key (hugekey.csb) alike.
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"notjson.csb", "{\"format\": \"lumisette-scene\", "},
        {"format.csb", R"({"format": "other", "version": 1, "root": {}})"},
        {"version.csb", R"({"format": "lumisette-scene", "version": 2, "root": {}})"},
        {"noroot.csb", R"({"format": "lumisette-scene", "version": 1})"},
        {"badtype.csb", scene(R"({"position": ["a", 0]})")},
        {"opacity.csb", scene(R"({"opacity": 300})")},
        {"children.csb", scene(R"({"children": {}})")},
        {"unknown.csb", scene(R"({"type": "widget"})")},
        {"negsize.csb", scene(R"({"size": [10, -1]})")},
        {"far.csb", scene(R"({"children": [{"name": "bg", "position": [1e308, 0]}]})")},
        {"overflow.csb", scene(R"({"position": [0, -1e999]})")},
        {"huge.csb", scene(R"({"scale": [1, 2000]})")},
        {"hugekey.csb", scene(R"({"name": "root"})",
                              R"(, "tracks": [{"node": "root", "property": "scale", "keys": [{"frame": 0, "value": -1e4}]}])")},
        {"fps.csb", scene("{}", R"(, "fps": 0)")},
        {"track.csb", scene(R"({"name": "root"})",
                            R"(, "tracks": [{"node": "nobody", "property": "scale", "keys": [{"frame": 0, "value": 1}]}])")},
        {"property.csb", scene(R"({"name": "root"})",
                               R"(, "tracks": [{"node": "root", "property": "skew", "keys": [{"frame": 0, "value": 1}]}])")},
        {"value.csb", scene(R"({"name": "root"})",
                            R"(, "tracks": [{"node": "root", "property": "visible", "keys": [{"frame": 0, "value": 1}]}])")},
        {"nokeys.csb", scene(R"({"name": "root"})", R"(, "tracks": [{"node": "root", "property": "scale", "keys": []}])")},
        {"startend.csb", scene("{}", R"(, "animations": [{"name": "a", "start": 10, "end": 5}])")},
        {"twice.csb", scene("{}", R"(, "animations": [{"name": "a", "start": 0, "end": 5}, {"name": "a", "start": 0, "end": 5}])")},
        {"unsorted.csb", scene(R"({"name": "root"})",
                               R"(, "tracks": [{"node": "root", "property": "rotation", "keys": [{"frame": 10, "value": 1}, {"frame": 5, "value": 2}]}])")},
        {"ease.csb", scene(R"({"name": "root"})",
                           R"(, "tracks": [{"node": "root", "property": "rotation", "keys": [{"frame": 0, "value": 1, "ease": "wobble"}]}])")},
        {"deep.csb", scene(deep)},
        {"bomb.csb", bracketBomb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, c.text);
        // Cleared for each case, so the counts of exactly one below belong to this file alone.
        clearTrace();
        EXPECT_FALSE(SceneReader::createNode(c.file));
        EXPECT_EQ(faultsFor(c.file).size(), 1u);
        const auto missing = events("missing");
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0]["what"], "file");
        EXPECT_EQ(missing[0]["name"], c.file);
        // A timeline of a refused file is empty: playing it reports the animation.
        clearTrace();
        // A refused file still gives a timeline that is not null. startend.csb and twice.csb do
        // define an animation "a", so the check below also shows that nothing is kept from a file
        // refused in part.
        Ref<Timeline> t = SceneReader::createTimeline(c.file);
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->hasAnimation("a"));
        EXPECT_TRUE(faultsFor(c.file).empty());  // the fault was logged once, when first read
    }
    // An out-of-range value is named with where it stands, what it is and the limit.
    clearTrace();
    // far.csb was already refused in the loop, and a remembered refusal is not logged again.
    // Without this call the list of faults below would be empty.
    SceneReader::clearCache();
    EXPECT_FALSE(SceneReader::createNode("far.csb"));
    EXPECT_EQ(faultsFor("far.csb"),
              std::vector<std::string>{
                  "scene file far.csb: root/children[0](bg)/position[0]: number out of range: 1e+308 (at most 1e+07 either way)"});
    clearTrace();
    // A file that does not exist is reported in both ways too: one fault line and a missing entry.
    EXPECT_FALSE(SceneReader::createNode("absent.csb"));
    EXPECT_EQ(faultsFor("absent.csb").size(), 1u);
    EXPECT_EQ(events("missing").at(0)["name"], "absent.csb");
}

TEST_F(SceneFileTest, AChangedFileIsReadAgain) {
    write("change.csb", scene(R"({"name": "first"})"));
    EXPECT_EQ(SceneReader::createNode("change.csb")->name(), "first");
    // No clearCache() is called in between, so the reader has to notice the change itself. The
    // longer name changes the file's length, which tells the two apart even if both writes get the
    // same modification time.
    write("change.csb", scene(R"({"name": "second one"})"));  // another size
    EXPECT_EQ(SceneReader::createNode("change.csb")->name(), "second one");
}

TEST_F(SceneFileTest, PicturesOfAFileAreDecodedIntoTheCache) {
    // The widths run from 8 to 13, one for each picture, so a sprite that got another's texture
    // would be caught.
    for (int i = 0; i < 6; ++i) writePng(dataDir() / ("pics/p" + std::to_string(i) + ".png"), 8 + i, 8);
    std::string kids;
    for (int i = 0; i < 6; ++i)
        kids += std::string(i ? "," : "") + R"({"type": "sprite", "picture": "pics/p)" + std::to_string(i) + R"(.png"})";
    write("many.csb", scene(R"({"children": [)" + kids + "]}"));
    Ref<Node> root = SceneReader::createNode("many.csb");
    ASSERT_TRUE(root);
    for (int i = 0; i < 6; ++i) {
        // No child has a z, so the children keep the file's order and index i is picture i.
        auto* s = dynamic_cast<Sprite*>(root->children()[i].get());
        ASSERT_TRUE(s && s->texture());
        EXPECT_EQ(s->texture()->width(), 8 + i);
    }
    EXPECT_EQ(missingCount(), 0);
}

TEST(SceneFileText, ParsesFromText) {
    // The second text is refused on purpose, so stderr is silenced meanwhile. Both checks are
    // EXPECT, which does not leave the test on failure, so the last line still turns the output on
    // again for later tests.
    setLogToStderr(false);
    EXPECT_TRUE(SceneReader::createNodeFromText(scene(R"({"name": "r"})"), "inline"));
    // An empty array is valid JSON, but the top level has to be an object with the format header.
    EXPECT_FALSE(SceneReader::createNodeFromText("[]", "inline"));
    setLogToStderr(true);
}
