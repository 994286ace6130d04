#pragma once
// The title screen: the animated title, two girls whose eyes follow the finger and who play
// their little animations on a 13 s loop, the pulsing play button (to the level selection), the
// more-fun button (the store's list of the maker's apps), the sound button and the greetings.
// Its scene has a physics world with an edge box around the visible area.

#include <string_view>

#include "screen/Animations.h"
#include "screen/Music.h"
#include "screen/loadBanner.h"
#include "engine/core/Geometry.h"

namespace engine {
class ParticleSystem;
class PhysicsWorld;
class Timeline;
struct Touch;
}  // namespace engine

class MainMenu : public Animations {
public:
    // Starts the prefetch of the loading screen's and exit dialog's pictures.
    MainMenu();

    // The store's search for the maker's apps, opened by the more-fun button.
    static constexpr std::string_view kMoreFunUrl = "market://search?q=pub:Quorvane";

    static engine::Ref<MainMenu> create();
    // A scene with a physics world holding a new main menu.
    static engine::Ref<engine::Scene> createScene();

    // Set-up: scene file, timelines, particles, listeners; stores "bannerAllowed" true.
    bool init();
    // Show step: music, particles, timelines and the girls' loop, sound button, top cover, the
    // more-apps panel, "isOnMain" true, "isAdShowing" false and "hideAd".
    void onEnter() override;
    // The greetings: welcome, then "lala" 3 s later, "lala" 5 s later and "yei" 5 s later.
    void onEnterTransitionDidFinish() override;

    // Touch handlers (the layer's swallowing one-by-one listener); points in world space.
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    // Also the cancelled handler.
    void onTouchEnded(engine::Touch& touch);

    engine::Node* playButton() const { return playBtn_; }
    engine::Node* moreFunButton() const { return moreFun_; }
    engine::Node* pupil(int girl) const { return girl == 1 ? pupil1_ : pupil2_; }
    engine::Vec2 pupilRest(int girl) const { return girl == 1 ? pupilRest1_ : pupilRest2_; }

private:
    // Registers the edge box of the set-up with the scene's world.
    void attachEdgeBox(engine::PhysicsWorld* world);
    // The maker's more-apps panel, attached each time the menu is shown (z-order 30); none yet.
    engine::Ref<engine::Node> createMoreAppsPanel();
    // The girls' 13 s loop, run by girl 2.
    void runGirlsLoop();
    void movePupils(engine::Vec2 point);
    void pressPlay();

    engine::Node* root_ = nullptr;
    engine::Node* title_ = nullptr;
    engine::Node* playBtn_ = nullptr;
    engine::Node* moreFun_ = nullptr;
    engine::Node* girl1_ = nullptr;
    engine::Node* girl2_ = nullptr;
    engine::Node* pupil1_ = nullptr;
    engine::Node* pupil2_ = nullptr;
    engine::Vec2 pupilRest1_;
    engine::Vec2 pupilRest2_;
    engine::Ref<engine::Node> rootOwner_;  // held from set-up until the show step adds it

    engine::Ref<engine::Timeline> titleA_, titleB_, playTimeline_, moreFunTimeline_;
    engine::Ref<engine::Timeline> girl1Timelines_[3], girl2Timelines_[3];

    // Created in set-up, added by the show step (owned by the tree from then on).
    engine::Ref<engine::ParticleSystem> heartBurst_, fingerTrail_, titleStars_;
    engine::Ref<engine::Node> edgeNode_;
    engine::Size edgeSize_;

    loadBanner banner_;
    Music sound_;
};
