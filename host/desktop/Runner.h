#pragma once
// The runner: sets the engine up from the options, starts the application and plays it on the
// headless backend (virtual clock) or in a window, with the desktop host answering the bridge
// and an optional script driving the input.
//
// Start-up: the trace, the options checked (assets folder, writable folder), the host's
// stand-in, then the game's one start-up (app/Game.h) with a config made from the options.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "host/desktop/Options.h"
#include "host/desktop/Script.h"

class Game;

namespace engine {
class Compositor;
class WavWriter;
}

namespace desktop {

class DesktopHost;
class Recorder;
class ScriptPlayer;
class TraceWriter;

class Runner {
public:
    explicit Runner(Options options);
    ~Runner();

    // Runs to the end; returns the exit status: 0 for a normal run, 1 when the run could not
    // do what it was asked (a script line that could not act or was not reached before --until,
    // a script that waits forever, a shot that was not written, an application that did not
    // start), 2 for a bad script, path or option value.
    int run();

private:
    // window: the run opens a window (its sound and the maker's promotion server).
    int setUp(bool window);
    // outputDir: where "shot" and "dump" write; empty: --shots, or the current folder.
    int runHeadless(std::optional<Script> script, const std::filesystem::path& outputDir);
    int runWindow();
    int runBuiltInWalk(const char* why);
    bool launch();
    void afterFrame();
    int startRecording();
    // What the player (or the script) does besides touches; each is also recorded.
    void toBackground();
    void toForeground();
    void fromHost(const std::string& json);
    bool reload();
    void endRecording();
    void drawFrame();
    // --audio-out: the sound of the frame just stepped (one frame of the virtual clock).
    void writeSound();
    void closeSound();
    // The game's events as the trace announces them: screens' phases and the end.
    void observe(double t, const engine::trace::Event& event);
    void writeFrames(const std::string& screen, double t);

    Options options_;
    std::unique_ptr<TraceWriter> trace_;
    int observer_ = 0;  // this runner's trace observer; 0: none
    std::unique_ptr<DesktopHost> host_;  // outlives the game, which calls it
    std::unique_ptr<Game> game_;
    std::unique_ptr<ScriptPlayer> player_;
    std::ofstream recordFile_;
    std::unique_ptr<Recorder> recorder_;  // set with --record
    std::filesystem::path dataFolder_;       // the writable folder in use
    int failures_ = 0;                        // shots and dumps that were not written
    // --draw: the frames composed headless, and their compose times by screen (in the order the
    // screens showed) until the screen exits.
    std::unique_ptr<engine::Compositor> drawn_;
    std::string drawingScreen_;
    std::vector<std::pair<std::string, std::vector<double>>> frameTimes_;
    // --audio-out: the WAV file written frame by frame in a headless run.
    std::unique_ptr<engine::WavWriter> sound_;
    bool soundFailed_ = false;  // the file was not written in full
};

// The assets folder beside the executable: <exe dir>/assets, <exe dir>/../assets or
// <exe dir>/../../assets (the build tree); empty when none exists.
std::filesystem::path findAssetsBesideExecutable();
// $XDG_DATA_HOME/lumisette, or ~/.local/share/lumisette.
std::filesystem::path defaultDataFolder();

}  // namespace desktop
