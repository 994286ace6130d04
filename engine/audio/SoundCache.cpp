/*
 * Decodes MP3 files to 16-bit samples and keeps the results in a least-recently-used cache. get()
 * answers from the index or from the set of known failures, and decodes only when neither has the
 * path. The list holds the entries in order of use, the index maps each path to its list node, and
 * bytes_ is the sum of what the list holds; the three must change together.
 */
#include "engine/audio/SoundCache.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Closes and then deletes the handle on every way out of decodeSoundFile(), early returns
// included.
struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

}  // namespace

std::shared_ptr<const DecodedSound> decodeSoundFile(const std::string& path, std::string& why) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });  // needed by libraries before 1.27

    int err = MPG123_OK;
    Handle h(mpg123_new(nullptr, &err));
    if (!h) {
        why = mpg123_plain_strerror(err);
        return nullptr;
    }
    // The decoder writes nothing of its own to the terminal; its errors come back to us.
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.);
    // 16-bit samples at the file's own rate and channel count: the mixer resamples.
    mpg123_format_none(h.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    // Every rate the library lists is allowed, in mono and stereo, but with one encoding, which is
    // what lets the read loop treat its bytes as int16 samples.
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) {
        why = mpg123_strerror(h.get());
        return nullptr;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    // This first format is the one the whole sound is stored under; the loop below checks later
    // changes against it.
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK) {
        why = mpg123_strerror(h.get());
        return nullptr;
    }
    auto sound = std::make_shared<DecodedSound>();
    sound->rate = static_cast<int>(rate);
    sound->channels = channels;
    // The length just sizes the reservation. If it is too small the vector grows, and any excess
    // is given back at the end.
    if (const off_t length = mpg123_length(h.get()); length > 0)
        sound->samples.reserve(static_cast<std::size_t>(length) * static_cast<std::size_t>(channels));

    std::vector<unsigned char> buffer(mpg123_outblock(h.get()));
    for (;;) {
        std::size_t done = 0;
        const int rc = mpg123_read(h.get(), buffer.data(), buffer.size(), &done);
        const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.data());
        // Stored before rc is looked at, because a read can deliver data along with a status other
        // than OK. In stereo, 4608 bytes are 2304 samples, or 1152 frames.
        sound->samples.insert(sound->samples.end(), samples, samples + done / sizeof(std::int16_t));
        if (rc == MPG123_DONE) break;
        // The notice alone is no error: decoding goes on if rate and channels are unchanged. A
        // real change is refused, since a DecodedSound has room for one rate and one channel
        // count.
        if (rc == MPG123_NEW_FORMAT) {
            long r = 0;
            int c = 0, e = 0;
            mpg123_getformat(h.get(), &r, &c, &e);
            if (r != rate || c != channels) {
                why = "its format changes midway";
                return nullptr;
            }
            continue;
        }
        if (rc != MPG123_OK) {
            why = mpg123_strerror(h.get());
            return nullptr;
        }
    }
    // Whole frames only.
    sound->samples.resize(sound->frames() * static_cast<std::size_t>(channels));
    // Refusing empty results means a sound that is returned has at least one frame, which the
    // mixer needs to read frame 0.
    if (sound->samples.empty()) {
        why = "no sound in it";
        return nullptr;
    }
    sound->samples.shrink_to_fit();
    return sound;
}

SoundCache::SoundCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

std::shared_ptr<const DecodedSound> SoundCache::get(const std::string& path, const std::string& name) {
    if (auto it = index_.find(path); it != index_.end()) {
        // Splicing moves the node itself to the front, so the iterators kept in index_ stay valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->sound;
    }
    // A path that failed is not tried again until clear(), so repeated plays cost no disk read and
    // no second report.
    if (failed_.count(path)) return nullptr;

    ++decodes_;
    std::string why;
    std::shared_ptr<const DecodedSound> sound = decodeSoundFile(path, why);
    if (!sound) {
        failed_.insert(path);
        warnf("sound %s: cannot be loaded (%s)", path.c_str(), why.c_str());
        reportMissing("sound", name);
        return nullptr;
    }
    // Checked before the eviction loop, which would otherwise empty the cache for a sound that
    // could not fit anyway.
    if (sound->bytes() > budget_) return sound;

    // With 7 MiB held of 8, a 2 MiB sound evicts from the back until at most 6 MiB remain. The
    // index entry goes first because its key is read from the list node.
    while (bytes_ + sound->bytes() > budget_ && !lru_.empty()) {
        bytes_ -= lru_.back().sound->bytes();
        index_.erase(lru_.back().path);
        lru_.pop_back();
    }
    lru_.push_front(Entry{path, sound});
    index_[path] = lru_.begin();
    bytes_ += sound->bytes();
    peak_ = std::max(peak_, bytes_);
    return sound;
}

void SoundCache::clear() {
    // The decode count and the peak are left as they are, so they span the cache's whole life.
    lru_.clear();
    index_.clear();
    failed_.clear();
    bytes_ = 0;
}

}  // namespace engine
