#include "engine/backends/headless/HeadlessBackend.h"

#include "engine/director/Capture.h"
#include "engine/director/Director.h"

namespace engine {

void HeadlessBackend::start() {
    if (started_) return;
    started_ = true;
    director().advance(0.f);
}

void HeadlessBackend::stepFrame() {
    if (!started_) {
        start();
        return;
    }
    waitForCaptureWrites();  // virtual time must not outrun the picture writer
    director().advance(static_cast<float>(step_));
}

void HeadlessBackend::runUntil(double seconds) {
    if (!started_) start();
    auto& d = director();
    // Half a step of slack: the clock is a sum of steps and must not skip the frame at `seconds`.
    while (!d.hasEnded() && d.time() + step_ * 0.5 < seconds) stepFrame();
}

}  // namespace engine
