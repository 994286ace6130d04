#pragma once
// Depends on: core.
//
// Writes interleaved 16-bit PCM frames to a WAV file (RIFF, little-endian on every processor),
// appending as they come; the sizes in the header are filled in by close(). The mixer's frames
// go in as they are: 44,100 Hz stereo unless told otherwise.
// Main thread. Depends on: engine/core (the log).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();  // closes

    // Creates (replaces) `file`; false, with a warning giving the system's reason, when it cannot.
    bool open(const std::filesystem::path& file, int rate = 44100, int channels = 2);
    bool isOpen() const { return file_ != nullptr; }
    // Appends `frames` frames (channels * frames samples). False, warned once, when the disk
    // refuses or the file is full (a WAV holds at most 4 GiB).
    bool write(const std::int16_t* samples, std::size_t frames);
    // Fills in the header and closes; false, with a warning, when that fails.
    bool close();
    std::uint64_t framesWritten() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    std::string name_;
    int rate_ = 44100;
    int channels_ = 2;
    std::uint64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace engine
