#pragma once
// The third base of every screen: the effects toolkit and, as second base, the sound manager the
// screen plays through; its own members hold the interstitial's loading screen.

#include "app/Animations.h"
#include "app/Music.h"

class loadAd : public Animations, public Music {
public:
    loadAd() = default;

    // Prepares the interstitial for this screen and shows the loading screen while it comes.
    void loadInterAd();
    // The loading screen; `useCase` chooses its timing.
    void showImage();
    // The host's answer: the interstitial was closed.
    void onCloseReturn();
    void returnFromAD();
};
