/*
 * Fetches two short text lists over HTTP, checks them, and downloads the pictures they name,
 * publishing results through stored settings keys. setServer has to run before callForLinks, which
 * does nothing without a base address. Each list's answer goes through its parser, then into the
 * raw-text key and a member, and only then do the picture downloads start from that member.
 * startPicture marks a picture as not ready, and the downloader's success callback marks it ready
 * under the same id. Store pages are a separate path that ends in ParentalGate.
 */
#include "ads/Promotion.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "ads/ParentalGate.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "settings/SettingsKeys.h"

using engine::HttpClient;
using engine::HttpResponse;

namespace {

constexpr int kConnectTimeout = 4;          // seconds
constexpr std::size_t kLongestList = 8192;  // bytes; the lists are a few hundred

// The promotion server of the running game, a part of its engine.
struct PromotionServer {
    // A constructor of its own: libc++ before 16 cannot make an aggregate from parentheses.
    explicit PromotionServer(std::string b) : base(std::move(b)) {}
    // Kept without a trailing slash, because the list paths begin with one. Empty means offline.
    std::string base;
};

// The pieces are views into the caller's text, which must outlive them. Empty pieces are kept:
// "a||b" gives "a", "" and "b", and an empty text gives one empty piece, so there is always one
// more piece than separators.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t i = text.find(at);
        pieces.push_back(text.substr(0, i));
        if (i == std::string_view::npos) return pieces;
        text.remove_prefix(i + 1);
    }
}

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Returns false so that a check can report its reason and fail in one statement. The reason is
// dropped when the caller passed no place for it.
bool refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

// Printable text only: a list is a line of plain characters.
bool plainText(std::string_view text, std::string* why) {
    if (text.size() > kLongestList) return refuse(why, "longer than " + std::to_string(kLongestList) + " bytes");
    // The bytes are read as unsigned, so those from 0x80 up, as in UTF-8 text, pass. As signed
    // chars they would be negative and count as control characters.
    for (unsigned char c : text)
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t') return refuse(why, "a control character");
    return true;
}

bool pictureUrl(std::string_view url) {
    return url.empty() || url.starts_with("http://") || url.starts_with("https://");
}

