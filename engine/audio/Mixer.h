#pragma once
// Depends on: none.
//
// The game's sound, mixed in the library: one music track and any number of effects, pulled
// as 44,100 Hz interleaved stereo 16-bit frames by whatever plays them (a device callback, a
// Java audio line, a WAV file on the virtual clock).
//
// - Sounds are decoded through a SoundCache when they are started, on the calling thread, so
//   the thread that mixes never waits on a decoder. A file that cannot be decoded plays
//   silence and is reported once (see SoundCache).
// - Every start and stop, a volume change, pause and resume, and the natural end of a sound
//   that does not loop are ramped linearly over kRampFrames (5 ms): no clicks.
// - Sounds are resampled to 44,100 Hz by linear interpolation, the effect's pitch folded into
//   the step (pitch 2 plays an octave up and twice as fast).
// - The sum is soft-limited: untouched up to kKnee of full scale, then bent smoothly toward
//   full scale without ever reaching it, so many loud sounds at once neither wrap nor clip.
// - Commands take effect at the start of the next mix(): an effect started between two mixes
//   starts at the first frame of the next one. The same commands between the same mixes give
//   the same bytes.
//
// Threads: the play/stop/volume/pause calls come from one thread (the main thread); mix() may
// run on another at the same time. They share one lock, held by the commands for a few
// assignments and by mix() while it mixes; nothing is decoded, allocated or freed under it.
// Depends on: engine/audio/SoundCache, engine/core (the log).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/SoundCache.h"

namespace engine {

class Mixer {
public:
    static constexpr int kRate = 44100;       // frames a second
    static constexpr int kChannels = 2;       // interleaved left, right
    static constexpr int kRampFrames = 220;   // 5 ms
    static constexpr float kKnee = 0.75f;     // the limiter leaves the sum alone up to here
    static constexpr int kVoices = 64;        // music and effects sounding at once, fades included

    explicit Mixer(std::size_t cacheBudgetBytes = SoundCache::kDefaultBudget);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- what plays (main thread); `name` is the file as the game names it, for reports
    // (the path when empty).
    // Starts `path` as the music, replacing what plays (it fades out). When the file cannot be
    // decoded the old music stops all the same and false is returned.
    bool playMusic(const std::string& path, bool loop, const std::string& name = {});
    void stopMusic();
    // 0 (silent, still running) to 1.
    void setMusicVolume(float volume);
    // Starts an effect under the caller's `id` (> 0). pitch 1 is normal (kept within 1/16 to
    // 16), pan -1 (left only) to 1 (right only), gain 0 to 1. False when the file cannot be
    // decoded or every voice is busy.
    bool playEffect(unsigned id, const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                    float gain = 1.f, const std::string& name = {});
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Everything fades out and holds its place; resume fades it back in where it was.
    void pause();
    void resume();
    // Stops the effects and drops the decoded sounds (the music plays on).
    void forgetLoadedSounds();

    // --- the sound (any one thread at a time)
    // Writes `frames` frames (2 * frames samples) to `out`.
    void mix(std::int16_t* out, int frames);

    // --- what it holds
    const SoundCache& cache() const { return cache_; }
    int soundingVoices() const;           // music and effects, fading ones included
    std::uint64_t framesMixed() const;

private:
    enum class State : std::uint8_t { Free, Playing, Stopping, Done };
    struct Voice {
        // Held and released by the main thread only; mix() reads through `data`.
        std::shared_ptr<const DecodedSound> sound;
        const DecodedSound* data = nullptr;
        State state = State::Free;
        bool music = false;
        bool loop = false;
        unsigned id = 0;
        std::uint64_t pos = 0, step = 0, end = 0;  // source frames, 32.32 fixed point
        std::uint64_t tail = 0;                    // where the end's fade-out starts
        float left = 1.f, right = 1.f;
        int ramp = 0;  // 0 to kRampFrames: the start/stop envelope
    };
    static constexpr int kBlock = 256;

    using Released = std::array<std::shared_ptr<const DecodedSound>, kVoices>;
    // Both under the lock.
    void reapLocked(Released& released);
    bool start(const std::shared_ptr<const DecodedSound>& sound, bool music, unsigned id, bool loop, float pitch,
               float pan, float gain);
    // Renders one voice into `acc` (2 * n floats), each frame scaled by gain[i] when given.
    static void render(Voice& v, float* acc, int n, const float* gain);

    SoundCache cache_;
    mutable std::mutex mutex_;
    std::array<Voice, kVoices> voices_;
    float musicVolume_ = 1.f, musicTarget_ = 1.f;
    bool paused_ = false;
    int master_ = kRampFrames;  // 0 to kRampFrames: the pause envelope
    std::uint64_t framesMixed_ = 0;
};

}  // namespace engine
