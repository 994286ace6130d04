#pragma once
// The blank first screen: writes the start-up values of the stored settings and, 0.4 s after
// it has faded in, hands over to the splash.

#include "screen/Animations.h"
#include "screen/Music.h"

class Policy : public Animations {
public:
    // Starts the prefetch of the loading screen's and exit dialog's pictures.
    Policy();

    static engine::Ref<Policy> create();
    static engine::Ref<engine::Scene> createScene();

    bool init();
    void onEnterTransitionDidFinish() override;

private:
    Music sound_;
};
