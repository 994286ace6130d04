/*
 * Draws the current scene through an offscreen Compositor and saves it as a PNG, either at once in
 * the caller or through a deferred route. The deferred route changes threads: a main-thread task
 * draws and copies the pixels, a writer thread encodes and renames the file, and another
 * main-thread task reports the result. The writers live in Context, where waiting for them means
 * joining their threads.
 */
#include "engine/director/Capture.h"

#include <cmath>
#include <system_error>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/director/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The frame as the player sees it, at the frame size.
void composeFrame(Compositor& compositor) {
    Director& d = director();
    const Size frame = d.frameSize();
    compositor.setDesignSize(d.designSize());
    compositor.resize(static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)));
    DrawList list;
    d.buildDrawList(list);
    compositor.draw(list);
}

// A capture name stays inside the writable folder.
bool isSafeName(const std::string& fileName) {
    // For example, shots/a.png passes, while an empty name, /tmp/a.png, shots/ and a/../b.png are
    // refused, the last even though it would resolve inside the folder.
    const fs::path p(fileName);
    if (fileName.empty() || p.is_absolute() || !p.has_filename()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

bool writeScreenshot(const fs::path& path) {
    Compositor compositor;
    composeFrame(compositor);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    return compositor.writePng(path);
}

void captureScreen(const std::string& fileName, std::function<void(bool ok, const std::string& path)> done) {
    auto finish = [fileName, done](bool ok, const std::string& fullPath) {
        trace::emit("capture", {{"file", fileName}, {"ok", ok}});
        if (done) done(ok, fullPath);
    };
    Director& d = director();
    if (!isSafeName(fileName)) {
        warnf("capture %s: refused, the name must stay inside the writable folder", fileName.c_str());
        // The refusal is queued as well, so the callback does not run from inside this call.
        d.runOnMainThread([finish] { finish(false, {}); });
        return;
    }
    // Drawn at the start of the next frame: the state the last frame showed.
    d.runOnMainThread([&d, fileName, finish] {
        CaptureWriters& writers = Context::get<CaptureWriters>();
        Compositor compositor;
        composeFrame(compositor);
        const int w = compositor.width(), h = compositor.height();
        // The worker may still be encoding after this task has destroyed its compositor, so it
        // gets its own copy of the pixels.
        std::vector<std::uint32_t> pixels(compositor.pixels(), compositor.pixels() + static_cast<size_t>(w) * h);
        const fs::path full = d.files().writablePath() / fileName;
        const fs::path temp = full.string() + ".tmp-" + std::to_string(writers.nextNumber());
        writers.start([&d, pixels = std::move(pixels), w, h, full, temp, finish] {
            std::string error;
            std::error_code ec;
            fs::create_directories(full.parent_path(), ec);
            bool ok = Compositor::writePngFile(temp, pixels.data(), w, h, &error);
            if (ok) {
                fs::rename(temp, full, ec);
                if (ec) {
                    ok = false;
                    error = ec.message();
                }
            }
            // The message was copied into error above, because this call overwrites ec.
            if (!ok) fs::remove(temp, ec);
            d.runOnMainThread([ok, full, error, finish] {
                if (!ok) warnf("capture %s: cannot be written (%s)", full.c_str(), error.c_str());
                finish(ok, full.string());
            });
        });
    });
}

void waitForCaptureWrites() {
    if (CaptureWriters* writers = Context::find<CaptureWriters>()) writers->waitAll();
}

// ---------------------------------------------------------------- writers

void CaptureWriters::start(std::function<void()> work) {
    if (!kHasThreads) return work();  // the file is written now, on the one thread
    std::lock_guard lock(mutex_);
    reapFinished();
    // Shared with the thread, because the Writer entry holding it moves when the vector grows or
    // an earlier entry is erased.
    auto done = std::make_shared<std::atomic<bool>>(false);
    threads_.push_back({std::thread([work = std::move(work), done] {
                            work();
                            done->store(true);
                        }),
                        done});
}

void CaptureWriters::waitAll() {
    // Held through the joins, so work on a writer thread must not call start or waitAll: it would
    // wait for this lock while being waited for.
    std::lock_guard lock(mutex_);
    for (auto& w : threads_) w.thread.join();
    threads_.clear();
}

void CaptureWriters::reapFinished() {
    for (size_t i = 0; i < threads_.size();) {
        // The flag is set after the work returns, so the join is brief. Erasing shifts the next
        // writer into slot i, so i stays put.
        if (threads_[i].done->load()) {
            threads_[i].thread.join();
            threads_.erase(threads_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace engine
