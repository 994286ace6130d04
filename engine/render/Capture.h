#pragma once
// Screen capture: the frame the player sees, drawn offscreen with the same compositor as the
// window, so it needs no display.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Draws the current frame and writes it as a PNG at `path` now (the runner's "shot").
bool writeScreenshot(const std::filesystem::path& path);

// The game's capture: draws the next frame offscreen, writes `fileName` in the writable folder
// on a worker thread (under a temporary name, renamed when complete), then calls
// done(success, full path) on the main thread. Traced as a "capture" event.
void captureScreen(const std::string& fileName, std::function<void(bool ok, const std::string& path)> done);

// Blocks until every capture file being written is complete (its completion is then queued for
// the next frame). The headless backend calls it before each frame, so on the virtual clock a
// capture always completes on the frame after it was drawn, however slow the disk.
void waitForCaptureWrites();

}  // namespace engine
