/*
 * Turns the game's sound requests into mixer commands. A play call resolves the file name to a
 * full path and, if there is none, reports the file and leaves the mixer alone; otherwise it
 * writes a trace event and passes the path on, with the game's own name beside it for later
 * reports. The engine itself remembers just the music's name and volume, the next effect id and a
 * count of effects.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/Mixer.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
// The full path of a sound through the running engine's search paths; empty when not found.
std::string soundPath(const std::string& file) {
    const FileUtils* files = FileUtils::current();
    // With no current FileUtils the path is empty too, so callers treat that case as a missing
    // file.
    return files ? files->fullPathForFilename(file) : std::string();
}
}  // namespace

AudioEngine& audio() { return Context::get<AudioEngine>(); }

AudioEngine::AudioEngine() : mixer_(std::make_shared<Mixer>()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = soundPath(file);
    // Leaving before musicFile_ changes keeps the current track playing and still named.
    if (path.empty()) {
        reportMissing("sound", file);
        return;
    }
    musicFile_ = file;
    trace::emit("music", {{"file", file}, {"loop", loop}});
    mixer_->playMusic(path, loop, file);
    mixer_->setMusicVolume(musicVolume_);
}

void AudioEngine::stopBackgroundMusic() {
    musicFile_.clear();
    mixer_->stopMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before it is stored, so the getter, the trace and the mixer agree: 1.5 becomes 1.
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    trace::emit("musicVolume", {{"v", musicVolume_}});
    mixer_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string path = soundPath(file);
    if (path.empty()) {
        reportMissing("sound", file);
        return 0;
    }
    // Ids start at 1, which leaves 0 to mean that nothing plays. The id is used up even if the
    // mixer drops the effect.
    const unsigned id = nextId_++;
    ++effectsStarted_;
    trace::emit("effect", {{"file", file}, {"loop", loop}, {"id", id}});
    // All voices busy: this one is dropped, as a full set of channels would drop it.
    mixer_->playEffect(id, path, loop, pitch, pan, gain, file);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    // A caller may hand back the 0 it got for a missing file.
    if (id != 0) mixer_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    trace::emit("stopEffects");
    mixer_->stopAllEffects();
}

void AudioEngine::forgetLoadedSounds() { mixer_->forgetLoadedSounds(); }

void AudioEngine::pause() { mixer_->pause(); }

void AudioEngine::resume() { mixer_->resume(); }

void AudioEngine::mix(std::int16_t* out, int frames) { mixer_->mix(out, frames); }

}  // namespace engine
