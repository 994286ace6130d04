/*
 * Empties the engine's file caches, then swaps the current screen for one newly made by name;
 * Runner::reload counts a non-empty returned name as success.
 */
#include "host/desktop/Reload.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/timeline/SceneReader.h"

namespace desktop {

void forgetLoadedFiles() {
    auto& director = engine::director();
    director.textureCache().removeAll();
    director.files().forgetResolvedPaths();
    engine::SceneReader::clearCache();
    engine::audio().forgetLoadedSounds();
}

std::string reloadScreen(engine::Application& app) {
    auto& director = engine::director();
    const engine::Scene* shown = director.latestScene();
    if (!shown) {
        engine::log("reload: no screen to rebuild yet");
        return {};
    }
    // Kept in its own string, so the log line and the return need not touch `shown` once it is
    // replaced.
    const std::string name = shown->displayName();
    // Comes before the build, which could otherwise reuse cached copies; if the build fails, the
    // caches stay dropped.
    forgetLoadedFiles();
    engine::Ref<engine::Scene> scene = app.createSceneNamed(name);
    if (!scene) {
        engine::log("reload: " + name + " cannot be built by its name; the screen stays as it is");
        return {};
    }
    director.replaceScene(std::move(scene), 0.f);
    engine::log("reload: " + name + " built again from the files on disk");
    return name;
}

}  // namespace desktop
