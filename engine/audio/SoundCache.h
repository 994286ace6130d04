#pragma once
// Depends on: core.
//
// Decoded sounds, kept within a byte budget. A sound file (MP3, through libmpg123) is decoded
// once, at its own rate and channel count as 16-bit samples, and kept until the budget needs
// its room: the least recently used sounds go first. A file that cannot be decoded plays
// nothing and is reported once ("missing sound", with the decoder's reason in a warning).
//
// Main thread only. The sounds it hands out are shared: a voice that plays one keeps it alive
// after the cache has dropped it.
// Depends on: engine/core (the log). Used by: engine/audio/Mixer.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

struct DecodedSound {
    int rate = 0;      // frames a second, as in the file
    int channels = 0;  // 1 or 2
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
};

// Decodes a whole MP3 file. Null with `why` set when it cannot be opened or holds no sound.
std::shared_ptr<const DecodedSound> decodeSoundFile(const std::string& path, std::string& why);

class SoundCache {
public:
    static constexpr std::size_t kDefaultBudget = 8u << 20;  // bytes of decoded samples

    explicit SoundCache(std::size_t budgetBytes = kDefaultBudget);

    // The decoded sound of `path`, decoding it on a miss; null when it cannot be decoded,
    // reported the first time as the missing sound `name` (the file as the game names it).
    // A sound larger than the whole budget is decoded for this play and not kept.
    std::shared_ptr<const DecodedSound> get(const std::string& path, const std::string& name);
    // Drops every sound and forgets the failures, so the next play of a file reads it again
    // (and a file still broken is reported again).
    void clear();

    std::size_t budget() const { return budget_; }
    std::size_t bytes() const { return bytes_; }          // decoded bytes held now
    std::size_t peakBytes() const { return peak_; }       // the most ever held at once
    int decodes() const { return decodes_; }              // files decoded (or tried) so far
    bool holds(const std::string& path) const { return index_.count(path) != 0; }

private:
    struct Entry {
        std::string path;
        std::shared_ptr<const DecodedSound> sound;
    };
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t peak_ = 0;
    int decodes_ = 0;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_set<std::string> failed_;  // paths that did not decode, reported already
};

}  // namespace engine
