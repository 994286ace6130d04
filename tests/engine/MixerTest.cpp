// The mixer on small MP3 files (tests/engine/data/sounds, made by make.sh there): a quarter
// second of a 1 kHz tone at half scale, at the game's 22,050 Hz mono and at 44,100 Hz stereo.
// What is heard is read off the mixed frames: when a sound starts and ends, its pitch (zero
// crossings), its loudness (RMS), the ramps at starts and stops, and the limiter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

namespace {

using engine::Mixer;
using Frames = std::vector<std::int16_t>;  // interleaved stereo

// LUMI_SOURCE_DIR must expand to a string literal, since it is joined to the next literal at
// compile time.
const std::string kDir = LUMI_SOURCE_DIR "/tests/engine/data/sounds/";
const std::string kTone = kDir + "tone22k.mp3";           // 1 kHz, 0.25 s, 22,050 Hz mono
const std::string kStereo = kDir + "tone44k-stereo.mp3";  // 1 kHz left, 500 Hz right, 0.25 s
const std::string kBroken = kDir + "broken.mp3";          // text
// 44,100 / 4 = 11,025 frames. The tests lean on this length: blocks shorter than it stay inside
// one pass of the tone, longer ones reach its end or its loop.
constexpr int kToneFrames = Mixer::kRate / 4;             // the tone's length once mixed
// 16,384 / 1.414 is about 11,585 in sample units.
constexpr double kToneRms = 0.5 * 32768 / 1.4142135;      // a half-scale sine's
constexpr int kRamp = Mixer::kRampFrames;

// Each call moves the mixer on by `frames`, so successive calls return consecutive stretches of
// the same output. Some tests call it and drop the result just to advance the time.
Frames mixed(Mixer& m, int frames) {
    Frames out(2 * static_cast<std::size_t>(frames));
    m.mix(out.data(), frames);
    return out;
}

// Over frames [from, to) of one channel (0 left, 1 right).
double rms(const Frames& f, int from, int to, int channel = 0) {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += std::pow(f[2 * i + channel], 2.0);
    return std::sqrt(sum / (to - from));
}
int peak(const Frames& f, int from, int to, int channel = 0) {
    int p = 0;
    for (int i = from; i < to; ++i) p = std::max(p, std::abs(int{f[2 * i + channel]}));
    return p;
}
// Counts sign changes between neighbouring frames, with zero taken as positive. A sine changes
// sign twice a cycle, so 1,000 Hz over 2,205 frames (50 ms) gives about 100.
int crossings(const Frames& f, int from, int to, int channel) {
    int n = 0;
    for (int i = from + 1; i < to; ++i) n += (f[2 * (i - 1) + channel] < 0) != (f[2 * i + channel] < 0);
    return n;
}
// The last frame louder than a whisper, or -1.
int lastAudible(const Frames& f, int channel = 0) {
    // Scans back from the end so that quiet moments inside the sound don't matter. The threshold
    // of 200 is a little over 1% of the tone's 16,384 peak. The result is a frame index, one less
    // than a length.
    for (int i = static_cast<int>(f.size() / 2) - 1; i >= 0; --i)
        if (std::abs(f[2 * i + channel]) > 200) return i;
    return -1;
}
// Exact zeros on both channels, not merely quiet: the bounds are frames and are doubled to index
// samples.
bool silent(const Frames& f, int from, int to) {
    for (int i = 2 * from; i < 2 * to; ++i)
        if (f[i] != 0) return false;
    return true;
}

// The log settings, the missing count and the trace sink are global to the process, so each test
// sets them up and puts them back. Otherwise one test's missing files would count in the next.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::resetMissingCount();
        // The sink holds `this`, so TearDown has to remove it before the fixture is destroyed.
        // Each line must be valid JSON, or parse throws.
        engine::trace::setSink([this](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
    }
    void TearDown() override {
        engine::trace::setSink(nullptr);
        engine::setLogToStderr(true);
        engine::resetMissingCount();
    }
    std::vector<nlohmann::json> trace;
};

TEST_F(MixerTest, ASoundPlaysForItsLengthAtItsPitchWhateverItsRate) {
    struct Case {
        std::string file;
        float pitch;
        // Pitch changes speed and length together: 2 gives about 5,512 frames an octave up, 0.5
        // gives 22,050 an octave down.
        int frames;                 // audible length once mixed
        int leftHz, rightHz;        // what each side plays
    } cases[] = {
        {kTone, 1.f, kToneFrames, 1000, 1000},
        {kTone, 2.f, kToneFrames / 2, 2000, 2000},
        {kTone, 0.5f, kToneFrames * 2, 500, 500},
        {kStereo, 1.f, kToneFrames, 1000, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " at pitch " + std::to_string(c.pitch));
        Mixer m;
        ASSERT_TRUE(m.playEffect(1, c.file, false, c.pitch));
        // 33,075 frames outlast the longest case (22,050), so the voice count below is read after
        // every sound has ended.
        const Frames f = mixed(m, 3 * kToneFrames);
        EXPECT_NEAR(lastAudible(f), c.frames, c.frames * 0.03);
        // 50 ms from the start of the sound's steady part: a tone of n Hz crosses zero n/10 times.
        const int from = kRamp, to = kRamp + Mixer::kRate / 20;
        EXPECT_NEAR(crossings(f, from, to, 0), c.leftHz / 10, 2);
        EXPECT_NEAR(crossings(f, from, to, 1), c.rightHz / 10, 2);
        EXPECT_NEAR(rms(f, from, to, 0), kToneRms, kToneRms * 0.1);
        EXPECT_EQ(m.soundingVoices(), 0);  // it ended, and gave its voice back
    }
}

// With equal rates and pitch 1 there is nothing to interpolate, so samples can be compared
// exactly. It also pins the default volume and pan at unit gain on both sides. The first kRamp
// frames are skipped because the start ramp scales them, and 4,000 frames stop well short of the
// sound's end.
TEST_F(MixerTest, AtTheMixersOwnRateASoundPassesThroughUnchanged) {
    std::string why;
    const auto sound = engine::decodeSoundFile(kStereo, why);
    ASSERT_TRUE(sound) << why;
    ASSERT_EQ(sound->rate, Mixer::kRate);
    ASSERT_EQ(sound->channels, 2);
    Mixer m;
    m.playEffect(1, kStereo);
    const Frames f = mixed(m, 4000);
    for (int i = kRamp; i < 4000; ++i) {
        ASSERT_EQ(f[2 * i], sound->samples[2 * i]) << "left, frame " << i;
        ASSERT_EQ(f[2 * i + 1], sound->samples[2 * i + 1]) << "right, frame " << i;
    }
}

TEST_F(MixerTest, AnEffectStartsAtTheNextFrameMixedRampingInFromSilence) {
    Mixer m;
    // An idle mixer still writes zeros and counts its frames, which is why framesMixed() below is
    // 2 x 1,470 = 2,940.
    EXPECT_TRUE(silent(mixed(m, 1470), 0, 1470));
    m.playEffect(1, kTone);
    const Frames f = mixed(m, 1470);
    EXPECT_EQ(m.framesMixed(), 2940u);
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(f[1], 0);
    // The envelope may not exceed a straight line from 0 to the tone's peak: 16,384 with 10% to
    // spare, times i / kRamp, plus 2 for rounding. Halfway up the ramp the limit is about 9,013.
    for (int i = 0; i < kRamp; ++i)
        ASSERT_LE(std::abs(f[2 * i]), 0.5 * 32768 * 1.1 * i / kRamp + 2) << "frame " << i;
    EXPECT_GT(peak(f, 0, 40), 0);  // it is under way within 1 ms
    EXPECT_NEAR(rms(f, kRamp, 1470), kToneRms, kToneRms * 0.1);
}

// Hard left and hard right pans give each effect a channel of its own, so stopping one can be
// measured without the other covering it.
TEST_F(MixerTest, StoppingFadesOutWithinTheRampAndThenIsSilent) {
    Mixer m;
    m.playEffect(1, kTone, true, 1.f, -1.f);  // left only
    m.playEffect(2, kTone, true, 1.f, 1.f);   // right only
    Frames f = mixed(m, 2000);
    EXPECT_GT(rms(f, 1000, 2000, 0), kToneRms * 0.9);
    EXPECT_GT(rms(f, 1000, 2000, 1), kToneRms * 0.9);

    m.stopEffect(1);
    f = mixed(m, 2000);
    const int before = 0.5 * 32768 * 1.1;
    // The start ramp's bound turned round: 18,022 at the first frame after the stop, falling in a
    // line to nearly nothing at kRamp. From there on the left must be exactly zero.
    for (int i = 0; i < kRamp; ++i) ASSERT_LE(std::abs(f[2 * i]), before * (kRamp - i) / kRamp + 2) << i;
    for (int i = kRamp; i < 2000; ++i) ASSERT_EQ(f[2 * i], 0) << "left, frame " << i;
    EXPECT_GT(rms(f, kRamp, 2000, 1), kToneRms * 0.9);  // the other plays on

    m.stopAllEffects();
    f = mixed(m, 2000);
    EXPECT_TRUE(silent(f, kRamp, 2000));
    EXPECT_EQ(m.soundingVoices(), 0);
}

TEST_F(MixerTest, ALoopedEffectLoopsWithoutAGapUntilStopped) {
    Mixer m;
    m.playEffect(7, kTone, true);
    const Frames f = mixed(m, 5 * kToneFrames);
    // Each window of 441 frames holds ten cycles of the tone. Silence over a fraction x of a
    // window scales its RMS by sqrt(1 - x), so a gap of more than about 36% of a window (some 160
    // frames) falls below the 0.8 limit. The five lengths cross four loop joins.
    for (int at = kRamp; at + 441 <= 5 * kToneFrames; at += 441)
        ASSERT_GT(rms(f, at, at + 441), kToneRms * 0.8) << "10 ms from frame " << at;
    m.stopEffect(7);
    EXPECT_TRUE(silent(mixed(m, 1000), kRamp, 1000));
}

TEST_F(MixerTest, MusicAtVolumeZeroIsSilentWithinTheRampAndRunsOnToBeHeardAgain) {
    Mixer m, unmuted;
    m.playMusic(kTone, true);
    unmuted.playMusic(kTone, true);
    // The reference track, played without a break. The muted mixer's third block starts at frame
    // 6,000 (3,000 heard, then 3,000 muted), so it is compared from there.
    const Frames heard = mixed(unmuted, 9000);

    Frames f = mixed(m, 3000);
    EXPECT_GT(rms(f, 1000, 3000), kToneRms * 0.9);
    m.setMusicVolume(0.f);
    f = mixed(m, 3000);
    // 0.55 x 32,768 is the same bound of half scale plus 10% as in the other ramp checks.
    for (int i = 0; i < kRamp; ++i) ASSERT_LE(std::abs(f[2 * i]), 0.55 * 32768 * (kRamp - i) / kRamp + 2) << i;
    EXPECT_TRUE(silent(f, kRamp, 3000));
    m.setMusicVolume(1.f);
    f = mixed(m, 3000);
    // Where the track had got to, as if it had never been muted.
    for (int i = kRamp; i < 3000; ++i) ASSERT_EQ(f[2 * i], heard[2 * (6000 + i)]) << "frame " << i;

    // The volume is the music's: effects are heard whatever it is.
    m.setMusicVolume(0.f);
    m.playEffect(1, kStereo);
    EXPECT_NEAR(rms(mixed(m, 3000), kRamp, 3000), kToneRms, kToneRms * 0.1);
}

// `alone` never had the old track, so equal samples after the ramp show that nothing of it is left
// in the mix. The voice count shows that its voice was given back too.
TEST_F(MixerTest, NewMusicReplacesTheOldWhichFadesOut) {
    Mixer m, alone;
    m.playMusic(kTone, true);
    mixed(m, 2000);
    m.setMusicVolume(0.5f);
    alone.setMusicVolume(0.5f);
    m.playMusic(kStereo, true);  // the volume stays
    alone.playMusic(kStereo, true);
    const Frames f = mixed(m, 3000), expected = mixed(alone, 3000);
    for (int i = kRamp; i < 3000; ++i) ASSERT_EQ(f[2 * i], expected[2 * i]) << "frame " << i;
    EXPECT_EQ(m.soundingVoices(), 1);
}

// All 24 tones run in phase, so their plain sum would peak near 24 x 16,384 = 393,216, twelve
// times what 16 bits hold.
TEST_F(MixerTest, ManyLoudEffectsAreLimitedNeitherWrappingNorClipping) {
    Mixer one, many;
    one.playEffect(1, kTone, true);
    for (unsigned id = 1; id <= 24; ++id) many.playEffect(id, kTone, true);
    const Frames a = mixed(one, 4000), b = mixed(many, 4000);
    EXPECT_GT(peak(b, kRamp, 4000), peak(a, kRamp, 4000));
    for (std::size_t i = 2 * kRamp; i < b.size(); ++i) {
        // Strictly below full scale: a clipped sample would sit at 32,767 or -32,768. Widening to
        // int first keeps the absolute value of -32,768 representable.
        ASSERT_LT(std::abs(int{b[i]}), 32767) << "sample " << i;
        // A wrapped sum would flip its sign against the single tone. Samples near a zero crossing
        // are left out, as their sign is too easily changed by rounding.
        if (std::abs(a[i]) > 100) {
            ASSERT_EQ(a[i] < 0, b[i] < 0) << "sample " << i;
        }
    }
}

// The sounds keep moving while the pause fades them out, so they are held at frame 2,000 + kRamp,
// not 2,000. Playback after resume is therefore compared with the unpaused mixer from that offset,
// once the resume ramp is over.
TEST_F(MixerTest, PauseHoldsEverythingAndResumeGoesOnFromThere) {
    Mixer m, never;
    m.playEffect(1, kTone);
    m.playMusic(kStereo, true);
    never.playEffect(1, kTone);
    never.playMusic(kStereo, true);
    const Frames expected = mixed(never, 2000 + kRamp + 4000);

    mixed(m, 2000);
    m.pause();
    Frames f = mixed(m, kRamp + 3 * kToneFrames);  // longer than the effect
    EXPECT_TRUE(silent(f, kRamp, kRamp + 3 * kToneFrames));
    m.resume();
    f = mixed(m, 4000);
    for (int i = kRamp; i < 4000; ++i) ASSERT_EQ(f[2 * i], expected[2 * (2000 + kRamp + i)]) << "frame " << i;
}

TEST_F(MixerTest, TheSameCommandsGiveTheSameBytesHoweverTheFramesArePulled) {
    // Commands at given frames; the frames between them pulled `chunk` at a time.
    struct Command {
        int frame;
        std::function<void(Mixer&)> run;
    };
    // Frames must ascend, because the runner only moves forward: a command listed after a later
    // one would run late.
    const std::vector<Command> script = {
        {0, [](Mixer& m) { m.playMusic(kTone, true); }},
        {1470, [](Mixer& m) { m.playEffect(1, kStereo, true, 1.3f, -0.4f, 0.7f); }},
        {2940, [](Mixer& m) { m.playEffect(2, kTone, false, 0.8f, 0.6f); }},
        {4410, [](Mixer& m) { m.setMusicVolume(0.f); }},
        {5880, [](Mixer& m) { m.pause(); }},
        {7350, [](Mixer& m) { m.resume(); }},
        {8820, [](Mixer& m) { m.stopEffect(1); m.setMusicVolume(1.f); }},
        {10290, [](Mixer& m) { m.stopAllEffects(); }},
    };
    auto run = [&](int chunk) {
        Mixer m;
        Frames out;
        int at = 0;
        // One pass more than there are commands: the last mixes from the final command to frame
        // 13,230 and runs nothing.
        for (std::size_t c = 0; c <= script.size(); ++c) {
            const int until = c < script.size() ? script[c].frame : 13230;
            while (at < until) {
                // A block is cut short at the next command so that it lands on its exact frame.
                // With chunk 97, the 1,470 frames between commands are 15 full blocks and one of
                // 15 frames.
                const Frames part = mixed(m, std::min(chunk, until - at));
                out.insert(out.end(), part.begin(), part.end());
                at += static_cast<int>(part.size() / 2);
            }
            if (c < script.size()) script[c].run(m);
        }
        return out;
    };
    const Frames steps = run(1470);
    // Guards the comparisons below, which two silent outputs would also pass.
    EXPECT_GT(rms(steps, 1470, 4410), kToneRms * 0.5);
    EXPECT_EQ(steps, run(1470));
    EXPECT_EQ(steps, run(97));
}

TEST_F(MixerTest, TheCacheKeepsToItsBudgetLettingTheLeastRecentlyUsedGo) {
    const auto dir = std::filesystem::temp_directory_path() / ("lumi-mixer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) std::filesystem::copy_file(kTone, dir / name);
    auto path = [&](const char* name) { return (dir / name).string(); };
    std::string why;
    // The three files are copies of this one, so each takes this many bytes once decoded and the
    // budgets can be given in multiples of it.
    const std::size_t size = engine::decodeSoundFile(kTone, why)->bytes();

    Mixer m(size * 5 / 2);  // room for two
    m.playEffect(1, path("a.mp3"), false, 1.f, -1.f);
    m.playEffect(2, path("b.mp3"), false, 1.f, 1.f);   // the only one on the right
    // A hit: it decodes nothing but makes a newer than b, so c pushes out b. That leaves three
    // decodes for four plays.
    m.playEffect(3, path("a.mp3"), false, 1.f, -1.f);  // a is the more recent
    m.playEffect(4, path("c.mp3"), false, 1.f, -1.f);
    const engine::SoundCache& cache = m.cache();
    EXPECT_TRUE(cache.holds(path("a.mp3")));
    EXPECT_FALSE(cache.holds(path("b.mp3")));
    EXPECT_TRUE(cache.holds(path("c.mp3")));
    EXPECT_EQ(cache.decodes(), 3);
    EXPECT_EQ(cache.bytes(), 2 * size);
    // A peak of two sounds, not three, means b was let go before c was counted in.
    EXPECT_EQ(cache.peakBytes(), 2 * size);
    // b, dropped while it plays, plays on.
    const Frames f = mixed(m, 2000);
    EXPECT_NEAR(rms(f, 1000, 2000, 1), kToneRms, kToneRms * 0.1);
    // b has to be decoded again, the fourth time, and now a is the older of the two held.
    m.playEffect(5, path("b.mp3"));
    EXPECT_EQ(cache.decodes(), 4);
    EXPECT_FALSE(cache.holds(path("a.mp3")));

    // A sound larger than the whole budget plays but is not kept.
    Mixer small(size / 2);
    EXPECT_TRUE(small.playEffect(1, kTone));
    EXPECT_GT(rms(mixed(small, 2000), 1000, 2000), kToneRms * 0.9);
    EXPECT_EQ(small.cache().bytes(), 0u);
    std::filesystem::remove_all(dir);
}

TEST_F(MixerTest, AFileThatCannotBeDecodedIsReportedOnceAndPlaysSilence) {
    Mixer m;
    m.playMusic(kTone, true);
    mixed(m, 1000);
    // The last argument is the name used in the report. Where it is left out, as for none.mp3
    // below, the full path is reported.
    EXPECT_FALSE(m.playEffect(1, kBroken, false, 1.f, 0.f, 1.f, "sounds/broken.mp3"));
    EXPECT_FALSE(m.playEffect(2, kBroken, false, 1.f, 0.f, 1.f, "sounds/broken.mp3"));
    EXPECT_FALSE(m.playEffect(3, kDir + "none.mp3", true));
    // Its failure adds no report, since effects and music share the record of files that failed.
    EXPECT_FALSE(m.playMusic(kBroken, true, "sounds/broken.mp3"));  // and the old music stops
    EXPECT_TRUE(silent(mixed(m, 2000), kRamp, 2000));
    std::vector<std::string> missing;
    for (const auto& e : trace)
        if (e["ev"] == "missing") missing.push_back(e["what"].get<std::string>() + " " + e["name"].get<std::string>());
    EXPECT_EQ(missing, (std::vector<std::string>{"sound sounds/broken.mp3", "sound " + kDir + "none.mp3"}));
    EXPECT_EQ(engine::missingCount(), 2);
    // Forgotten, a file is tried, and reported, again.
    m.forgetLoadedSounds();
    EXPECT_FALSE(m.playEffect(4, kBroken));
    EXPECT_EQ(engine::missingCount(), 3);
}

TEST_F(MixerTest, TheMainThreadPlaysAndDropsSoundsWhileAnotherThreadMixes) {
    std::string why;
    const std::size_t size = engine::decodeSoundFile(kTone, why)->bytes();
    // The stereo file has twice the channels at twice the rate, so it exceeds this budget and is
    // decoded on each even id, which takes the count well past the 10 asked for at the end.
    Mixer m(size * 3 / 2);  // every other play decodes and drops a sound that may be playing
    std::atomic<bool> done{false};
    std::atomic<long> loud{0};
    // The thread uses `m`, `done` and `loud` by reference, so it must be joined before they go out
    // of scope.
    std::thread audio([&] {
        Frames out(2 * 512);
        while (!done) {
            m.mix(out.data(), 512);
            for (std::int16_t s : out) loud += std::abs(s) > 1000;
        }
    });
    for (unsigned id = 1; id <= 120; ++id) {
        m.playEffect(id, id % 2 ? kTone : kStereo, id % 3 == 0, 1.f + (id % 4) * 0.25f);
        // Some of the stopped ids are looping and some are not: 5 stops 3, which loops, and 10
        // stops 8, which doesn't.
        if (id % 5 == 0) m.stopEffect(id - 2);
        if (id % 17 == 0) m.stopAllEffects();
        if (id % 29 == 0) m.forgetLoadedSounds();
        // The last id, 120, starts looping music, so the wait below is sure to have something loud
        // to hear.
        if (id % 40 == 0) m.playMusic(kTone, true);
    }
    while (loud == 0) std::this_thread::yield();
    done = true;
    audio.join();
    EXPECT_GT(m.cache().decodes(), 10);
}

TEST_F(MixerTest, TheWavFileHoldsTheFramesAndTheirSizes) {
    const auto file = std::filesystem::temp_directory_path() / ("lumi-mixer-" + std::to_string(::getpid()) + ".wav");
    // Three stereo frames with the extremes of the range; 0x1234 shows the byte order, as it must
    // be stored 34 12.
    const std::int16_t frames[] = {1, -2, 0x1234, -32768, 32767, 0};
    {
        engine::WavWriter wav;
        ASSERT_TRUE(wav.open(file));
        EXPECT_TRUE(wav.write(frames, 2));
        // The pointer counts samples and the length counts frames: the third frame begins at
        // sample 4.
        EXPECT_TRUE(wav.write(frames + 4, 1));
        EXPECT_EQ(wav.framesWritten(), 3u);
        EXPECT_TRUE(wav.close());
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // Two fields depend on the data: 0x0c = 3 frames x 4 bytes, and the RIFF size 0x30 = 48, the
    // whole 56 bytes less the first 8. The byte rate 0x2b110 is 44,100 x 4 = 176,400. The explicit
    // length is needed because the literal contains zero bytes.
    const std::string header("RIFF\x30\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0data\x0c\0\0\0",
                             44);
    const std::string data("\x01\0\xfe\xff\x34\x12\0\x80\xff\x7f\0\0", 12);
    EXPECT_EQ(bytes, header + data);

    engine::WavWriter nowhere;
    // The parent folder doesn't exist, so open fails, and a write on the unopened writer must
    // report failure as well.
    EXPECT_FALSE(nowhere.open(file.parent_path() / "no-such-folder" / "x.wav"));
    EXPECT_FALSE(nowhere.write(frames, 1));
}

}  // namespace