bool decimal(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // The whole text must be used up: "12" and "-3" pass, while "12a", "+5" and a number too large
    // for int fail. out may already hold 12 after "12a", so it is only meaningful when true is
    // returned.
    const auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

// ---------------------------------------------------------------- settings

void Promotion::setServer(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    engine::Context* running = engine::Context::current();
    if (!running) return;
    // A server already set is changed in place, so later requests use the new base while an
    // existing feed keeps its state.
    if (auto* server = engine::Context::find<PromotionServer>()) server->base = std::move(base);
    else running->emplace<PromotionServer>(std::move(base));
}

const std::string& Promotion::server() {
    // Lets the function return a reference even when no server was set; callers see an empty base
    // and treat it as offline.
    static const std::string offline;
    const auto* server = engine::Context::find<PromotionServer>();
    return server ? server->base : offline;
}

std::string Promotion::promotionListUrl() { return server().empty() ? "" : server() + std::string(kPromotionListPath); }

std::string Promotion::exitListUrl() { return server().empty() ? "" : server() + std::string(kExitListPath); }

// ---------------------------------------------------------------- the singleton

Promotion& promotion() {
    if (Promotion* feed = engine::Context::find<Promotion>()) return *feed;
    engine::Context* running = engine::Context::current();
    if (!running) return engine::Context::get<Promotion>();  // reports the fault
    return running->emplace<Promotion>();
}

void dropPromotion() {
    if (engine::Context* running = engine::Context::current()) running->release<Promotion>();
}

Promotion::Promotion() {
    // A run killed during its downloads left their temporary files behind.
    engine::Downloader::removeLeftovers(engine::director().files().writablePath());
    downloader_.setSuccessCallback([this](const std::string& url, const std::string& path, const std::string& id) {
        successCallback(url, path, id);
    });
    downloader_.setErrorCallback([this](const engine::DownloadError& e) { errorCallback(e); });
    downloader_.setProgressCallback([this](double expected, double received, const std::string& url, const std::string& id) {
        progressCallback(expected, received, url, id);
    });
}

Promotion::~Promotion() = default;

// ---------------------------------------------------------------- the feed

void Promotion::callForLinks() {
    if (server().empty()) {
        engine::log("promotion: no server; the feed stays offline");
        return;
    }
    if (!keys::downloadExitImageComplete.get(false)) {
        HttpClient* client = &engine::http();
        // The client can answer after the feed is gone, so the raw this may be used only once the
        // weak flag proves the feed still exists. The promotion list request below follows the
        // same rule.
        client->get(exitListUrl(), std::string(kRequestTag),
                    [this, alive = std::weak_ptr<const bool>(alive_)](HttpClient* c, const HttpResponse& r) {
                        if (!alive.expired()) onHttpRequestCompleted(c, r);
                    });
        client->setTimeoutForConnect(kConnectTimeout);
    }
    if (!(keys::downloadAdImageComplete.get(false) && keys::laodingImages.get(false))) {
        HttpClient* client = &engine::http();
        client->get(promotionListUrl(), std::string(kRequestTag),
                    [this, alive = std::weak_ptr<const bool>(alive_)](HttpClient* c, const HttpResponse& r) {
                        if (!alive.expired()) onHttpRequestCompleted2(c, r);
                    });
        client->setTimeoutForConnect(kConnectTimeout);
    }
}

void Promotion::onHttpRequestCompleted(HttpClient*, const HttpResponse& response) {
    if (!response.succeeded || response.responseCode != 200) {
        keys::laodingImages.set(false);
        return;
    }
    std::string why;
    auto list = parseExitList(response.data, &why);
    if (!list) {
        engine::warn("promotion: exit list refused: " + why);
        return;
    }
    // Stored only after parsing succeeded, so a refused answer leaves the earlier cached text in
    // place. The raw text is kept, not the parsed fields.
    keys::rulesExitMetaResponce.set(response.data);
    exit_ = std::move(*list);
    exitListRead_ = true;
    // Reads the address from exit_, so it must come after the assignment above.
    downLoadImageExit();
}

void Promotion::onHttpRequestCompleted2(HttpClient*, const HttpResponse& response) {
    if (!response.succeeded || response.responseCode != 200) {
        keys::laodingImages.set(false);
        return;
    }
    std::string why;
    auto list = parsePromotionList(response.data, &why);
    if (!list) {
        engine::warn("promotion: promotion list refused: " + why);
        return;
    }
    keys::rulesMetaResponce.set(response.data);
    promotion_ = std::move(*list);
    // These three numbers are published on their own, so readers of the keys need not parse the
    // cached list again.
    keys::useCase.set(promotion_.useCase);
    keys::load.set(promotion_.load);
    keys::show.set(promotion_.show);
    if (!promotion_.thumbnailUrl.empty()) downLoadImageThumb();
    promotionListRead_ = true;
    if (!promotion_.promotionUrl.empty()) downLoadImagePro();
}

void Promotion::downLoadImageExit() {
    startPicture(exitStarted_, exit_.pictureUrl, "exitImage.png", "exitLoader");
}

void Promotion::downLoadImagePro() {
    startPicture(promotionStarted_, promotion_.promotionUrl, "adImage.png", "promotionLoader");
}

void Promotion::downLoadImageThumb() {
    startPicture(thumbnailStarted_, promotion_.thumbnailUrl, "newImage.png", "thumbLoader");
}

void Promotion::startPicture(bool& started, const std::string& url, const char* file, const char* id) {
    // An empty address returns before the flag is set, so a later list that does name a picture
    // can still start it. Once set, the flag stays set even if the download fails.
    if (started || url.empty()) return;
    started = true;
    const std::string_view loader = id;
    // The id chooses the pair of keys, and an id other than the first two falls through to the
    // thumbnail's. A new kind of picture needs its own case here and in successCallback.
    const auto& ready = loader == "exitLoader" ? keys::downloadExitImageComplete
                      : loader == "promotionLoader" ? keys::downloadAdImageComplete
                                                    : keys::downloadThumbImageComplete;
    const auto& path = loader == "exitLoader" ? keys::exitImagePath
                     : loader == "promotionLoader" ? keys::adImagePath
                                                   : keys::newImagePath;
    // Cleared before the download begins, since the file of that name is about to be replaced. The
    // path below is also stored before the file has arrived, so a reader must check the ready key
    // before using the path.
    ready.set(false);
    path.set((engine::director().files().writablePath() / file).string());
    downloadImageFromUrl({url}, {file}, id);
}

void Promotion::downloadImageFromUrl(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                                     const std::string& downloadId) {
    keys::laodingImages.set(true);
    const auto& folder = engine::director().files().writablePath();
    std::vector<engine::DownloadUnit> units;
    // Pairs the lists by index and stops at the shorter one: two addresses with one file name make
    // one download.
    for (size_t i = 0; i < urls.size() && i < fileNames.size(); ++i)
        units.push_back({urls[i], (folder / fileNames[i]).string(), urls[i]});
    downloader_.batchDownloadAsync(units, downloadId);
    downloader_.setConnectionTimeout(kConnectTimeout);
}

void Promotion::successCallback(const std::string&, const std::string&, const std::string& id) {
    ++reports_;
    // The ids must match those passed by the downLoadImage methods. An unknown id still counts as
    // a report but marks nothing ready.
    if (id == "exitLoader") keys::downloadExitImageComplete.set(true);
    else if (id == "promotionLoader") keys::downloadAdImageComplete.set(true);
    else if (id == "thumbLoader") keys::downloadThumbImageComplete.set(true);
}

void Promotion::errorCallback(const engine::DownloadError&) {
    ++reports_;
    if (reports_ == 1) {
        keys::rulesExitMetaResponce.set(keys::kNothingCached);
        keys::downloadExitImageComplete.set(false);
    } else if (reports_ == 2) {
        keys::rulesMetaResponce.set(keys::kNothingCached);
        keys::downloadAdImageComplete.set(false);
    }
}

void Promotion::progressCallback(double, double, const std::string&, const std::string&) {}

// ---------------------------------------------------------------- the list formats

std::optional<Promotion::PromotionList> Promotion::parsePromotionList(std::string_view text, std::string* why) {
    if (!plainText(text, why)) return std::nullopt;
    // Trimmed first so that a final line break does not end up in the last field. The fields stay
    // views into text until they are copied into the list.
    const auto fields = split(trim(text), '|');
    if (fields.size() != 9) {
        refuse(why, std::to_string(fields.size()) + " fields instead of 9");
        return std::nullopt;
    }
    std::array<std::string_view, 9> values;
    for (size_t i = 0; i < 9; ++i) {
        // Only what follows the last "=" is the value, so "a=b=5" yields "5" and a value cannot
        // itself contain "=". At least one is required, which also keeps the rfind below from
        // missing.
        const auto equals = std::count(fields[i].begin(), fields[i].end(), '=');
        if (equals < 1 || equals > 3) {
            refuse(why, "field " + std::to_string(i + 1) + " has " + std::to_string(equals) + " \"=\"");
            return std::nullopt;
        }
        values[i] = trim(fields[i].substr(fields[i].rfind('=') + 1));
    }
    PromotionList list;
    // Anything but the exact text "on" reads as off, including "On" and an empty value; it does
    // not refuse the list.
    list.firstSwitch = values[0] == "on";
    list.secondSwitch = values[1] == "on";
    // Fields 3 to 5 in this order, held at indexes 2 to 4 of values. The messages count fields
    // from 1.
    int* numbers[] = {&list.useCase, &list.load, &list.show};
    for (size_t i = 0; i < 3; ++i)
        if (!decimal(values[2 + i], *numbers[i])) {
            refuse(why, "field " + std::to_string(3 + i) + " is not a whole number");
            return std::nullopt;
        }
    // Without this check an empty field would split into one empty piece and produce a blank id.
    // Blank ids between commas are kept, so "a,,b" gives three entries and b stays third.
    if (!values[5].empty()) {
        const auto ids = split(values[5], ',');
        if (ids.size() > 4) {
            refuse(why, std::to_string(ids.size()) + " thumbnail ids instead of at most 4");
            return std::nullopt;
        }
        for (auto id : ids) list.thumbnailIds.emplace_back(trim(id));
    }
    list.thumbnailUrl = values[6];
    list.promotionId = values[7];
    list.promotionUrl = values[8];
    if (!pictureUrl(list.thumbnailUrl) || !pictureUrl(list.promotionUrl)) {
        refuse(why, "a picture address that is not http or https");
        return std::nullopt;
    }
    return list;
}

std::optional<Promotion::ExitList> Promotion::parseExitList(std::string_view text, std::string* why) {
    if (!plainText(text, why)) return std::nullopt;
    // The three commas between the ids are the only ones allowed, so a comma in the picture
    // address refuses the list. For "<ids>a,b,c,d</ids><img>U</img>" the first piece is "<ids>a"
    // and the last is "d</ids><img>U</img>".
    const auto pieces = split(trim(text), ',');
    if (pieces.size() != 4) {
        refuse(why, std::to_string(pieces.size()) + " comma-separated pieces instead of 4");
        return std::nullopt;
    }
    // Whatever precedes the last "<ids>" in the first piece is ignored, so a header ahead of it
    // does no harm as long as it has no comma.
    const size_t open = pieces[0].rfind("<ids>");
    const size_t close = pieces[3].find("</ids>");
    if (open == std::string_view::npos || close == std::string_view::npos) {
        refuse(why, "no <ids> ... </ids>");
        return std::nullopt;
    }
    // Starts at "</ids>", so an "<img>" placed before it is not found.
    const std::string_view tail = pieces[3].substr(close);
    const size_t img = tail.rfind("<img>");
    const size_t imgEnd = img == std::string_view::npos ? img : tail.find("</img>", img);
    if (img == std::string_view::npos || imgEnd == std::string_view::npos) {
        refuse(why, "no <img> ... </img> after </ids>");
        return std::nullopt;
    }
    ExitList list;
    // The 5 is the length of "<ids>", and of "<img>" below. In the example above this gives a, b,
    // c and d, and then U as the address.
    list.ids = {std::string(trim(pieces[0].substr(open + 5))), std::string(trim(pieces[1])),
                std::string(trim(pieces[2])), std::string(trim(pieces[3].substr(0, close)))};
    list.pictureUrl = trim(tail.substr(img + 5, imgEnd - img - 5));
    if (!pictureUrl(list.pictureUrl)) {
        refuse(why, "a picture address that is not http or https");
        return std::nullopt;
    }
    return list;
}

// ---------------------------------------------------------------- store pages

bool Promotion::isStoreId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    for (char c : id) {
        // Compared against ASCII ranges, so the result does not depend on the locale. Characters
        // such as "&" and "?" fail, which keeps an id from adding parameters to the store address.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'), digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '.') return false;
    }
    return true;
}

bool Promotion::openStorePage(std::string_view id) {
    if (!isStoreId(id)) {
        // The id is cut to 80 characters because it may be of any length here.
        engine::warn("promotion: no store page for the id \"" + std::string(id.substr(0, 80)) + "\"");
        return false;
    }
    // The result says that the id was accepted and handed on. With the gate switched on, the page
    // opens only after the right answer, which comes later than this return.
    ParentalGate::openLink("market://details?id=" + std::string(id));
    return true;
}
