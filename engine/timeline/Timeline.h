#pragma once
// A scene file's timeline: named animations (start and end frames, at the file's frames a
// second) over keyframe tracks of named nodes. It is an action: the node that runs it
// (node->runAction(timeline)) is the root whose subtree the tracks affect.

#include <functional>
#include <string>
#include <string_view>

#include "engine/actions/Action.h"

namespace engine {

class Timeline : public Action {
public:
    // Plays a named animation from its start frame, once or looping; a missing name is
    // reported ("animation") and changes nothing.
    void play(std::string_view animation, bool loop);
    // Plays frames start..end.
    void gotoFrameAndPlay(int start, int end, bool loop);
    // Shows one frame and pauses there.
    void gotoFrameAndPause(int frame);
    void pause();
    void resume();
    bool isPlaying() const;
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
};

}  // namespace engine
