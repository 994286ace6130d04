#pragma once
// Depends on: audio, core.
//
// The window's sound: an SDL audio device (44,100 Hz, 16-bit stereo; SDL converts when the
// device wants otherwise) whose callback pulls the mixer's frames. Sound servers are tried
// first, then ALSA where the machine has a playback device; where none opens, the window is
// silent and says so in one line.
//
// The device holds the mixer until it is closed, and closing it waits for a callback under
// way, so the mixer is never mixed after it is gone. Main thread.

#include <cstdint>
#include <memory>

namespace engine {

class Mixer;

class SdlAudioDevice {
public:
    // Opens the device and starts pulling from `mixer`; silent (one log line) when none opens.
    explicit SdlAudioDevice(std::shared_ptr<Mixer> mixer);
    ~SdlAudioDevice();  // closes
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool isOpen() const { return device_ != 0; }
    void close();

private:
    std::shared_ptr<Mixer> mixer_;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0: none
};

}  // namespace engine
