#pragma once
// The blank first screen: writes the start-up values of the stored settings and, 0.4 s after
// it has faded in, hands over to the splash.

#include "screen/loadAd.h"

class Policy : public loadAd {
public:
    static engine::Ref<Policy> create();
    static engine::Ref<engine::Scene> createScene();

    bool init();
    void onEnterTransitionDidFinish() override;
};
