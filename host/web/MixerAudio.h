#pragma once
// The page's sound: the engine's audio calls played by the library's mixer (engine/audio/Mixer),
// which the page pulls from its frame loop. The mixer is pulled only as far as the game clock
// has gone, so the sound keeps to the picture however the page's frames fall.
//
//   MixerAudio(mixer)        the audio engine the start-up hands the engine
//   WebSound::advance(s)     the game clock moved by s seconds: so many more frames are owed
//   WebSound::pull(out, n)   up to n owed stereo frames as float samples (-1..1)

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mixer.h"

namespace web {

class MixerAudio : public engine::AudioEngine {
public:
    explicit MixerAudio(engine::Mixer& mixer) : mixer_(mixer) {}
    void forgetLoadedSounds() override { mixer_.forgetLoadedSounds(); }

protected:
    void startMusic(const std::string& path, bool loop) override { mixer_.playMusic(path, loop); }
    void haltMusic() override { mixer_.stopMusic(); }
    void applyMusicVolume(float volume) override { mixer_.setMusicVolume(volume); }
    void startEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) override {
        mixer_.playEffect(id, path, loop, pitch, pan, gain);
    }
    void haltEffect(unsigned id) override { mixer_.stopEffect(id); }
    void haltAllEffects() override { mixer_.stopAllEffects(); }

private:
    engine::Mixer& mixer_;
};

class WebSound {
public:
    static constexpr int kRate = engine::Mixer::kRate;
    // No more than this is kept owed: a page that never pulls (no sound yet) does not build up
    // a backlog to play in one go later.
    static constexpr double kMostOwedSeconds = 0.25;

    engine::Mixer& mixer() { return mixer_; }
    void advance(double seconds);
    int pull(float* out, int frames);

private:
    engine::Mixer mixer_;
    double owed_ = 0.0;  // frames the clock has reached and the page has not pulled
    std::vector<std::int16_t> scratch_;
};

}  // namespace web
