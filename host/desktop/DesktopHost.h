#pragma once
// The desktop's stand-in for the Java host. It hears the game's bridge texts (the runner hands
// receive() and openUrl() to the start-up as the host's ends) and answers the way the phone's host does, in the same JSON wire form:
//   "loadAdMobBanner"        -> "returnFromBanner" with "bundleid" = the banner height in pixels
//                               (no answer when the height is 0)
//   "loadAdMobInterstitial"  -> "onCloseReturn" after the configured delay (never when negative)
//   "showAd" / "hideAd"      -> the banner is shown / hidden
//   "savePhoto"              -> <writable>/GalleryImageName.png is copied into the gallery folder
//                               as photo-0001.png, photo-0002.png, ...
// Answers are timed on the virtual clock and delivered on the main thread, at the start of the
// first frame at or after they are due.
//
// Addresses the game opens (Director::openURL) go nowhere: the host logs where they would lead
// and the window shows a labelled card saying so for kLinkCardSeconds ("would open the store
// page for com.quorvane.Lumisette"). A saved photo shows a small card for kPhotoCardSeconds, as
// a phone's gallery toast would. Both cards lie in the band at the top of the window, where
// the banner is shown (and where the main menu has its title), so they hide nothing that can
// be tapped.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class DrawList;
}

namespace desktop {

class DesktopHost {
public:
    struct Config {
        int bannerHeight = 100;          // pixels; 0: banner requests are never answered
        double interstitialClose = 1.0;  // seconds; negative: the interstitial never closes
        std::filesystem::path gallery;   // where saved photos go (DATA/gallery)
    };

    explicit DesktopHost(Config config);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // One text from the game. A text that is not a bridge message is logged and ignored.
    void receive(const std::string& json);
    // Hands the answers due by `frameTime` (the virtual time of the frame about to play) to
    // the director's main-thread queue. Call before each frame.
    void poll(double frameTime);
    // A text from the Java side now (the script's "host" verb): delivered on the next frame.
    void send(const std::string& json);

    static constexpr double kLinkCardSeconds = 4.0;
    // What the phone would do with an address: "would open the store page for ID", "... the
    // store search for ...", "... the privacy page URL", "... the web page URL".
    static std::string linkDescription(const std::string& url);
    // An address the game opened: logged, and shown on the link card from now on.
    void openUrl(const std::string& url);
    // The link card's text while it is up (until kLinkCardSeconds after the opening); empty
    // otherwise.
    const std::string& linkCard() const { return linkCard_; }

    static constexpr double kPhotoCardSeconds = 3.0;
    // The photo card's line while it is up ("in the gallery: photo-0003.png"); empty otherwise.
    const std::string& photoCard() const { return photoCard_; }

    bool isBannerShown() const { return bannerShown_; }
    bool isInterstitialShown() const { return interstitialShown_; }
    int bannerHeight() const { return config_.bannerHeight; }

    // The window's picture of the host: a strip of the banner's height at the top while the
    // banner is shown, a full-screen card while an interstitial is up, the link and photo cards.
    void drawOverlay(engine::DrawList& list) const;

private:
    struct Answer {
        double due;  // virtual seconds
        std::string json;
        bool closesInterstitial = false;
    };
    void savePhoto();

    Config config_;
    std::vector<Answer> answers_;
    bool bannerShown_ = false;
    bool interstitialShown_ = false;
    std::string linkCard_;
    double linkCardUntil_ = 0.0;  // virtual seconds
    std::string photoCard_;
    double photoCardUntil_ = 0.0;  // virtual seconds
};

}  // namespace desktop
