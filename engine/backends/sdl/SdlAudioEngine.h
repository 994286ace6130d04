#pragma once
// Depends on: audio, core, platform.
//
// Sound through SDL2_mixer: background music streamed from its file, effects decoded once per
// file and played on 32 mixing channels. With no audio device everything stays silent (logged
// once); a file that does not load plays nothing and is reported once as a missing "sound".

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioEngine : public AudioEngine {
public:
    // Opens the audio device (44100 Hz, stereo); silent when it cannot.
    SdlAudioEngine();
    ~SdlAudioEngine() override;
    bool hasDevice() const { return open_; }
    void forgetLoadedSounds() override;

protected:
    void startMusic(const std::string& path, bool loop) override;
    void haltMusic() override;
    void applyMusicVolume(float volume) override;
    // Pitch is not supported by the mixer and is ignored.
    void startEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void haltEffect(unsigned id) override;
    void haltAllEffects() override;

private:
    Mix_Chunk* chunk(const std::string& path);
    void reportOnce(const std::string& path, const std::string& name);

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed to load
    std::vector<unsigned> channelEffect_;                 // effect id last started on each channel
    std::unordered_map<unsigned, int> effectChannel_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
