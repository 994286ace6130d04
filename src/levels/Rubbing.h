#pragma once
// Rubbing with a held tool: the one mechanism behind every "rub it in" task (the spa's sponge,
// towel, brush and wax hand; the relaxing level's tools). A level describes each task as one
// RubRow of data and hands the rows to a Rubbing; its touch handlers then call moved() and
// released(), and the Rubbing does the rest:
//
//   - while a row's two flags (ready, held) are set, each move puts the tool at the finger and
//     stops the sparkle trail; a row with bubbles makes them follow too, restarting them when
//     they have stopped;
//   - when the tool's bounding box meets the target's, the move is a rub: the hint hand is
//     hidden (rows that say so), the looping sound starts once per drag (under loopSoundOn),
//     and the done-test is made on the lead layer's opacity; when it holds the task completes,
//     otherwise the layers take one step and the row's onStep runs (the level's own work on
//     every rub, such as a first voice line or an effect that grows with the rubbing);
//   - completion: every effect stops, loopSoundOn is cleared, every layer takes the row's final
//     opacity, bubbles stop, the row's sounds play and the burst restarts, both flags are
//     cleared, then the row's onDone runs (the tool goes home and the next task is unlocked);
//   - release with the tool still held: every effect stops, loopSoundOn and the held flag are
//     cleared, bubbles stop, the hint hand is hidden (rows that say so), the touch is traced as
//     refused ("sponge was let go before its task was done"), then the row's onRelease puts the
//     tool back. The opacity reached is kept.
//
// How a level uses it:
//   member:        Rubbing rubbing_{frame_, sound_};
//   after create:  rubbing_.add(RubRow{...}) for each task (the flags are the level's members)
//   touch moved:   rubbing_.moved(frame_.followTouch(touch));
//   touch ended:   frame_.endTouch(); rubbing_.released();
//
// Points are in the space of the tool's and the target's parent (both must share one parent,
// which lies on the level's layer space: the level's scene root at the origin, unscaled).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "levels/LevelData.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

class MiniGameFrame;
class Music;

// The test made on the lead layer's opacity (0-255) before each step; true ends the rubbing.
struct RubDone {
    enum class Compare { Above, AtLeast, Below };
    Compare compare = Compare::Above;
    int value = 249;

    static RubDone above(int v) { return {Compare::Above, v}; }
    static RubDone atLeast(int v) { return {Compare::AtLeast, v}; }
    static RubDone below(int v) { return {Compare::Below, v}; }
    bool holds(int opacity) const;
};

// What one rub does to the layers' opacities (each kept within 0-255).
struct RubStep {
    int delta = 1;           // added to the lead layer, and to each other layer unless they follow
    bool othersFollow = false;  // the other layers are set to the lead's new opacity plus followOffset
    int followOffset = 0;

    // The opacities after one step; `opacities[0]` is the lead layer's.
    std::vector<int> apply(std::vector<int> opacities) const;
};

// One rubbing task, as data.
struct RubRow {
    bool* ready = nullptr;         // the task is unlocked (the level's flag)
    bool* held = nullptr;          // the tool is in the finger (the level's flag)
    engine::Node* tool = nullptr;  // follows the finger
    engine::Node* target = nullptr;  // the area the tool must meet
    std::vector<engine::Node*> layers;  // the lead layer first; a null layer is left out
    RubStep step;
    RubDone done;
    std::string loopSound;         // started once per drag, looping
    engine::ParticleSystem* bubbles = nullptr;  // follow the finger; null: none
    bool hidesHint = true;         // a rub hides the hint hand
    int doneOpacity = 255;         // every layer's opacity at completion
    std::vector<std::string> doneSounds;  // played at completion, in order
    bool burstOnDone = true;       // the frame's burst restarts at completion
    std::function<void()> onStep;     // after each step the layers took (not the completing rub)
    std::function<void()> onDone;     // after the common completion
    std::function<void()> onRelease;  // the tool lifted before completion
};

// The keys the towel's drying reads from the data file of either level that has one.
namespace towelKey {
constexpr DataFileKeys file{"levels/GamePlaySceneSpa.json"};
constexpr DataFileKeys alsoFile{"levels/GamePlaySceneRelaxing.json"};
constexpr PointKey home{"points.towelHome", {}};  // where the towel goes back
constexpr TextKey rubSound{"sounds.rubTowel", ""};  // looping while it rubs
}  // namespace towelKey

// The towel that dries the wet layer after a shower (the spa's and the relaxing level's two
// dryings): each rub takes one from the layer's opacity until it is below 51, when the layer is
// gone (opacity 0). When it is done, and when it is lifted before, the towel goes back to its
// home hidden and its button shows again; then `next` (done) or `again` (lifted) runs.
struct TowelDrying {
    bool* ready = nullptr;
    bool* held = nullptr;
    engine::Node* towel = nullptr;
    engine::Node* button = nullptr;  // the towel button
    engine::Node* target = nullptr;
    engine::Node* wet = nullptr;     // the water drops
    std::vector<std::string> doneSounds;
    std::function<void()> next;      // after the drying: what comes next
    std::function<void()> again;     // lifted before the end: the button's cue again
};

class Rubbing {
public:
    // `frame` gives the sparkle trail, the hint hand and the burst; `sound` plays the effects.
    Rubbing(MiniGameFrame& frame, Music& sound);
    Rubbing(const Rubbing&) = delete;
    Rubbing& operator=(const Rubbing&) = delete;

    // Adds a task; rows are tried in the order added.
    void add(RubRow row);
    // Adds a towel's drying as a task, with its sound and home from the level's data (towelKey).
    void addTowel(TowelDrying drying);
    const std::vector<RubRow>& rows() const { return rows_; }

    // A move of the finger to p (the tools' parent space).
    void moved(engine::Vec2 p);
    // The finger is lifted (or the touch cancelled).
    void released();

    // A looping rub sound is playing.
    bool loopSoundOn() const { return loopSoundOn_; }

private:
    void rub(RubRow& row);
    void complete(RubRow& row);

    MiniGameFrame& frame_;
    Music& sound_;
    std::vector<RubRow> rows_;
    bool loopSoundOn_ = false;
};
