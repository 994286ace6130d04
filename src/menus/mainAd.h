#pragma once
// The more-apps panel over the main menu: at entry either the full-screen promotion picture
// ("adImagePath", when downloaded) or the privacy notice; the privacy button; a thumbnail of
// the maker's new apps cycling through the four tiles of "newImagePath" every 0.7 s (the tile
// shown and the store id a tap opens always go together); and the main menu's own exit
// dialog for the back key. What it shows follows the two switches of the promotion list.

#include <string>
#include <vector>

#include "screen/exitMenu.h"

class mainAd : public Animations {
public:
    // Builds the panel over `layer`; `menu` is disabled while a popup is up (may be null).
    static engine::Ref<mainAd> createmainAd(engine::Menu* menu, engine::Node* layer);

    // The promotion list's answer: switches, thumbnails and the entry popup.
    void onHttpRequestCompleted(engine::HttpClient* client, const engine::HttpResponse& response);
    // The exit list's answer: the exit dialog with tiles, or the plain one.
    void onHttpRequestCompleted2(engine::HttpClient* client, const engine::HttpResponse& response);
    // The privacy notice (no promotion list).
    void loadDefault();
    // The plain exit dialog.
    void loadDefault2();
    // Forever: every 0.7 s the next thumbnail tile (3 wraps to 0).
    void animateNewApps();

    // Claims the touch only when it acted on the panel.
    bool onTouchBegan(engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);

    // --- state, for tests and the trace
    int thumbnailIndex() const { return thumbIndex_; }
    // The store id the thumbnail shown now advertises ("" when there is none).
    std::string thumbnailId() const;
    bool isPrivacyShown() const { return privacyShown_; }
    const ExitDialog& exitDialog() const { return exit_; }

    mainAd() = default;
    ~mainAd() override;

private:
    bool init(engine::Menu* menu, engine::Node* layer);
    void showTile(int index);
    void closeNotice();
    void closePromotionPicture(bool openStore);
    void openExit();
    void closeExit();
    void afterwards(float seconds, std::function<void()> step);
    void setHostMenuEnabled(bool enabled);
    void buildExitFromCache();

    engine::Menu* hostMenu_ = nullptr;   // not owned
    engine::Node* hostLayer_ = nullptr;  // not owned
    float tileSize_ = 150.f;
    bool onMain_ = false;
    bool adReady_ = false, exitReady_ = false, thumbReady_ = false;
    bool firstSwitch_ = false, secondSwitch_ = true;
    bool privacyShown_ = false;
    bool privacyClosedByBack_ = false;
    bool exitPending_ = true;
    int thumbIndex_ = 0;
    std::vector<std::string> thumbnailIds_;
    std::string promotionId_;

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Sprite* ad_ = nullptr;
    engine::Node* adCross_ = nullptr;
    engine::Sprite* newImg_ = nullptr;
    engine::Node* newAppImages_ = nullptr;
    engine::Node* privacyBtn_ = nullptr;
    engine::Node* modalCross_ = nullptr;
    engine::Node* link_ = nullptr;
    engine::Node* btnOk_ = nullptr;
    ExitDialog exit_;
    engine::Ref<engine::KeyboardListener> keyboard_;
};
