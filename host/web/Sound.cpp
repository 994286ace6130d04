/*
 * Counts the stereo frames the game clock has earned and pays them out, mixing 16-bit samples and
 * scaling them to floats.
 */
#include "host/web/Sound.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mixer.h"

namespace web {

static_assert(Sound::kRate == engine::Mixer::kRate);

void Sound::advance(double seconds) {
    // Written as a negation to turn away NaN too, which would otherwise stay in the count.
    if (!(seconds > 0.0)) return;
    owed_ = std::min(owed_ + seconds * kRate, kMostOwedSeconds * kRate);
}

int Sound::pull(float* out, int frames) {
    const int n = std::min(frames, static_cast<int>(owed_));
    if (n <= 0 || !out) return 0;
    owed_ -= n;
    scratch_.resize(static_cast<std::size_t>(n) * 2);
    engine::audio().mix(scratch_.data(), n);
    for (std::size_t i = 0; i < scratch_.size(); ++i) out[i] = static_cast<float>(scratch_[i]) / 32768.f;
    return n;
}

}  // namespace web
