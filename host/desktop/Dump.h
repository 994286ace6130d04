#pragma once
// The running scene's node tree as JSON, for the script's "dump" verb:
//   {"t": 3.2, "scene": "MainMenu", "root": NODE}
//   NODE = {"name", "type", "box": [x, y, w, h] (world, design points), "visible",
//           "opacity" (0-255), "z" (local z-order), "picture" (sprites only), "children": [NODE...]}

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

namespace desktop {

// The node's content rectangle in world space (design points), as an axis-aligned box.
engine::Rect worldBox(const engine::Node& node);
// One node and everything below it.
nlohmann::ordered_json dumpNode(const engine::Node& node);
// The running scene (null "root" when there is none).
nlohmann::ordered_json dumpRunningScene();
// Writes dumpRunningScene() to `path`, creating its folder; false (with a log line) on failure.
bool writeDump(const std::filesystem::path& path);

}  // namespace desktop
