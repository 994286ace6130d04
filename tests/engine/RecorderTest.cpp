// The recorder's script: each line timed so that the script player starts it on the frame its
// input was queued on, from the running screen where the player will count from that visit and
// from the line before where it would not.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/Recorder.h"

namespace {

using engine::KeyCode;
using engine::KeyInput;
using engine::TouchInput;
using Phase = engine::TouchInput::Phase;

constexpr double kStep = 1.0 / 30.0;

class Recording {
public:
    Recording() : recorder(out, [this] { return now; }) {}
    // Frame n of the virtual clock, summed the way the director sums it.
    void at(int frame) {
        now = 0.0;
        for (int i = 0; i < frame; ++i) now += static_cast<float>(kStep);
    }
    // A screen's phase at the current time, stamped as the trace stamps it.
    void scene(const std::string& name, const std::string& phase) {
        using Phase = engine::trace::ScenePhase::Phase;
        const Phase p = phase == "show" ? Phase::Show : phase == "ready" ? Phase::Ready : Phase::Exit;
        recorder.observe(std::round(now * 1000.0) / 1000.0, {name, p});
    }
    void touch(Phase phase, float x, float y, int id = 0) { recorder.input(TouchInput{phase, id, {x, y}}); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out_lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') out_lines.push_back(l);
        return out_lines;
    }

    std::ostringstream out;
    double now = 0.0;
    desktop::Recorder recorder;
};

TEST(Recorder, LinesAreTimedFromTheScreenThePlayerWillCountFrom) {
    Recording r;
    r.touch(Phase::Began, 1, 2);  // before any screen: from the start of the run
    r.touch(Phase::Ended, 1, 2);
    r.at(0);
    r.scene("Policy", "show");
    r.scene("Policy", "ready");
    r.at(12);  // 0.4 s
    r.scene("Splash", "show");
    r.at(27);
    r.scene("Policy", "exit");
    r.scene("Splash", "ready");  // 0.9 s, traced as 0.900
    r.at(30);
    r.touch(Phase::Began, 480, 320.5f);
    r.touch(Phase::Moved, 481.25f, 320.5f);
    r.touch(Phase::Began, 10, 10, 1);  // a second finger is left out
    r.touch(Phase::Moved, 12, 12, 1);
    r.at(31);
    r.touch(Phase::Ended, 0.1f, 320.5f);
    r.recorder.input(KeyInput{KeyCode::Backspace, true});
    r.at(40);
    r.recorder.input(KeyInput{KeyCode::Backspace, false});  // the game answers the release
    r.at(45);
    r.scene("Splash", "exit");  // the same screen again, with no line in between
    r.scene("Splash", "show");
    r.scene("Splash", "ready");
    r.at(46);
    r.touch(Phase::Began, 5, 5);
    r.at(47);
    r.touch(Phase::Cancelled, 5, 5);
    r.at(50);
    r.scene("Splash", "exit");  // a fade: no screen runs
    r.at(51);
    r.recorder.background();
    r.at(60);
    r.recorder.foreground();
    r.at(302);  // 10.0667 s, traced as 10.067: later than the frame itself
    r.scene("Splash", "show");
    r.scene("Splash", "ready");
    r.touch(Phase::Began, 9, 9);
    r.at(303);
    r.touch(Phase::Ended, 9, 9);
    r.at(306);
    r.recorder.host(R"({"calling_method_name":"onCloseReturn"})");
    r.recorder.reload();
    r.at(307);
    r.scene("Splash", "exit");
    r.scene("Splash", "show");
    r.scene("Splash", "ready");
    r.at(330);
    r.touch(Phase::Began, 7, 8);
    r.recorder.finish(r.now + 2 * kStep, kStep);

    const std::vector<std::string> want = {
        "+0 down 1 2",
        "+0 up 1 2",
        "after Splash +0.1 down 480 320.5",
        "after Splash +0.1 move 481.25 320.5",
        "after Splash +0.133 up 0.1 320.5",
        "after Splash +0.433 back",
        "+0.2 down 5 5",  // the player would still count from the visit before
        "after Splash +0.066 cancel 5 5",
        "+0.133 background",  // no screen runs
        "+0.3 foreground",
        "+8.066 down 9 9",  // the screen got ready on this frame: no anchor before it
        "after Splash +0.033 up 9 9",
        "after Splash +0.133 host {\"calling_method_name\":\"onCloseReturn\"}",
        "after Splash +0.133 reload",
        "after Splash +0.767 down 7 8",  // counted from the visit the reload built
        "after Splash +0.8 quit",  // a frame before the end
    };
    EXPECT_EQ(r.lines(), want);
}

}  // namespace
