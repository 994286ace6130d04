#pragma once
// Depends on: core, platform.
//
// The audio engine: one background-music track and any number of effects, played by the
// library's own mixer on every backend. The engine object owns one. This class resolves file
// names through the search paths, reports missing files once, writes the trace events and hands
// the rest to the mixer; whoever plays the sound (the window's audio device, the Java host's
// audio thread, the runner's WAV file, the browser page) pulls the mixed frames from it.
// File names are those the game asks for ("sounds/selection.mp3", "bg.mp3").
//
// Threads: everything but mix() and mixer() on the main thread; see Mixer for the pulling side.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Mixer;

class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // --- what plays (main thread)
    // Starts `file` as background music, replacing what plays; volume is kept.
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    // 0.0 (silent, still running) to 1.0.
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }
    const std::string& backgroundMusic() const { return musicFile_; }  // "" when none
    bool isBackgroundMusicPlaying() const { return !musicFile_.empty(); }

    // Plays an effect; returns its id (> 0), or 0 when the file is missing and nothing plays.
    // pitch 1.0 is normal, pan -1 (left) to 1 (right), gain 0 to 1. A file that is there but
    // cannot be decoded plays silence under its id (reported once by the mixer's cache).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    int effectsStarted() const { return effectsStarted_; }
    // Drops the sounds decoded so far (stopping the effects that play), so the next play of a
    // file reads it from disk again.
    void forgetLoadedSounds();

    // The app leaves the foreground: everything fades out and holds its place; resume() fades
    // it back in where it was. No trace events.
    void pause();
    void resume();

    // --- the sound
    // Writes `frames` frames of 44,100 Hz interleaved stereo 16-bit samples (native byte order)
    // to `out`. Any one thread at a time.
    void mix(std::int16_t* out, int frames);
    // The mixer, for a host that pulls on a thread of its own and must keep it alive across the
    // end of the game (the JNI library's audio call, the SDL device).
    const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

private:
    std::shared_ptr<Mixer> mixer_;
    std::string musicFile_;
    float musicVolume_ = 1.f;
    unsigned nextId_ = 1;
    int effectsStarted_ = 0;
};

// The running engine's audio; only while an engine runs.
AudioEngine& audio();

}  // namespace engine
