// Building a screen from a scene file: 300 nodes (sprites over 8 pictures, bones, hit areas) with
// a timeline of 100 tracks, the way a screen's set-up does it: empty the texture cache, build
// the tree (pictures decoded on worker threads), make the timeline, run it and play.
// Target: under 33 ms (one frame at 30 fps) for a cold build.

#include <benchmark/benchmark.h>

#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPictures = 8;
constexpr int kNodes = 300;
constexpr int kPictureSide = 256;

void writePng(const fs::path& path, int side, int seed) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = side;
    image.height = side;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4);
    unsigned x = 2463534242u + static_cast<unsigned>(seed);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Soft gradients with a little noise: compresses like drawn art, not like a flat fill.
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        const size_t p = i / 4;
        pixels[i] = static_cast<unsigned char>(p % side + (x & 7));
        pixels[i + 1] = static_cast<unsigned char>(p / side + (x >> 8 & 7));
        pixels[i + 2] = static_cast<unsigned char>(seed * 30);
        pixels[i + 3] = static_cast<unsigned char>((p % side) < 8 ? 0 : 255);
    }
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

std::string sceneText() {
    using json = nlohmann::json;
    json children = json::array();
    std::vector<std::string> names;
    int made = 1;
    for (int g = 0; made < kNodes; ++g) {
        json group = {{"name", "group" + std::to_string(g)}, {"type", "skeleton"}, {"position", {g * 30, 100}}};
        json bones = json::array();
        ++made;
        for (int i = 0; i < 9 && made < kNodes; ++i, ++made) {
            names.push_back("n");
            names.back() += std::to_string(made);
            json child = {{"name", names.back()}, {"position", {i * 10, i * 5}}};
            if (i % 3 == 2) {
                child["type"] = "bone";
            } else if (i == 7) {
                child["size"] = {40, 40};
            } else {
                child["type"] = "sprite";
                child["picture"] = "pics/p" + std::to_string(made % kPictures) + ".png";
            }
            bones.push_back(child);
        }
        group["children"] = bones;
        children.push_back(group);
    }
    json tracks = json::array();
    for (size_t i = 0; i < names.size() && tracks.size() < 100; i += 2)
        tracks.push_back({{"node", names[i]}, {"property", "position"},
                          {"keys", {{{"frame", 0}, {"value", {0, 0}}}, {{"frame", 60}, {"value", {50, 20}}, {"ease", "sineOut"}}}}});
    json doc = {{"format", "lumisette-scene"}, {"version", 1},
                {"root", {{"name", "root"}, {"size", {960, 640}}, {"children", children}}},
                {"animations", {{{"name", "intro"}, {"start", 0}, {"end", 60}}}}, {"tracks", tracks}};
    return doc.dump();
}

class ScreenFiles {
public:
    ScreenFiles() : dir_(fs::temp_directory_path() / ("lumi-bench-scene-" + std::to_string(getpid()))) {
        fs::create_directories(dir_ / "pics");
        for (int i = 0; i < kPictures; ++i) writePng(dir_ / "pics" / (std::string("p") + std::to_string(i) + ".png"), kPictureSide, i);
        std::ofstream(dir_ / "screen.csb") << sceneText();
        engine::setLogToStderr(true);
        engine::EngineConfig config;
        config.assets = dir_;
        running_ = std::make_unique<engine::Engine>(std::move(config));
    }
    ~ScreenFiles() {
        running_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> running_;
};

void buildScreen(benchmark::State& state, bool coldFile) {
    ScreenFiles files;
    auto& d = engine::director();
    size_t nodes = 0;
    for (auto _ : state) {
        d.textureCache().removeAll();
        if (coldFile) engine::SceneReader::clearCache();
        auto root = engine::SceneReader::createNode("screen.csb");
        auto timeline = engine::SceneReader::createTimeline("screen.csb");
        root->runAction(timeline);
        timeline->play("intro", false);
        nodes = 0;
        root->visitInDrawOrder([&](engine::Node&, const engine::Affine&) { ++nodes; }, false);
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["pictures"] = static_cast<double>(d.textureCache().size());
}

// A screen built the first time: the file parsed and validated, every picture decoded.
void BM_SceneLoadCold(benchmark::State& state) { buildScreen(state, true); }
// The same screen again: the validated file is cached, the pictures are decoded again (each
// screen empties the texture cache).
void BM_SceneLoadFileCached(benchmark::State& state) { buildScreen(state, false); }

}  // namespace

BENCHMARK(BM_SceneLoadCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadFileCached)->Unit(benchmark::kMillisecond);
