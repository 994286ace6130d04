#include "engine/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Sound servers first: they fail quietly when none runs. ALSA is tried only when the machine
// has a playback device, since without one the ALSA library prints its errors straight to the
// terminal.
bool hasAlsaPlayback() {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/dev/snd", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("pcm") && name.ends_with("p")) return true;
    }
    return false;
}

std::vector<std::string> driverOrder() {
    // A driver the user names is the only one tried, as SDL itself would.
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) return {chosen};
    std::vector<std::string> order;
    for (const char* name : {"pipewire", "pulseaudio"}) order.emplace_back(name);
    if (hasAlsaPlayback()) order.emplace_back("alsa");
    return order;
}

// SDL's audio thread: the mixer's frames, as many as the device asks for. Nothing else runs
// here: no mixer command (it would take the mixer's lock again) and no log line.
void pull(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<std::int16_t*>(stream), bytes / (2 * Mixer::kChannels));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {
    if (!mixer_) return;
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;
    want.callback = pull;
    want.userdata = mixer_.get();
    std::string tried, why;
    for (const std::string& driver : driverOrder()) {
        tried += (tried.empty() ? "" : ", ") + driver;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            continue;
        }
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts from our format when the device differs.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ != 0) break;
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (device_ == 0) {
        warnf("sound: no sound device (tried %s: %s); playing silently", tried.empty() ? "none" : tried.c_str(),
              why.empty() ? "no playback device" : why.c_str());
        return;
    }
    logf("sound: playing through %s", SDL_GetCurrentAudioDriver());
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() { close(); }

void SdlAudioDevice::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a callback under way
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
