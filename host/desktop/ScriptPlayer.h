#pragma once
// Plays a parsed script against the director, frame by frame on the virtual clock.
//
// Call afterFrame() once after each frame has played: every command that is due by then starts
// (input it queues is delivered on the next frame). A command that spans frames (tap, drag,
// moves, rub) does one step a frame and finishes on the frame of its last step; "+T" counts from
// there. "after SCENE +T" counts from that screen's "ready" on its current visit, or from its
// next one when it is not the running screen (after a "reload", the screen being built again
// counts as not running); the player learns of screens through observe(), fed with the screens'
// phases as the trace announces them.
//
// One finger (touch id 0). A node target is looked up with findPath from the running scene when
// its command starts. A line that cannot act (no such node; "moves" or "release" with no finger
// down) is a fault: the player stops and fault() names the line. Lenient players instead skip the
// line with a log line ("moves" then puts the finger down at its target first). A missing node
// also gives a "missing" "child" event either way.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/events/Events.h"
#include "host/desktop/Script.h"

namespace desktop {

// The screens a run has seen, as a script counts them: each screen's visits ("ready" events) and
// its last ready time, and the screen running now. The player and the recorder both keep one, so
// a recording counts exactly as its replay will.
struct ScreenVisits {
    struct Screen {
        double readyAt = -1.0;  // virtual seconds of the last "ready", as the trace stamps them
        int visits = 0;         // number of "ready" phases so far
    };
    // Takes a screen's phase at `t` (the trace's stamp).
    void observe(double t, const engine::trace::ScenePhase& phase);

    std::map<std::string, Screen> screens;
    std::string running;  // the screen last ready and not yet exited
};

class ScriptPlayer {
public:
    struct Hooks {
        std::function<void()> background;                // the app leaves the foreground
        std::function<void()> foreground;                // and comes back
        std::function<void(const std::string&)> host;    // a text from the Java side
        std::function<bool()> reload;                    // rebuild the screen from the files;
                                                         // false when it could not
        std::filesystem::path outputDir;                 // where relative shot / dump names go
        double frameStep = 1.0 / 30.0;                   // seconds a frame
        bool lenient = false;                            // skip lines that cannot act
    };

    ScriptPlayer(Script script, Hooks hooks);

    // Feeds a screen's phase; the player keeps the screens' "ready" and "exit" times.
    void observe(double t, const engine::trace::ScenePhase& phase);
    // Starts and steps what is due at the director's current time.
    void afterFrame();

    // Every command has finished.
    bool finished() const { return index_ >= script_.commands.size(); }
    // "script FILE:LINE: what" for the line that could not act; empty while all is well. Once
    // set, the player plays nothing more.
    const std::string& fault() const { return fault_; }
    const std::string& scriptFile() const { return script_.file; }
    // The command that starts next or is running; null when finished.
    const Command* current() const { return finished() ? nullptr : &script_.commands[index_]; }
    // True while the current command waits for a screen that has not become ready.
    bool isWaitingForScene() const;
    // The number of shot and dump commands that failed to write their file.
    int failedOutputs() const { return failedOutputs_; }

private:
    using Step = std::function<void()>;

    bool resolveStart(const Command& c, double& due);
    void start(const Command& c);
    bool point(const Command& c, const Target& t, engine::Vec2& out, engine::Rect* box = nullptr);
    void touch(engine::TouchInput::Phase phase, engine::Vec2 p);
    void addRubbing(engine::Rect box, int count);
    void addApproach(engine::Vec2 to);
    std::string where(const Command& c) const;
    void cannotAct(const Command& c, const std::string& what, const std::string& lenientNote);

    Script script_;
    Hooks hooks_;
    size_t index_ = 0;
    double previousEnd_ = 0.0;   // when the previous command finished
    bool started_ = false;       // the current command has started
    int waitVisits_ = -1;        // after SCENE: the visit count to wait past; -1: not resolved
    double sceneBase_ = -1.0;    // after SCENE: the ready time counted from, once known
    std::vector<Step> steps_;    // the current command's remaining steps, one a frame
    size_t nextStep_ = 0;

    ScreenVisits seen_;

    bool fingerDown_ = false;
    engine::Vec2 finger_;        // where the finger is, design points
    int failedOutputs_ = 0;
    std::string fault_;
};

}  // namespace desktop
