#pragma once
// Depends on: director.
//
// The headless backend: a virtual clock on the fixed step, no window and no sound device. It
// runs as fast as the CPU allows; tests and scripted runs drive it frame by frame. The game's
// sound is mixed all the same, by the engine's audio: a host that wants it pulls the frames
// (the runner's --audio-out, the JNI library's nativeAudio).

namespace engine {

class HeadlessBackend {
public:
    explicit HeadlessBackend(double step = 1.0 / 30.0) : step_(step) {}
    // The first frame (dt 0): the first scene shows.
    void start();
    // One frame of `step` seconds.
    void stepFrame();
    // Frames until the clock reaches `seconds` (virtual time since launch).
    void runUntil(double seconds);
    double step() const { return step_; }

private:
    double step_;
    bool started_ = false;
};

}  // namespace engine
