#pragma once
// The title screen. (A plain screen until the title screen itself is built.)

#include "ads/loadAd.h"

class MainMenu : public loadAd {
public:
    static engine::Ref<MainMenu> create();
    static engine::Ref<engine::Scene> createScene();
    bool init();
};
