#pragma once
// Depends on: core, platform.
//
// The audio engine: one background-music track and any number of effects. The engine object
// owns one (a silent one unless its start-up hands in another); a backend (SDL2_mixer)
// implements the play/stop hooks; this class resolves file
// names through the search paths, reports missing files once, and writes the trace events.
// File names are those the game asks for ("sounds/selection.mp3", "bg.mp3").

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    AudioEngine() = default;
    virtual ~AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Starts `file` as background music, replacing what plays; volume is kept.
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    // 0.0 (silent, still running) to 1.0.
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }
    const std::string& backgroundMusic() const { return musicFile_; }  // "" when none
    bool isBackgroundMusicPlaying() const { return !musicFile_.empty(); }

    // Plays an effect; returns its id (> 0), or 0 when the file is missing and nothing plays.
    // pitch 1.0 is normal, pan -1 (left) to 1 (right), gain 0 to 1.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    int effectsStarted() const { return effectsStarted_; }
    // Drops the effects decoded so far (stopping those that play), so the next play of a file
    // reads it from disk again.
    virtual void forgetLoadedSounds() {}

protected:
    // Backend hooks; `path` is the resolved full path.
    virtual void startMusic(const std::string& path, bool loop) = 0;
    virtual void haltMusic() = 0;
    virtual void applyMusicVolume(float volume) = 0;
    virtual void startEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                             float gain) = 0;
    virtual void haltEffect(unsigned id) = 0;
    virtual void haltAllEffects() = 0;

private:
    std::string musicFile_;
    float musicVolume_ = 1.f;
    unsigned nextId_ = 1;
    int effectsStarted_ = 0;
};

// Plays nothing; keeps the state so tests can read it.
class SilentAudioEngine : public AudioEngine {
protected:
    void startMusic(const std::string&, bool) override {}
    void haltMusic() override {}
    void applyMusicVolume(float) override {}
    void startEffect(unsigned, const std::string&, bool, float, float, float) override {}
    void haltEffect(unsigned) override {}
    void haltAllEffects() override {}
};

// The running engine's audio; only while an engine runs.
AudioEngine& audio();

}  // namespace engine
