#pragma once
// Depends on: core.
//
// The application object the platform calls: once at start-up, then when the app goes to the
// background and comes back.

#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class Scene;

struct GraphicsAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    virtual ~Application() = default;
    // Asked once before the view exists.
    virtual GraphicsAttributes graphicsAttributes() const { return {}; }
    // Sets up the view and runs the first scene; returns success.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // A new scene of the screen with this name (the name traces give it), built through the
    // application's own routing; null when it has no screen of that name. Used to rebuild the
    // running screen from the files on disk.
    virtual Ref<Scene> createSceneNamed(std::string_view name) {
        (void)name;
        return nullptr;
    }
};

}  // namespace engine
