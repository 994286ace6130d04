#pragma once
// The application object the platform calls: once at start-up, then when the app goes to the
// background and comes back.

namespace engine {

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
};

}  // namespace engine
