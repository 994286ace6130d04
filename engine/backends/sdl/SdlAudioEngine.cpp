#include "engine/backends/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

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

}  // namespace

SdlAudioEngine::SdlAudioEngine() {
    std::string tried, why;
    for (const std::string& driver : driverOrder()) {
        tried += (tried.empty() ? "" : ", ") + driver;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            continue;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            open_ = true;
            break;
        }
        why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!open_) {
        warnf("sound: no sound device (tried %s: %s); playing silently", tried.empty() ? "none" : tried.c_str(),
              why.empty() ? "no playback device" : why.c_str());
        return;
    }
    logf("sound: playing through %s", SDL_GetCurrentAudioDriver());
    Mix_AllocateChannels(kChannels);
    channelEffect_.assign(kChannels, 0);
}

SdlAudioEngine::~SdlAudioEngine() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::forgetLoadedSounds() {
    if (!open_) return;
    haltAllEffects();  // a chunk must not be freed while a channel plays it
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    reported_.clear();  // a file still broken is reported again
}

void SdlAudioEngine::reportOnce(const std::string& path, const std::string& name) {
    if (!reported_.insert(path).second) return;
    warnf("sound %s: cannot be loaded (%s)", path.c_str(), Mix_GetError());
    reportMissing("sound", name);
}

// The hooks get resolved paths; missing reports carry names as the game gives them, which for
// a file under the assets folder is its path relative to that folder.
static std::string nameOf(const std::string& path) {
    const FileUtils* files = FileUtils::current();
    const std::string root = files ? files->defaultRoot().string() : std::string();
    if (!root.empty() && path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '/')
        return path.substr(root.size() + 1);
    return path;
}

void SdlAudioEngine::startMusic(const std::string& path, bool loop) {
    if (!open_) return;
    haltMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        reportOnce(path, backgroundMusic().empty() ? nameOf(path) : backgroundMusic());
        return;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudioEngine::haltMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioEngine::applyMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) reportOnce(path, nameOf(path));
    chunks_.emplace(path, c);
    return c;
}

void SdlAudioEngine::startEffect(unsigned id, const std::string& path, bool loop, float, float pan, float gain) {
    if (!open_) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;  // every channel busy: this one is dropped
    if (const unsigned old = channelEffect_[channel]) effectChannel_.erase(old);
    channelEffect_[channel] = id;
    effectChannel_[id] = channel;
    pan = std::clamp(pan, -1.f, 1.f);
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + pan)));
    Mix_SetPanning(channel, left, right);
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void SdlAudioEngine::haltEffect(unsigned id) {
    if (!open_) return;
    const auto it = effectChannel_.find(id);
    if (it == effectChannel_.end()) return;
    const int channel = it->second;
    effectChannel_.erase(it);
    // The channel may have finished and been taken by a later effect; only ours is stopped.
    if (channelEffect_[channel] == id) {
        Mix_HaltChannel(channel);
        channelEffect_[channel] = 0;
    }
}

void SdlAudioEngine::haltAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    effectChannel_.clear();
    std::fill(channelEffect_.begin(), channelEffect_.end(), 0u);
}

}  // namespace engine
