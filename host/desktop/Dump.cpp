/*
 * Turns the running scene into JSON and writes it to a file. writeDump asks dumpRunningScene for
 * the whole document, which calls dumpNode on the scene, and that calls itself for the children.
 * worldBox supplies each node's box and also serves the demo's hit tests.
 */
#include "host/desktop/Dump.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace desktop {
namespace {

// Three decimals keep dumps readable and stable against float noise.
double rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

}  // namespace

// A turned node gets the upright box around it, which is larger than the node: 80 x 80 turned by
// 15 degrees gives a box about 98 on a side.
engine::Rect worldBox(const engine::Node& node) {
    const engine::Size s = node.contentSize();
    return node.nodeToWorldTransform().applyToRect({0.f, 0.f, s.width, s.height});
}

// The ordered JSON type keeps the keys in the order they are set here. Hidden nodes are written
// too, with "visible" false.
nlohmann::ordered_json dumpNode(const engine::Node& node) {
    nlohmann::ordered_json j;
    j["name"] = node.name();
    j["type"] = node.typeName();
    const engine::Rect box = worldBox(node);
    j["box"] = {rounded(box.origin.x), rounded(box.origin.y), rounded(box.size.width), rounded(box.size.height)};
    j["visible"] = node.isVisible();
    j["opacity"] = static_cast<int>(node.opacity());
    j["z"] = node.localZOrder();
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) j["picture"] = sprite->pictureName();
    auto children = nlohmann::ordered_json::array();
    for (const auto& child : node.children()) children.push_back(dumpNode(*child));
    j["children"] = std::move(children);
    return j;
}

nlohmann::ordered_json dumpRunningScene() {
    auto& director = engine::director();
    nlohmann::ordered_json j;
    j["t"] = std::round(director.time() * 1000.0) / 1000.0;
    const engine::Scene* scene = director.runningScene();
    j["scene"] = scene ? scene->displayName() : "";
    // A default-made JSON value is null, which is what "root" holds when no scene runs.
    j["root"] = scene ? dumpNode(*scene) : nlohmann::ordered_json();
    return j;
}

bool writeDump(const std::filesystem::path& path) {
    // A failure to make the folder does not return here; opening the file then decides, and ec is
    // kept as a possible reason.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Cleared so that an error left by earlier calls is not reported as the reason for this one.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw; other
    // non-ASCII characters are escaped.
    if (out) out << dumpRunningScene().dump(1, ' ', true, nlohmann::json::error_handler_t::replace) << '\n';
    // Pushes the buffered text out now, so that a full disk shows in the check below.
    if (out) out.flush();
    if (!out) {
        // Saved first, because building the message could change errno.
        const int why = errno;
        engine::warn("dump: cannot write " + path.string() + " (" +
                     (why != 0 ? std::strerror(why) : ec ? ec.message().c_str() : "the stream failed") + ")");
        return false;
    }
    return true;
}

}  // namespace desktop
