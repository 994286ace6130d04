#pragma once
// Writes what the player does as a script in the runner's own language, so the headless runner
// plays it again to the same screens and the same bridge messages (`--record FILE`). It is fed
// from the one input path both backends and the script player share (every input the director
// queues), plus the runner's background, foreground, host message and reload.
//
// A line is timed from the screen that is running: "after MainMenu +2.5 down 480 320", T seconds
// after that screen got ready on the visit the script player will count from. Where that
// anchor would be read as another visit (the same screen entered again, a screen fading out),
// the line is timed from the line before it ("+0.4 up 480 320"). Times are cut down to whole
// milliseconds, so each line starts on the very frame its input was queued on.
//
// One finger: a touch that goes down while another is down is left out. The back key is
// written as "back" when it is let go (the game answers the key's release). Taps are written
// as "down" and "up", drags as "down", a "move" for every move and "up".

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/events/Events.h"
#include "host/desktop/ScriptPlayer.h"

namespace desktop {

class Recorder {
public:
    // Lines go to `out` as they come (flushed, so a run that is killed keeps them); `clock`
    // gives the virtual seconds since launch.
    Recorder(std::ostream& out, std::function<double()> clock);

    // A comment line ("# ...") for each line of `text`.
    void comment(const std::string& text);
    // Feeds a screen's phase at `t` (the trace's stamp); the recorder keeps the screens' "ready"
    // and "exit" as the script player does.
    void observe(double t, const engine::trace::ScenePhase& phase);
    // An input as it is queued.
    void input(const engine::InputEvent& event);
    void background();
    void foreground();
    // A message from the Java side that the run was given (not the desktop host's own answers,
    // which the host gives again on a replay).
    void host(const std::string& json);
    void reload();
    // The run ended at `endedAt` (virtual seconds), one frame of `frameStep` after the last one
    // that played input: writes the "quit" that ends a replay on that same frame.
    void finish(double endedAt, double frameStep);

private:
    void write(const std::string& command);
    std::string when(double now);

    std::ostream& out_;
    std::function<double()> clock_;
    ScreenVisits seen_;
    // What the script player will know when the next line becomes its current one: the state
    // at the previous line.
    std::string lineRunning_;
    std::map<std::string, int> lineVisits_;
    double lineAt_ = 0.0;                 // when the previous line's input was queued
    int finger_ = -1;                     // id of the finger being recorded; -1: none down
    bool backDown_ = false;
};

}  // namespace desktop
