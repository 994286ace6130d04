#pragma once
// The page's sound: the running engine's mixer (engine::audio()), pulled by the page's frame
// loop only as far as the game clock has gone, so the sound keeps to the picture however the
// page's frames fall. Samples go out as the Web Audio worklet takes them: float, -1..1.
//
//   advance(s)      the game clock moved by s seconds: so many more frames are owed
//   pull(out, n)    up to n owed stereo frames, interleaved

#include <cstdint>
#include <vector>

namespace web {

class Sound {
public:
    static constexpr int kRate = 44100;  // the mixer's frames a second
    // No more than this is kept owed: a page that does not pull (no sound yet, or a stall)
    // skips what it missed instead of playing it late in one go.
    static constexpr double kMostOwedSeconds = 0.25;

    void advance(double seconds);
    int pull(float* out, int frames);

private:
    double owed_ = 0.0;  // frames the clock has reached and the page has not pulled
    std::vector<std::int16_t> scratch_;
};

}  // namespace web
