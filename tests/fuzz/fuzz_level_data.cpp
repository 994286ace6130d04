// Fuzz target: a level data file, read through the game's level data reader (the bounded JSON
// reader under it), then every member it has looked up as each kind a level asks for.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "levels/LevelData.h"

namespace {

// A folder of its own for the file, removed when the run ends, and an engine to read it with.
struct Folder {
    std::filesystem::path dir;
    engine::Engine running{engine::EngineConfig{}};
    Folder() : dir(std::filesystem::temp_directory_path() / ("lumi-fuzz-levels-" + std::to_string(::getpid()))) {
        engine::setLogToStderr(false);
        std::filesystem::create_directories(dir);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const std::filesystem::path& folder() {
    static const Folder f;
    return f.dir;
}

// Member paths "a", "a.b", ... of the objects in `v`, a few levels down.
void keysOf(const nlohmann::json& v, const std::string& prefix, int depth, std::vector<std::string>& out) {
    if (!v.is_object() || depth > 3 || out.size() > 200) return;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        out.push_back(key);
        keysOf(it.value(), key, depth + 1, out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = folder() / "level.json";
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    const LevelData level = LevelData::load(file.string());
    std::vector<std::string> keys = {"frame.popupDelay", "tv", "", ".", "a..b"};
    if (const auto read = engine::readJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                           {.maxBytes = 1u << 20, .maxDepth = 32}))
        keysOf(read.value, "", 0, keys);
    for (const auto& key : keys) {
        (void)level.number(key, 1.f);
        (void)level.integer(key, 1);
        (void)level.flag(key, true);
        (void)level.text(key, "x");
        (void)level.point(key, {1.f, 2.f});
        (void)level.numberOrNone(key, 1.f);
        (void)level.textOrNone(key, "x");
        (void)level.numbers(key);
        (void)level.texts(key);
        (void)level.points(key);
        (void)level.has(key);
    }
    engine::resetMissingCount();
    return 0;
}
