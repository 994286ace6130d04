/*
 * Turns the script's commands into queued touches, queued keys, hook calls and output files.
 * afterFrame() works out when the current command is due, start() turns that command into a list
 * of closures, and one closure runs per call until the list is empty. Commands timed after a scene
 * depend on the visit counts that observe() collects, so phases have to be fed in for such a wait
 * to end. The finger's last queued position is shared between commands, so a later move or release
 * carries on from where an earlier one left it.
 */
#include "host/desktop/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/director/Capture.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "host/desktop/Dump.h"

namespace desktop {
namespace {

using engine::Vec2;
using Phase = engine::TouchInput::Phase;

// Slack for rounding in the clock: with the time at 0.9999999, a command due at 1.0 still starts
// on this frame instead of one frame late.
constexpr double kEpsilon = 1e-6;
// The longest move a frame when the finger travels to a place (design points).
constexpr float kApproachStride = 40.f;
// The box rubbed around a point target (design points).
constexpr float kPointBox = 40.f;

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, Hooks hooks)
    : script_(std::move(script)), hooks_(std::move(hooks)) {}

void ScreenVisits::observe(double t, const engine::trace::ScenePhase& phase) {
    using Phase = engine::trace::ScenePhase::Phase;
    if (phase.phase == Phase::Ready) {
        Screen& s = screens[phase.name];
        s.readyAt = t;
        ++s.visits;
        running = phase.name;
    } else if (phase.phase == Phase::Exit && running == phase.name) {
        // Only the running screen's own exit clears the name. If the next screen is ready before
        // the old one exits, the late exit must not wipe out the new name.
        running.clear();
    }
}

void ScriptPlayer::observe(double t, const engine::trace::ScenePhase& phase) { seen_.observe(t, phase); }

// Turns false once resolveStart() has found the ready time, even if the "+T" part of the delay is
// still to pass.
bool ScriptPlayer::isWaitingForScene() const {
    const Command* c = current();
    return c && !started_ && c->when.kind == When::Kind::AfterScene && sceneBase_ < 0.0;
}

std::string ScriptPlayer::where(const Command& c) const {
    return "script " + script_.file + ":" + std::to_string(c.line);
}

bool ScriptPlayer::resolveStart(const Command& c, double& due) {
    switch (c.when.kind) {
    case When::Kind::At:
        due = c.when.seconds;
        return true;
    case When::Kind::AfterPrevious:
        due = previousEnd_ + c.when.seconds;
        return true;
    case When::Kind::AfterScene:
        break;
    }
    if (sceneBase_ < 0.0) {
        // Indexing creates an entry with zero visits for a screen not seen yet, so the count
        // comparison below works for it too.
        const ScreenVisits::Screen& s = seen_.screens[c.when.scene];
        // Fixed on the first try and kept across frames, so the target does not move while
        // waiting. With two visits so far, a running screen gives 1 and passes at once; a screen
        // that is not running gives 2 and needs its third visit.
        if (waitVisits_ < 0) {
            // The running screen counts from its current visit; any other from its next one.
            waitVisits_ = seen_.running == c.when.scene ? s.visits - 1 : s.visits;
        }
        if (s.visits <= waitVisits_) return false;
        // Kept until the command finishes, so another visit during the "+T" delay does not restart
        // the count.
        sceneBase_ = s.readyAt;
    }
    due = sceneBase_ + c.when.seconds;
    return true;
}

void ScriptPlayer::cannotAct(const Command& c, const std::string& what, const std::string& lenientNote) {
    if (hooks_.lenient) {
        engine::warn(where(c) + ": " + what + "; " + lenientNote);
        return;
    }
    // The first fault is kept, since it is the one that stopped the run.
    if (fault_.empty()) fault_ = where(c) + ": " + what;
}

void ScriptPlayer::afterFrame() {
    const double now = engine::director().time();
    // One call can finish several commands: a command with one step, or none because it was
    // skipped, ends here and the next is tried at the same time.
    while (!finished() && fault_.empty()) {
        const Command& c = script_.commands[index_];
        if (!started_) {
            double due = 0.0;
            if (!resolveStart(c, due) || due > now + kEpsilon) return;
            started_ = true;
            steps_.clear();
            nextStep_ = 0;
            start(c);
            // Leaves index_ on the failing command, so current() still points at it.
            if (!fault_.empty()) return;
        }
        if (nextStep_ < steps_.size()) {
            // Moved out first: a step may be the one that ends the run.
            Step step = std::move(steps_[nextStep_++]);
            step();
        }
        if (nextStep_ < steps_.size()) return;  // the rest on the next frames
        // Takes the actual frame time, not the due time, so a late or long command pushes back
        // those timed from its end.
        previousEnd_ = now;
        ++index_;
        started_ = false;
        waitVisits_ = -1;
        sceneBase_ = -1.0;
        steps_.clear();
        nextStep_ = 0;
    }
}

void ScriptPlayer::touch(Phase phase, Vec2 p) {
    engine::director().queueInput(engine::TouchInput{phase, 0, p});
    // Recorded when the input is queued, so steps built or run later see this position before the
    // director has delivered it.
    finger_ = p;
    if (phase == Phase::Began) fingerDown_ = true;
    else if (phase != Phase::Moved) fingerDown_ = false;
}

// Returns false after reporting a missing node, and callers then add no steps. A point target at
// (100, 200) gets a 40 by 40 box from (80, 180).
bool ScriptPlayer::point(const Command& c, const Target& t, Vec2& out, engine::Rect* box) {
    if (!t.isNode) {
        out = {t.x, t.y};
        if (box) *box = {t.x - kPointBox / 2, t.y - kPointBox / 2, kPointBox, kPointBox};
        return true;
    }
    const engine::Scene* scene = engine::director().runningScene();
    const engine::Node* node = scene ? scene->findPath(t.node) : nullptr;
    if (!node) {
        engine::reportMissing("child", t.node);
        std::string text = "no node '" + t.node + "' in the running screen";
        if (scene) {
            text += ' ';
            text += scene->displayName();
        }
        cannotAct(c, text, std::string(verbName(c.verb)) + " skipped");
        return false;
    }
    const engine::Rect b = worldBox(*node);
    out = b.center();
    if (box) *box = b;
    return true;
}

void ScriptPlayer::addApproach(Vec2 to) {
    const Vec2 from = finger_;
    // A distance of 100 gives ceil(2.5) = 3 moves of about 33 points. A distance of 0 gives no
    // moves, so the division in the loop never sees zero frames.
    const int frames = static_cast<int>(std::ceil(from.distance(to) / kApproachStride));
    for (int i = 1; i <= frames; ++i) {
        const Vec2 p = lerp(from, to, static_cast<float>(i) / static_cast<float>(frames));
        steps_.push_back([this, p] { touch(Phase::Moved, p); });
    }
}

// The pattern repeats every four moves. In a 40 by 40 box at (80, 180) they go to (90, 196), (110,
// 196), (90, 204) and (110, 204).
void ScriptPlayer::addRubbing(engine::Rect box, int count) {
    // Back and forth across the middle of the box, on two rows, so every move changes place.
    for (int i = 0; i < count; ++i) {
        const float fx = i % 2 == 0 ? 0.25f : 0.75f;
        const float fy = (i / 2) % 2 == 0 ? 0.4f : 0.6f;
        const Vec2 p{box.minX() + box.size.width * fx, box.minY() + box.size.height * fy};
        steps_.push_back([this, p] { touch(Phase::Moved, p); });
    }
}

// Targets are resolved here, once: a node that moves while the command runs does not change the
// points already stored in its steps.
void ScriptPlayer::start(const Command& c) {
    auto& director = engine::director();
    // The returned closure holds the phase and point by value, because it runs after this function
    // has returned.
    auto touchStep = [this](Phase phase, Vec2 p) {
        return [this, phase, p] { touch(phase, p); };
    };
    Vec2 a, b;
    engine::Rect box;
    switch (c.verb) {
    case Verb::Tap:
        if (!point(c, c.a, a)) return;
        steps_.push_back(touchStep(Phase::Began, a));
        steps_.push_back(touchStep(Phase::Ended, a));
        return;
    case Verb::Down:
    case Verb::Hold:
        if (point(c, c.a, a)) steps_.push_back(touchStep(Phase::Began, a));
        return;
    case Verb::Move:
        if (point(c, c.a, a)) steps_.push_back(touchStep(Phase::Moved, a));
        return;
    case Verb::Up:
        if (point(c, c.a, a)) steps_.push_back(touchStep(Phase::Ended, a));
        return;
    case Verb::Cancel:
        if (point(c, c.a, a)) steps_.push_back(touchStep(Phase::Cancelled, a));
        return;
    case Verb::Drag: {
        if (!point(c, c.a, a) || !point(c, c.b, b)) return;
        // At 1/30 s a frame, 0.5 s gives 15 moves after the touch down. The minimum of 1 keeps a
        // very short drag reaching its end point and lifting there.
        const int frames = std::max(1, static_cast<int>(std::lround(c.seconds / hooks_.frameStep)));
        steps_.push_back(touchStep(Phase::Began, a));
        for (int i = 1; i <= frames; ++i) {
            const Vec2 p = lerp(a, b, static_cast<float>(i) / static_cast<float>(frames));
            if (i < frames) {
                steps_.push_back(touchStep(Phase::Moved, p));
            } else {
                // The last move and the lift share a step, so the drag ends on the frame its
                // duration asks for and not one later.
                steps_.push_back([this, b] {
                    touch(Phase::Moved, b);
                    touch(Phase::Ended, b);
                });
            }
        }
        return;
    }
    case Verb::Moves:
        if (!point(c, c.a, a, &box)) return;
        if (!fingerDown_) {
            cannotAct(c, "moves with no finger down", "it goes down at the target first");
            if (!hooks_.lenient) return;
            steps_.push_back(touchStep(Phase::Began, a));
            finger_ = a;  // the approach below starts where the finger goes down
        }
        addApproach(a);
        addRubbing(box, c.count);
        return;
    case Verb::Release:
        if (!fingerDown_) {
            cannotAct(c, "release with no finger down", "skipped");
            return;
        }
        steps_.push_back([this] { touch(Phase::Ended, finger_); });
        return;
    case Verb::Rub:
        if (!point(c, c.a, a, &box)) return;
        steps_.push_back(touchStep(Phase::Began, a));
        addRubbing(box, c.count);
        // Reads finger_ when the step runs, so the lift happens at the last rubbed point and not
        // at the centre where the touch began.
        steps_.push_back([this] { touch(Phase::Ended, finger_); });
        return;
    case Verb::Back:
        steps_.push_back([&director] {
            director.queueInput(engine::KeyInput{engine::KeyCode::Back, true});
            director.queueInput(engine::KeyInput{engine::KeyCode::Back, false});
        });
        return;
    case Verb::Host:
        steps_.push_back([this, text = c.text] { if (hooks_.host) hooks_.host(text); });
        return;
    case Verb::Background:
        steps_.push_back([this] { if (hooks_.background) hooks_.background(); });
        return;
    case Verb::Foreground:
        steps_.push_back([this] { if (hooks_.foreground) hooks_.foreground(); });
        return;
    case Verb::Shot:
        steps_.push_back([this, c] {
            // Joining with an absolute name yields that name alone, so outputDir applies only to
            // relative ones.
            const std::filesystem::path path = hooks_.outputDir / c.text;
            std::error_code ec;
            // The error code form does not throw; a folder that could not be made is left to show
            // up in the result of the write below. A failed shot is counted and the script goes
            // on.
            if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
            if (!engine::writeScreenshot(path)) {
                ++failedOutputs_;
                engine::warn(where(c) + ": shot " + path.string() + " was not written");
            }
        });
        return;
    case Verb::Dump:
        steps_.push_back([this, c] {
            if (!writeDump(hooks_.outputDir / c.text)) ++failedOutputs_;
        });
        return;
    case Verb::Reload:
        steps_.push_back([this, c] {
            // The screen is replaced with the next frame: "after SCENE" waits for the new one.
            const std::string screen = seen_.running;
            seen_.running.clear();
            if (hooks_.reload && !hooks_.reload()) {
                seen_.running = screen;  // nothing is rebuilt: the screen runs on
                cannotAct(c, "reload: the screen on show cannot be built again", "the screen stays as it is");
            }
        });
        return;
    case Verb::Quit:
        steps_.push_back([&director] {
            // With the next frame, so the input queued before the quit is still delivered;
            // a frozen loop plays no frames, so it ends at once.
            if (director.isAnimating()) director.runOnMainThread([] { engine::director().end(); });
            else director.end();
        });
        return;
    }
}

}  // namespace desktop
