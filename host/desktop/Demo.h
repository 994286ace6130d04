#pragma once
// A small application made in code, for runs without the game: two screens ("DemoStart" and
// "DemoEnd") with a few coloured sprites, a pulsing node, a touch listener that logs, a fade to
// the second screen after 2 s and back on a tap of its "back" sprite or the back key, a few
// stored settings, a seeded random draw, and bridge messages for the desktop host (a banner
// request and "showAd" on the second screen, an interstitial on a tap of "badge", a capture and
// "savePhoto" on a tap of "camera"), so a run shows the kinds of trace event the runner deals with.

#include <memory>

#include "engine/platform/Application.h"

namespace desktop {

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    engine::Ref<engine::Scene> createSceneNamed(std::string_view name) override;
};

std::unique_ptr<engine::Application> createDemoApplication();

// The built-in script that walks the demo's screens (for runs with no display).
const char* demoWalkScript();

}  // namespace desktop
