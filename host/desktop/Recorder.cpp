#include "host/desktop/Recorder.h"
#include "engine/core/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <variant>

#include "host/desktop/ScriptPlayer.h"

namespace desktop {
namespace {

// Whole milliseconds, cut down (a hair of slack keeps 1.9999999 at 2000).
long wholeMs(double seconds) { return static_cast<long>(std::floor(seconds * 1000.0 + 1e-6)); }

// Milliseconds as script seconds: "2", "2.5", "2.033".
std::string seconds(long ms) {
    std::string s = std::to_string(ms / 1000);
    if (const long frac = ms % 1000) {
        char digits[4] = {static_cast<char>('0' + frac / 100), static_cast<char>('0' + frac / 10 % 10),
                          static_cast<char>('0' + frac % 10), 0};
        std::string f = digits;
        while (f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}

// The shortest text that reads back as the same float.
std::string number(float v) { return engine::shortestText(v); }

std::string point(engine::Vec2 p) { return number(p.x) + " " + number(p.y); }

}  // namespace

Recorder::Recorder(std::ostream& out, std::function<double()> clock) : out_(out), clock_(std::move(clock)) {}

void Recorder::comment(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out_ << (line.empty() ? "#" : "# " + line) << '\n';
    out_.flush();
}

void Recorder::observe(double t, const engine::trace::ScenePhase& phase) { seen_.observe(t, phase); }

std::string Recorder::when(double now) {
    if (!seen_.running.empty()) {
        const ScreenVisits::Screen& s = seen_.screens[seen_.running];
        // The player counts from the running screen's current visit, and from the next visit
        // of any other screen, as things stood when the previous line ran.
        const int counted = lineVisits_[seen_.running] + (lineRunning_ == seen_.running ? 0 : 1);
        const long ms = wholeMs(now - s.readyAt);
        if (counted == s.visits && ms >= 0) return "after " + seen_.running + " +" + seconds(ms);
    }
    std::string since(1, '+');
    since += seconds(std::max(0L, wholeMs(now - lineAt_)));
    return since;
}

void Recorder::write(const std::string& command) {
    const double now = clock_();
    out_ << when(now) << ' ' << command << '\n';
    out_.flush();
    lineAt_ = now;
    lineRunning_ = seen_.running;
    for (const auto& [name, s] : seen_.screens) lineVisits_[name] = s.visits;
}

void Recorder::input(const engine::InputEvent& event) {
    using Phase = engine::TouchInput::Phase;
    if (const auto* t = std::get_if<engine::TouchInput>(&event)) {
        switch (t->phase) {
        case Phase::Began:
            if (finger_ >= 0) return;  // a second finger: the script has one
            finger_ = t->id;
            write("down " + point(t->point));
            return;
        case Phase::Moved:
            if (t->id == finger_) write("move " + point(t->point));
            return;
        case Phase::Ended:
        case Phase::Cancelled:
            if (t->id != finger_) return;
            finger_ = -1;
            write((t->phase == Phase::Ended ? "up " : "cancel ") + point(t->point));
            return;
        }
        return;
    }
    if (const auto* k = std::get_if<engine::KeyInput>(&event)) {
        if (k->key != engine::KeyCode::Back && k->key != engine::KeyCode::Backspace) return;
        if (k->pressed) {
            backDown_ = true;
        } else if (backDown_) {
            backDown_ = false;
            write("back");
        }
    }
}

void Recorder::background() { write("background"); }
void Recorder::foreground() { write("foreground"); }
void Recorder::host(const std::string& json) { write("host " + json); }
void Recorder::reload() {
    write("reload");
    lineRunning_.clear();  // the player takes the screen being built again as not running
}

void Recorder::finish(double endedAt, double frameStep) {
    // A quit ends the game with the frame after it, so it goes one frame before the end; it
    // starts no earlier than the last line.
    const double at = std::max(endedAt - frameStep, lineAt_);
    out_ << when(at) << " quit\n";
    out_.flush();
}

}  // namespace desktop
