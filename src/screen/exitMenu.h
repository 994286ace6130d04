#pragma once
// The exit dialog that the Android back key (or Backspace on the desktop) opens on the level
// selection and in every level. It asks whether to quit; when the exit picture has been
// downloaded ("downloadExitImageComplete") it also shows two tiles of the maker's other apps,
// drawn as one random row of the 2 x 2 exit picture, and a rate-us button. While it is up the
// banner is hidden, the host layer has its full height, scene touch is off and the host menu
// (if any) is disabled; closing it restores them ("isOnLoading" keeps the banner hidden).

#include <array>
#include <string>

#include "screen/Animations.h"
#include "screen/loadBanner.h"
#include "engine/events/Events.h"
#include "engine/net/HttpClient.h"
#include "engine/timeline/Timeline.h"

namespace engine {
class Menu;
class Sprite;
}

// The dialog's nodes and state, shared by the exit dialog and the more-apps panel.
struct ExitDialog {
    enum class Button { None, No, RateUs, Tile0, Tile1, Yes };

    engine::Node* root = nullptr;  // "exitMenu.csb" or "exitMenuLand.csb"
    engine::Ref<engine::Timeline> timeline;
    engine::Node* text = nullptr;
    engine::Node* yes = nullptr;
    engine::Node* no = nullptr;
    engine::Node* rateUs = nullptr;  // null in the plain dialog
    engine::Sprite* tile0 = nullptr;
    engine::Sprite* tile1 = nullptr;
    int row = 0;        // 0: exit ids 1 and 2; 1: exit ids 3 and 4
    bool shown = false;
    std::array<std::string, 4> ids;

    // Builds the plain dialog (or the one with tiles and rate-us) into `parent`, paused at
    // frame 0; the previous one goes. False when the scene file is missing.
    bool build(engine::Node* parent, bool withPromotion);
    bool hasTiles() const { return tile0 && tile1; }
    // Puts the exit picture on both tiles.
    void setPicture(const std::string& path);
    // Draws a random row and shows its two tiles.
    void drawRow();
    // The button under `world` (tested in the space of "text"); None when the dialog is not up.
    Button buttonAt(engine::Vec2 world) const;
    // The exit id a tile advertises in the current row (tile 0 or 1).
    const std::string& tileId(int tile) const { return ids[static_cast<size_t>(row * 2 + tile)]; }
    void play(const char* animation);
};

class exitMenu : public Animations {
public:
    // Builds the dialog over `layer` (the layer the banner scaling applies to); `menu` is
    // disabled while the dialog is up (levels pass none). Null when building fails.
    static engine::Ref<exitMenu> createExitMenu(engine::Menu* menu, engine::Node* layer);

    // The exit list's answer: the dialog with tiles, or the plain one.
    void onHttpRequestCompleted(engine::HttpClient* client, const engine::HttpResponse& response);
    // The plain dialog.
    void loadDefault();

    // The back key: opens or closes the dialog.
    void onKeyReleased(engine::KeyCode key);
    // Never claims the touch, so it reaches the screen below too.
    bool onTouchBegan(engine::Touch& touch);

    const ExitDialog& dialog() const { return dialog_; }
    bool isNotReady() const { return notReady_; }

    exitMenu() = default;
    ~exitMenu() override;

private:
    bool init(engine::Menu* menu, engine::Node* layer);
    void installKeyboard();
    void open();
    void closingSteps();
    void setHostMenuEnabled(bool enabled);

    engine::Menu* hostMenu_ = nullptr;  // not owned
    engine::Node* hostLayer_ = nullptr;  // not owned
    bool onMain_ = false;
    bool onLoading_ = false;
    bool pictureReady_ = false;
    bool notReady_ = true;
    ExitDialog dialog_;
    loadBanner banner_;
    engine::Ref<engine::KeyboardListener> keyboard_;
};

// Whether a key is the Android back key (Backspace on the desktop).
bool isBackKey(engine::KeyCode key);
