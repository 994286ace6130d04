#pragma once
// The maker's animated logo with its jingle. Resets the cached promotion data, starts the
// promotion feed, and about six seconds after it starts entering opens the main menu.

#include "screen/Animations.h"
#include "screen/Music.h"

namespace engine {
class ParticleSystem;
class Timeline;
}  // namespace engine

class Splash : public Animations {
public:
    // Starts the prefetch of the loading screen's and exit dialog's pictures.
    Splash();

    static engine::Ref<Splash> create();
    static engine::Ref<engine::Scene> createScene();

    bool init();
    void onEnterTransitionDidFinish() override;
    // Starts the move to the main menu, once.
    void loadNextScene();

private:
    engine::Node* logoRoot_ = nullptr;
    engine::Ref<engine::Timeline> logoTimeline_;
    engine::ParticleSystem* podiumSparkle_ = nullptr;
    bool leaving_ = false;

    Music sound_;
};
