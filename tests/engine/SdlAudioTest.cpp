// The SDL sound engine on whatever machine runs the tests: with a sound device it plays through
// it; without one it says so in one line and stays silent. Either way the sound libraries add
// nothing of their own to the terminal.
#include <gtest/gtest.h>

#ifdef LUMI_HAVE_SDL

#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/backends/sdl/SdlAudioEngine.h"
#include "engine/core/Log.h"

TEST(SdlAudioTest, OpensADeviceOrSaysInOneLineThatItPlaysSilently) {
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) GTEST_SKIP() << "SDL_AUDIODRIVER is set";
    engine::setLogToStderr(true);
    engine::setVerbose(false);
    testing::internal::CaptureStderr();
    bool device = false;
    {
        engine::SdlAudioEngine audio;
        device = audio.hasDevice();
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

#endif
