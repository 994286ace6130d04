// The window's sound device on whatever machine runs the tests: with a sound device it plays
// through it; without one it says so in one line and stays silent; either way the sound
// libraries add nothing of their own to the terminal. Through SDL's file-writing driver, what
// the device's callback pulls is the mixer's sound.
#include <gtest/gtest.h>

#ifdef LUMI_HAVE_SDL

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/core/Log.h"

TEST(SdlAudioTest, OpensADeviceOrSaysInOneLineThatItPlaysSilently) {
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) GTEST_SKIP() << "SDL_AUDIODRIVER is set";
    engine::setLogToStderr(true);
    engine::setVerbose(false);
    testing::internal::CaptureStderr();
    bool device = false;
    {
        engine::SdlAudioDevice sound(std::make_shared<engine::Mixer>());
        device = sound.isOpen();
    }
    const std::string terminal = testing::internal::GetCapturedStderr();
    std::istringstream lines(terminal);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        ++count;
        EXPECT_TRUE(line.starts_with("sound: no sound device")) << line;
    }
    EXPECT_EQ(count, device ? 0 : 1) << terminal;
}

// SDL's "disk" driver writes what the callback hands it to a file, at the device's pace.
TEST(SdlAudioTest, TheDeviceCallbackPlaysTheMixersSound) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lumi-sdl-audio-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto mixer = std::make_shared<engine::Mixer>();
    ASSERT_TRUE(mixer->playMusic(LUMI_SOURCE_DIR "/tests/engine/data/sounds/tone22k.mp3", true));
    {
        engine::SdlAudioDevice sound(mixer);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        if (!sound.isOpen()) GTEST_SKIP() << "this SDL has no disk audio driver";
        // A fifth of a second of sound; the bound only keeps a stuck device from hanging the run.
        for (int i = 0; i < 2000 && mixer->framesMixed() < 8820; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::uint64_t pulled = mixer->framesMixed();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    ASSERT_GE(pulled, 8820u);
    ASSERT_GE(bytes.size(), 8820u * 4);
    // 16-bit stereo as the mixer made it: the half-scale tone, past its fade-in.
    std::vector<std::int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    double sum = 0;
    for (std::size_t i = 2 * 441; i < 2 * 8820; i += 2) sum += double(pcm[i]) * pcm[i];
    const double rms = std::sqrt(sum / (8820 - 441));
    EXPECT_NEAR(rms, 0.5 * 32768 / std::sqrt(2.0), 1200);
}

#endif
