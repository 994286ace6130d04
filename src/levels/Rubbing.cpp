/*
 * Drives tasks in which a held tool is rubbed over a target until its layers reach a given
 * opacity. Each finger move runs through the rows: a row that is ready and held moves its tool,
 * and an overlap with the target changes the layers by one step or finishes the task. Letting go
 * early takes the release path instead. The rows share one flag for the looping rub sound, and the
 * level's own ready and held flags are read and cleared through pointers.
 */
#include "levels/Rubbing.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "levels/MiniGameFrame.h"
#include "screen/Music.h"

using namespace engine;

namespace {

int clampOpacity(int v) { return std::clamp(v, 0, 255); }

}  // namespace

bool RubDone::holds(int opacity) const {
    switch (compare) {
    case Compare::Above: return opacity > value;
    case Compare::AtLeast: return opacity >= value;
    case Compare::Below: return opacity < value;
    }
    return false;
}

// The first layer leads: with delta -1, followOffset 20 and othersFollow set, {100, 40} becomes
// {99, 119}. Without othersFollow it becomes {99, 39}.
std::vector<int> RubStep::apply(std::vector<int> opacities) const {
    if (opacities.empty()) return opacities;
    opacities[0] = clampOpacity(opacities[0] + delta);
    for (size_t i = 1; i < opacities.size(); ++i)
        opacities[i] = clampOpacity(othersFollow ? opacities[0] + followOffset : opacities[i] + delta);
    return opacities;
}

Rubbing::Rubbing(MiniGameFrame& frame, Music& sound) : frame_(frame), sound_(sound) {}

void Rubbing::addTowel(TowelDrying d) {
    RubRow towel;
    towel.ready = d.ready;
    towel.held = d.held;
    towel.tool = d.towel;
    towel.target = d.target;
    towel.layers = {d.wet};
    towel.step = {.delta = -1};
    // From opacity 255, 205 overlapping moves bring the layer to 50; the next one finds 50 < 51
    // and finishes, dropping it to 0.
    towel.done = RubDone::below(51);
    towel.loopSound = frame_.data().get(towelKey::rubSound);
    towel.doneOpacity = 0;
    towel.doneSounds = std::move(d.doneSounds);
    // Shared by both endings, and run before the level's own callback. It holds `this`, so the
    // object must stay at its address.
    auto putBack = [this, tool = d.towel, button = d.button] {
        if (tool) {
            tool->setPosition(frame_.data().get(towelKey::home));
            tool->setVisible(false);
        }
        if (button) button->setVisible(true);
    };
    towel.onDone = [putBack, next = std::move(d.next)] {
        putBack();
        if (next) next();
    };
    towel.onRelease = [putBack, again = std::move(d.again)] {
        putBack();
        if (again) again();
    };
    add(std::move(towel));
}

void Rubbing::add(RubRow row) {
    // Missing layers (a scene file without them) drop out; the rest still rub.
    std::erase(row.layers, nullptr);
    rows_.push_back(std::move(row));
}

void Rubbing::moved(Vec2 p) {
    for (RubRow& row : rows_) {
        if (!row.ready || !row.held || !*row.ready || !*row.held || !row.tool) continue;
        row.tool->setPosition(p);
        if (frame_.sparkleTrail) frame_.sparkleTrail->stopSystem();
        if (row.bubbles) {
            row.bubbles->setPosition(p);
            // Restarted only when idle, since a reset on every move would keep starting the
            // bubbles over.
            if (!row.bubbles->isActive()) row.bubbles->resetSystem();
        }
        if (row.target && row.tool->boundingBox().intersectsRect(row.target->boundingBox())) rub(row);
    }
}

void Rubbing::rub(RubRow& row) {
    if (row.hidesHint && frame_.hintHand) frame_.hintHand->setVisible(false);
    if (!loopSoundOn_) {
        loopSoundOn_ = true;
        sound_.playEffect(row.loopSound, true);
    }
    // Without layers the sound still plays, but the task can't finish.
    if (row.layers.empty()) return;
    // Tested before stepping, so completion comes on the move after the limit is reached.
    if (row.done.holds(row.layers.front()->opacity())) {
        complete(row);
        return;
    }
    std::vector<int> now;
    for (Node* layer : row.layers) now.push_back(layer->opacity());
    const std::vector<int> next = row.step.apply(std::move(now));
    for (size_t i = 0; i < row.layers.size(); ++i) row.layers[i]->setOpacity(static_cast<unsigned char>(next[i]));
    if (row.onStep) row.onStep();
}

void Rubbing::complete(RubRow& row) {
    // Must come before the done sounds, which it would otherwise cut off.
    sound_.stopAllEffect();
    loopSoundOn_ = false;
    for (Node* layer : row.layers) layer->setOpacity(static_cast<unsigned char>(clampOpacity(row.doneOpacity)));
    if (row.bubbles) row.bubbles->stopSystem();
    for (const std::string& file : row.doneSounds) sound_.playEffect(file, false);
    if (row.burstOnDone && frame_.burst) frame_.burst->resetSystem();
    *row.ready = false;
    *row.held = false;
    // Runs last, with both flags already cleared, so it may set them again. It must not add rows,
    // because moved() is still iterating over them.
    if (row.onDone) row.onDone();
}

void Rubbing::released() {
    for (RubRow& row : rows_) {
        // A finished row is no longer held, so onRelease runs only for unfinished ones; their
        // ready flag stays set for another try.
        if (!row.ready || !row.held || !*row.held) continue;
        sound_.stopAllEffect();
        loopSoundOn_ = false;
        *row.held = false;
        if (row.bubbles) row.bubbles->stopSystem();
        if (row.hidesHint && frame_.hintHand) frame_.hintHand->setVisible(false);
        if (row.tool) {
            frame_.verdict.refuse(row.tool->name() + " was let go before its task was done" +
                                  (row.target ? " (it is rubbed over " + row.target->name() + ")" : std::string()));
        }
        if (row.onRelease) row.onRelease();
    }
}
