#pragma once
// Depends on: core, render.
//
// Screen capture: the frame the player sees, drawn offscreen with the same compositor as the
// window, so it needs no display.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The capture files being written, one thread each; the engine object owns them and joins them
// before its director goes, so none reports to a director that is gone.
class CaptureWriters {
public:
    CaptureWriters() = default;
    ~CaptureWriters() { waitAll(); }
    CaptureWriters(const CaptureWriters&) = delete;
    CaptureWriters& operator=(const CaptureWriters&) = delete;

    // Runs `work` on a thread of its own.
    void start(std::function<void()> work);
    // A number for a temporary file name, new on each call.
    unsigned nextNumber() { return ++counter_; }
    // Returns when every writer has finished.
    void waitAll();

private:
    void reapFinished();
    struct Writer {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex_;
    std::vector<Writer> threads_;
    std::atomic<unsigned> counter_{0};
};

// Draws the current frame and writes it as a PNG at `path` now (the runner's "shot").
bool writeScreenshot(const std::filesystem::path& path);

// The game's capture: draws the next frame offscreen, writes `fileName` in the writable folder
// on a worker thread (under a temporary name, renamed when complete), then calls
// done(success, full path) on the main thread. Traced as a "capture" event.
void captureScreen(const std::string& fileName, std::function<void(bool ok, const std::string& path)> done);

// Blocks until every capture file of the running engine being written is complete (its completion is then queued for
// the next frame). The headless backend calls it before each frame, so on the virtual clock a
// capture always completes on the frame after it was drawn, however slow the disk.
void waitForCaptureWrites();

}  // namespace engine
