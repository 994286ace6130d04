#pragma once
// The maker's cross-promotion feed: two small lists from the promotion server, cached in the
// stored settings ("rulesMetaResponce", "rulesExitMetaResponce"), and the three pictures they
// name, downloaded into the writable folder ("exitImage.png", "adImage.png", "newImage.png")
// and marked ready ("download...Complete") for the more-apps panel and the exit dialog. The
// promotion list also carries the interstitial's "useCase", "load" and "show".
//
// The feed belongs to the running engine (a part of the game's, made on first use); the
// server's base address is handed in by the start-up (setServer); without one the feed stays
// offline and the panels keep their built-in pictures. Lists that break their
// format are refused as a whole with a log line: a refused list changes no key.
// Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"

class Promotion {
public:
    // --- settings
    // The maker's promotion server, used when the platform names no other.
    static constexpr std::string_view kDefaultServer = "https://promo.quorvane.com";
    static constexpr std::string_view kPromotionListPath = "/quorvane_extra/universal/start_universal_landscape.txt";
    static constexpr std::string_view kExitListPath = "/quorvane_extra/universal/back_exit.xml";
    // The store id of this game (the rate-us page).
    static constexpr std::string_view kGameStoreId = "com.quorvane.Lumisette";
    // The maker's privacy page, opened from the privacy notice.
    static constexpr std::string_view kPrivacyPage = "https://www.quorvane.com/privacy";
    // The request tag of both lists.
    static constexpr std::string_view kRequestTag = "Get Response";

    // The running game's base address ("http://host:port", no trailing slash needed); empty:
    // offline.
    static void setServer(std::string base);
    static const std::string& server();
    // The two list addresses on the server; empty when offline.
    static std::string promotionListUrl();
    static std::string exitListUrl();

    // --- the running game's feed: promotion() makes it on first use (the splash)
    // Removes the temporary files that a run killed during its downloads left in the writable
    // folder.
    Promotion();

    // --- the feed
    // Requests the exit list while its picture is not ready, and the promotion list unless
    // both "downloadAdImageComplete" and "laodingImages" are true (connect timeout 4 s).
    void callForLinks();
    // The exit list's answer.
    void onHttpRequestCompleted(engine::HttpClient* client, const engine::HttpResponse& response);
    // The promotion list's answer.
    void onHttpRequestCompleted2(engine::HttpClient* client, const engine::HttpResponse& response);
    // One picture download each, at most once per run.
    void downLoadImageExit();
    void downLoadImagePro();
    void downLoadImageThumb();
    // One batch: each URL into the writable folder under the file name of the same index.
    void downloadImageFromUrl(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                              const std::string& downloadId);
    // The downloader's callbacks.
    void successCallback(const std::string& url, const std::string& path, const std::string& id);
    void errorCallback(const engine::DownloadError& error);
    void progressCallback(double expected, double received, const std::string& url, const std::string& id);

    // --- the two list formats
    struct PromotionList {
        bool firstSwitch = false;
        bool secondSwitch = false;
        int useCase = 0, load = 0, show = 0;
        std::vector<std::string> thumbnailIds;  // up to four, in tile order
        std::string thumbnailUrl;               // empty: no thumbnails
        std::string promotionId;
        std::string promotionUrl;               // empty: no promotion picture
    };
    // Nine "|"-separated fields "name=value" (at most three "=", the value after the last one).
    // Nothing when the text breaks the format; the reason goes to `why`.
    static std::optional<PromotionList> parsePromotionList(std::string_view text, std::string* why = nullptr);

    struct ExitList {
        std::array<std::string, 4> ids;
        std::string pictureUrl;
    };
    // "<ids>id1,id2,id3,id4</ids><img>URL</img>".
    static std::optional<ExitList> parseExitList(std::string_view text, std::string* why = nullptr);

    // A well-formed Android package name: letters, digits, underscores and dots, 1 to 255
    // characters.
    static bool isStoreId(std::string_view id);
    // Opens "market://details?id=" + id when the id is well formed; logs and opens nothing
    // otherwise. Returns whether a page was opened.
    static bool openStorePage(std::string_view id);

    // --- what the feed has read this run
    int reportCount() const { return reports_; }
    bool exitListRead() const { return exitListRead_; }
    bool promotionListRead() const { return promotionListRead_; }
    const ExitList& exitList() const { return exit_; }
    const PromotionList& promotionList() const { return promotion_; }

    ~Promotion();

private:
    void startPicture(bool& started, const std::string& url, const char* file, const char* id);

    engine::Downloader downloader_;
    // Held only by the feed: its list requests outlive it in the HTTP client, and answer only
    // while this lives.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    int reports_ = 0;
    bool exitStarted_ = false, promotionStarted_ = false, thumbnailStarted_ = false;
    bool exitListRead_ = false, promotionListRead_ = false;
    ExitList exit_;
    PromotionList promotion_;
};

// The running game's feed, made on first use; only while an engine runs.
Promotion& promotion();
// Drops the running game's feed (its pending downloads' callbacks with it); the next
// promotion() makes a new one (tests).
void dropPromotion();
