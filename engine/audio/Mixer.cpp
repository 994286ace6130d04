/*
 * Mixes a fixed set of voices into 16-bit stereo. A command decodes its sound before locking, then
 * claims a Free voice as Playing; stopping marks it Stopping, and render() marks it Done once its
 * fade or its sound has ended. Done voices keep their slot and sound until the next play command
 * reaps them, so that memory is released on the commanding thread. mix() works in blocks: it moves
 * the music volume, adds up the voices as floats, then applies the pause envelope and the limiter.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr float kToFloat = 1.f / 32768.f;
constexpr float kRampStep = 1.f / Mixer::kRampFrames;

// Linear up to the knee, then k + (1 - k) * z / (1 + z): the same slope at the knee, and it
// approaches full scale without reaching it.
inline float softLimit(float x) {
    // With the knee at 0.75, an input of 1.0 gives z = 1 and comes out as 0.875; an input of 2.0
    // gives z = 5 and about 0.958. The sign is put back at the end, so both halves of a wave bend
    // alike.
    const float a = std::fabs(x);
    if (a <= Mixer::kKnee) return x;
    const float z = (a - Mixer::kKnee) / (1.f - Mixer::kKnee);
    const float y = Mixer::kKnee + (1.f - Mixer::kKnee) * z / (1.f + z);
    return x < 0 ? -y : y;
}

inline std::int16_t toSample(float x) {
    // The bounds are uneven because 16 bits hold -32768 but not 32768. A sum of 1.0 leaves the
    // limiter as 0.875 and becomes 28672.
    const long v = std::lrint(softLimit(x) * 32768.f);
    return static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
}

}  // namespace

Mixer::Mixer(std::size_t cacheBudgetBytes) : cache_(cacheBudgetBytes) {}

// --- commands

bool Mixer::playMusic(const std::string& path, bool loop, const std::string& name) {
    std::shared_ptr<const DecodedSound> sound = cache_.get(path, name.empty() ? path : name);
    // Locals are destroyed in reverse order, so this must stay declared before the lock guard for
    // the sounds to outlive the lock.
    Released released;  // freed after the lock
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.music && v.state == State::Playing) v.state = State::Stopping;
    // Reaping has to come before start(), which takes Free slots and passes over Done ones. The
    // old music keeps its own slot while it fades, so the new track needs a second one.
    reapLocked(released);
    return sound && start(sound, true, 0, loop, 1.f, 0.f, 1.f);
}

void Mixer::stopMusic() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.music && v.state == State::Playing) v.state = State::Stopping;
}

void Mixer::setMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    // Moves just the target; mix() walks the real volume towards it by 1/220 a frame. Going from 1
    // to 0.5 takes 110 frames, or 2.5 ms.
    musicTarget_ = std::clamp(volume, 0.f, 1.f);
}

bool Mixer::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain,
                       const std::string& name) {
    std::shared_ptr<const DecodedSound> sound = cache_.get(path, name.empty() ? path : name);
    if (!sound) return false;
    Released released;  // freed after the lock
    std::lock_guard lock(mutex_);
    reapLocked(released);
    return start(sound, false, id, loop, pitch, pan, gain);
}

void Mixer::stopEffect(unsigned id) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (!v.music && v.id == id && v.state == State::Playing) v.state = State::Stopping;
}

void Mixer::stopAllEffects() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (!v.music && v.state == State::Playing) v.state = State::Stopping;
}

void Mixer::pause() {
    std::lock_guard lock(mutex_);
    paused_ = true;
}

void Mixer::resume() {
    std::lock_guard lock(mutex_);
    paused_ = false;
}

void Mixer::forgetLoadedSounds() {
    stopAllEffects();
    cache_.clear();  // the voices still fading keep their sounds until they are reaped
}

int Mixer::soundingVoices() const {
    std::lock_guard lock(mutex_);
    // A Done voice still occupies a slot but makes no sound, so it is not counted.
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.state == State::Playing || v.state == State::Stopping;
    }));
}

std::uint64_t Mixer::framesMixed() const {
    std::lock_guard lock(mutex_);
    return framesMixed_;
}

// Frees the slots of finished voices; their sounds move to `released`, to be let go (and
// perhaps freed) once the lock is given back.
void Mixer::reapLocked(Released& released) {
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.state != State::Done) continue;
        // Each voice has its own place in the fresh array, so the swap leaves the voice with a
        // null pointer and frees nothing here.
        released[static_cast<std::size_t>(i)].swap(v.sound);
        v.data = nullptr;
        v.state = State::Free;
    }
}

bool Mixer::start(const std::shared_ptr<const DecodedSound>& sound, bool music, unsigned id, bool loop, float pitch,
                  float pan, float gain) {
    // The caller holds the lock and has already reaped. With no Free slot the new sound is
    // refused; a playing voice is not cut off for it.
    const auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state == State::Free; });
    if (free == voices_.end()) return false;
    Voice* v = &*free;
    pitch = std::clamp(pitch, 1.f / 16, 16.f);
    pan = std::clamp(pan, -1.f, 1.f);
    gain = std::clamp(gain, 0.f, 1.f);
    v->sound = sound;  // a reference count, nothing allocated
    v->data = sound.get();
    v->state = State::Playing;
    v->music = music;
    v->loop = loop;
    v->id = id;
    v->pos = 0;
    // Source frames to advance per output frame, with 32 fraction bits. A 22,050 Hz sound at pitch
    // 1 steps by 0.5, stored as 2147483648; at pitch 2 it steps by exactly 1.
    v->step = static_cast<std::uint64_t>(
        std::llround(static_cast<double>(pitch) * sound->rate / kRate * 4294967296.0));
    v->end = static_cast<std::uint64_t>(sound->frames()) << 32;
    // The source distance covered in 220 output frames, so the closing fade lasts 5 ms at any
    // pitch. For 44,100 source frames at step 1 it starts at 43,880. A sound shorter than the fade
    // gets a tail of 0, since the unsigned subtraction would wrap.
    const std::uint64_t fade = v->step * kRampFrames;
    v->tail = v->end > fade ? v->end - fade : 0;
    // The same law as the device mixer before: the centre keeps both sides at full gain.
    v->left = gain * std::min(1.f, 1.f - pan);
    // At pan 0.5 the left side drops to half the gain while the right keeps all of it; at -1 the
    // right is silent.
    v->right = gain * std::min(1.f, 1.f + pan);
    v->ramp = 0;
    return true;
}

// --- mixing

void Mixer::render(Voice& v, float* acc, int n, const float* gain) {
    const DecodedSound& s = *v.data;
    const std::int16_t* samples = s.samples.data();
    const std::uint64_t frames = s.frames();
    const bool stereo = s.channels == 2;
    for (int i = 0; i < n; ++i) {
        if (v.pos >= v.end) {
            if (!v.loop) {
                v.state = State::Done;
                return;
            }
            // Subtracting the length instead of setting zero keeps the overshoot, so loops stay in
            // time: with 100 frames and a step of 1.5, position 100.5 goes on at 0.5.
            v.pos -= v.end;
        }
        // The high 32 bits are the frame and the low 32 the fraction. Position 10.25 blends frames
        // 10 and 11 with frac 0.25, so samples 100 and 200 give 125.
        const std::uint64_t at = v.pos >> 32;
        // After the last frame a loop blends into frame 0, while a one-shot repeats its last frame
        // instead of reading past the data.
        const std::uint64_t next = at + 1 < frames ? at + 1 : (v.loop ? 0 : at);
        const float frac = static_cast<float>(v.pos & 0xffffffffu) * (1.f / 4294967296.f);
        float l, r;
        if (stereo) {
            const float l0 = samples[2 * at], l1 = samples[2 * next];
            const float r0 = samples[2 * at + 1], r1 = samples[2 * next + 1];
            l = l0 + (l1 - l0) * frac;
            r = r0 + (r1 - r0) * frac;
        } else {
            const float m0 = samples[at], m1 = samples[next];
            l = r = m0 + (m1 - m0) * frac;
        }
        float g = static_cast<float>(v.ramp) * kRampStep * kToFloat;
        // The division gives the whole output frames left: with 110 to go, the gain is halved. It
        // multiplies the start/stop ramp, so a short sound can be under both.
        if (!v.loop && v.pos > v.tail)  // the last 5 ms of a sound that ends
            g *= static_cast<float>((v.end - v.pos) / v.step) * kRampStep;
        if (gain) g *= gain[i];
        acc[2 * i] += l * v.left * g;
        acc[2 * i + 1] += r * v.right * g;
        v.pos += v.step;
        // A stop counts down from wherever the ramp had got to: stopped at 50, a voice fades over
        // 50 frames without a jump. One stopped before its first mix has ramp 0, adds a single
        // silent frame and is Done.
        if (v.state == State::Playing) {
            if (v.ramp < kRampFrames) ++v.ramp;
        } else if (--v.ramp <= 0) {
            v.state = State::Done;
            return;
        }
    }
}

void Mixer::mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    float acc[2 * kBlock];
    float musicGain[kBlock];
    int done = 0;
    while (done < frames) {
        int n = std::min(kBlock, frames - done);
        std::int16_t* dst = out + 2 * done;
        // Voices and the music volume stand still here, yet the silent frames still count in
        // framesMixed_.
        if (paused_ && master_ == 0) {  // held: nothing moves
            std::memset(dst, 0, sizeof(std::int16_t) * 2 * static_cast<std::size_t>(n));
            done += n;
            framesMixed_ += static_cast<std::uint64_t>(n);
            continue;
        }
        // A fade-out for the pause ends on a block's edge, so that voices stop where it does.
        if (paused_) n = std::min(n, master_);

        // Worked out once per block, ahead of the voices, so an outgoing and an incoming track
        // follow the same curve. min and max stop it exactly at the target.
        for (int i = 0; i < n; ++i) {
            if (musicVolume_ < musicTarget_)
                musicVolume_ = std::min(musicTarget_, musicVolume_ + kRampStep);
            else if (musicVolume_ > musicTarget_)
                musicVolume_ = std::max(musicTarget_, musicVolume_ - kRampStep);
            musicGain[i] = musicVolume_;
        }
        std::fill(acc, acc + 2 * n, 0.f);
        for (Voice& v : voices_)
            if (v.state == State::Playing || v.state == State::Stopping)
                render(v, acc, n, v.music ? musicGain : nullptr);

        // On a pause from full level the gain runs from 1 down to 1/220 over 220 frames, then
        // master_ is 0 and the hold above takes over. A resume climbs from wherever master_
        // stands, even midway through the fade-out.
        for (int i = 0; i < n; ++i) {
            const float m = static_cast<float>(master_) * kRampStep;
            dst[2 * i] = toSample(acc[2 * i] * m);
            dst[2 * i + 1] = toSample(acc[2 * i + 1] * m);
            if (paused_) {
                if (master_ > 0) --master_;
            } else if (master_ < kRampFrames) {
                ++master_;
            }
        }
        done += n;
        framesMixed_ += static_cast<std::uint64_t>(n);
    }
}

}  // namespace engine
