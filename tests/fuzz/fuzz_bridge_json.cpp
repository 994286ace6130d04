// Fuzz target: a text from the Java host through the bridge's receiving path, with callbacks
// registered under the names the game uses, so parsing, dispatch and the banner-size report are
// all reached.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/NativeBridge.h"
#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace {

engine::Layer& target() {
    static Game game{GameConfig{}};  // settings in memory, no files
    static const engine::Ref<engine::Layer> layer = [] {
        engine::setLogToStderr(false);
        auto made = engine::Layer::create();
        auto& bridge = nativeBridge();
        const auto ignore = [](engine::Node*, const NativeBridge::Params&) {};
        bridge.addCallback("AdSelectors", "onCloseReturn", ignore, made.get());
        bridge.addCallback("AdSelectors", "returnFromAD", ignore, made.get());
        bridge.addCallback("bannerSel", "returnFromBanner", ignore, made.get());
        return made;
    }();
    return *layer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Layer& layer = target();
    nativeBridge().receive(std::string_view(reinterpret_cast<const char*>(data), size));
    // The layer never runs, so queued callbacks would pile up from one input to the next.
    layer.stopAllActions();
    return 0;
}
