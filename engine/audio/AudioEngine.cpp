#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
// The full path of a sound through the running engine's search paths; empty when not found.
std::string soundPath(const std::string& file) {
    const FileUtils* files = FileUtils::current();
    return files ? files->fullPathForFilename(file) : std::string();
}
}  // namespace

AudioEngine& audio() { return Context::get<AudioEngine>(); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = soundPath(file);
    if (path.empty()) {
        reportMissing("sound", file);
        return;
    }
    musicFile_ = file;
    trace::emit("music", {{"file", file}, {"loop", loop}});
    startMusic(path, loop);
    applyMusicVolume(musicVolume_);
}

void AudioEngine::stopBackgroundMusic() {
    musicFile_.clear();
    haltMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    trace::emit("musicVolume", {{"v", musicVolume_}});
    applyMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string path = soundPath(file);
    if (path.empty()) {
        reportMissing("sound", file);
        return 0;
    }
    const unsigned id = nextId_++;
    ++effectsStarted_;
    trace::emit("effect", {{"file", file}, {"loop", loop}, {"id", id}});
    startEffect(id, path, loop, pitch, pan, gain);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (id != 0) haltEffect(id);
}

void AudioEngine::stopAllEffects() {
    trace::emit("stopEffects");
    haltAllEffects();
}

}  // namespace engine
