/*
 * Writes 16-bit PCM sound to a WAV file whose length is not known until the end. open() puts down
 * a header with a data size of 0, write() appends samples behind it and counts the frames, and
 * close() goes back to overwrite the header with the real sizes. A failed write sets failed_,
 * which turns down later writes and makes close() return false.
 */
#include "engine/audio/WavWriter.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
// The RIFF size field holds 36 + the data bytes and must fit in 32 bits, so the data may take
// 0xffffffff - 36 = 4294967259 bytes.
constexpr std::uint64_t kMaxDataBytes = 0xffffffffu - kHeaderBytes + 8;

void put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, std::uint32_t v) {
    put16(p, v & 0xffffu);
    put16(p + 2, v >> 16);
}

// The canonical 44-byte header of PCM data of `dataBytes` bytes.
void header(unsigned char* h, int rate, int channels, std::uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);  // the format chunk's size
    put16(h + 20, 1);   // PCM
    put16(h + 22, static_cast<std::uint32_t>(channels));
    put32(h + 24, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    put32(h + 28, static_cast<std::uint32_t>(rate * channels * 2));
    put16(h + 32, static_cast<std::uint32_t>(channels * 2));
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::filesystem::path& file, int rate, int channels) {
    close();
    name_ = file.string();
    rate_ = rate;
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    file_ = std::fopen(name_.c_str(), "wb");
    if (!file_) {
        warnf("sound file %s: cannot be created (%s)", name_.c_str(), std::strerror(errno));
        return false;
    }
    unsigned char h[kHeaderBytes];
    header(h, rate, channels, 0);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) {
        warnf("sound file %s: cannot be written (%s)", name_.c_str(), std::strerror(errno));
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

bool WavWriter::write(const std::int16_t* samples, std::size_t frames) {
    if (!file_ || failed_) return false;
    const std::size_t count = frames * static_cast<std::size_t>(channels_);
    // Checked before anything is written: a block that would cross the limit is refused whole, and
    // the data size still fits the 32-bit field close() fills in.
    if ((frames_ + frames) * static_cast<std::uint64_t>(channels_) * 2 > kMaxDataBytes) {
        warnf("sound file %s: full (a WAV file holds at most 4 GiB); the rest of the sound is not written",
              name_.c_str());
        failed_ = true;
        return false;
    }
    std::vector<unsigned char> bytes(count * 2);
    for (std::size_t i = 0; i < count; ++i) put16(&bytes[2 * i], static_cast<std::uint16_t>(samples[i]));
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        warnf("sound file %s: cannot be written (%s)", name_.c_str(), std::strerror(errno));
        failed_ = true;
        return false;
    }
    // Counted only once the whole block went out, so a partly written block stays out of the
    // header's sizes.
    frames_ += frames;
    return true;
}

bool WavWriter::close() {
    if (!file_) return true;
    unsigned char h[kHeaderBytes];
    header(h, rate_, channels_, static_cast<std::uint32_t>(frames_ * static_cast<std::uint64_t>(channels_) * 2));
    bool ok = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h;
    // fclose stands first in the expression so that the file is closed even when the header could
    // not be rewritten.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) warnf("sound file %s: cannot be finished (%s)", name_.c_str(), std::strerror(errno));
    return ok && !failed_;
}

}  // namespace engine
