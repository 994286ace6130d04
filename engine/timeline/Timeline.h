#pragma once
// Depends on: actions, core, scene.
//
// A scene file's timeline: named animations (start and end frames, at the file's frames a
// second) over keyframe tracks of named nodes. It is an action: the node that runs it
// (node->runAction(timeline)) is the root whose subtree the tracks affect.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

struct TimelineData;

// Frame f of a play that starts at frame s is shown (f - s) / fps seconds after the play; a
// looping play shows frame s again one frame after its end frame. A track writes its node only
// when its value changes (and at every play or go-to), so two timelines of one file can run on
// one node when they animate different nodes at the same time.
class Timeline : public Action {
public:
    // Timelines come from SceneReader::createTimeline; null data gives an empty timeline.
    explicit Timeline(std::shared_ptr<const TimelineData> data = nullptr);
    ~Timeline() override;

    // Plays a named animation from its start frame, once or looping; a missing name is
    // reported ("animation") and changes nothing.
    void play(std::string_view animation, bool loop);
    // Plays frames start..end (an end before the start is taken as the start).
    void gotoFrameAndPlay(int start, int end, bool loop);
    // Shows one frame and pauses there; resume() plays on from it.
    void gotoFrameAndPause(int frame);
    void pause();
    void resume();
    // A play is under way and not paused.
    bool isPlaying() const;
    // The frame shown last (0 before anything was shown).
    int currentFrame() const;
    bool hasAnimation(std::string_view name) const;
    // Seconds the named animation lasts (0 when absent).
    float animationDuration(std::string_view name) const;
    // Called each time the playing animation has shown its end frame (also at each loop).
    void setLastFrameCallback(std::function<void()> callback);

    // Action
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    struct Binding;
    // Shows a frame: writes each track whose value changed, or every track when forced.
    void show(int frame, bool force = false);
    void bind();

    std::shared_ptr<const TimelineData> data_;
    std::vector<Binding> bindings_;  // one per track, resolved when the timeline starts on a node
    std::function<void()> lastFrame_;
    int start_ = 0;
    int end_ = 0;
    int frame_ = 0;
    double elapsed_ = 0.0;  // seconds since frame start_ was shown
    bool playing_ = false;  // a play has been started and has not ended
    bool paused_ = false;
    bool loop_ = false;
    bool shown_ = false;    // a frame was asked for (shown again once a target is bound)
    unsigned playGeneration_ = 0;  // bumped by every play, goto or stop; a callback may change it
};

}  // namespace engine
