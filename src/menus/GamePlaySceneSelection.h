#pragma once
// The level selection map: an animated landscape with ten level buttons (all open, live from
// 3.0 s after the screen is shown), a cheer and a sparkle at the chosen button and its level
// 1.2 s later, a home button to the main menu, the sound button, and a pointing hand at the
// first button on the first visit of each run.

#include "screen/Animations.h"
#include "screen/Music.h"

namespace engine {
class Button;
class Menu;
class MenuItemImage;
class ParticleSystem;
class Sprite;
class Timeline;
struct Touch;
}  // namespace engine

class GamePlaySceneSelection : public Animations {
public:
    // Starts the prefetch of the loading screen's and exit dialog's pictures.
    GamePlaySceneSelection();

    static constexpr int kLevelButtons = 10;
    // Seconds after the screen is shown before the level buttons answer.
    static constexpr float kButtonsLiveAfter = 3.0f;

    static engine::Ref<GamePlaySceneSelection> create();
    // A scene (no physics) holding a new selection layer.
    static engine::Ref<engine::Scene> createScene();

    bool init();
    // Stops all effects.
    void onEnterTransitionDidFinish() override;

    // The home button's action: back to the main menu.
    void eventHandler(engine::MenuItemImage* sender);
    // The layer's own listener only swallows stray touches: claims them while no level is chosen.
    bool onTouchBegan(engine::Touch& touch);

    // A level button's touch event: the button numbered `index` (0 to 9) opens level index + 1.
    void levelButtonTouched(engine::Button* button, int index);

    bool isBusy() const { return busy_; }
    int chosenIndex() const { return chosen_; }
    engine::Node* homeButton() const;
    engine::Sprite* hintHand() const { return hand_; }

private:
    // Looks the ten buttons up in "bg" and gives each its touch callback (3.0 s after showing).
    void setUpLevelButtons();
    // The back-key exit dialog (exitMenu, built with the button menu over this layer, z-order
    // 10) is attached here; none yet.
    engine::Ref<engine::Node> createExitDialog();

    engine::MenuItemImage* home_ = nullptr;
    engine::Menu* buttonMenu_ = nullptr;
    engine::Node* root_ = nullptr;
    engine::Node* bg_ = nullptr;
    engine::Node* indication_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::ParticleSystem* sparkle_ = nullptr;

    // The map's nine timelines: fish, buttons strip, birds, star indicator, boats, two trees,
    // and the root's two ("ZoomAni" and "levelAni").
    engine::Ref<engine::Timeline> fishes_, btns_, birds_, star_, boats_, tree1_, tree2_, zoom_, level_;

    int chosen_ = 0;
    bool busy_ = false;

    Music sound_;
};
