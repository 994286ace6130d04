#include "host/desktop/DesktopHost.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"

namespace desktop {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCapturedPhoto = "GalleryImageName.png";

std::string wireText(const char* method, const nlohmann::json* params = nullptr) {
    // The ordered form writes keys as they were added, so the method name comes first:
    // {"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"50"}}.
    // Without params the second key is left out.
    nlohmann::ordered_json m;
    m["calling_method_name"] = method;
    if (params) m["calling_method_params"] = *params;
    return m.dump();
}

// The number in "photo-0042.png", or -1.
int photoNumber(const std::string& name) {
    if (!name.starts_with("photo-") || !name.ends_with(".png")) return -1;
    // The fixed parts are 6 and 4 characters long and cannot overlap, so the length is at least 10
    // and the subtraction cannot wrap. "photo-0042.png" has 14 characters and leaves "0042".
    const std::string digits = name.substr(6, name.size() - 10);
    int n = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole middle part must be a number: "photo-12a.png" stops at the letter and gives -1, as
    // do an empty middle and a number too large for int.
    return (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) ? n : -1;
}

}  // namespace

DesktopHost::DesktopHost(Config config) : config_(std::move(config)) {}

DesktopHost::~DesktopHost() = default;

std::string DesktopHost::linkDescription(const std::string& url) {
    constexpr std::string_view kStorePage = "market://details?id=";
    constexpr std::string_view kStoreSearch = "market://search?q=";
    if (url.starts_with(kStorePage)) return "would open the store page for " + url.substr(kStorePage.size());
    if (url.starts_with(kStoreSearch)) return "would open the store search for " + url.substr(kStoreSearch.size());
    // The word "privacy" anywhere in a web link selects the privacy wording. The store forms are
    // tested first and show just the part after the prefix.
    if (url.starts_with("http://") || url.starts_with("https://"))
        return (url.find("privacy") != std::string::npos ? "would open the privacy page " : "would open the web page ") + url;
    return "would open " + url;
}

void DesktopHost::openUrl(const std::string& url) {
    linkCard_ = linkDescription(url);
    linkCardUntil_ = engine::director().time() + kLinkCardSeconds;
    engine::log("desktop host: " + linkCard_);
}

void DesktopHost::receive(const std::string& json) {
    const auto message = nlohmann::json::parse(json, nullptr, false);
    if (message.is_discarded() || !message.is_object() || !message.contains("calling_method_name") ||
        !message["calling_method_name"].is_string()) {
        engine::warn("desktop host: the game sent a text that is not a bridge message; ignored: " + json);
        return;
    }
    const std::string method = message["calling_method_name"].get<std::string>();
    const double now = engine::director().time();
    if (method == "loadAdMobBanner") {
        if (config_.bannerHeight > 0) {
            const nlohmann::json params = {{"bundleid", std::to_string(config_.bannerHeight)}};
            answers_.push_back({now, wireText("returnFromBanner", &params)});
        }
    } else if (method == "loadAdMobInterstitial") {
        interstitialShown_ = true;
        if (config_.interstitialClose >= 0.0)
            answers_.push_back({now + config_.interstitialClose, wireText("onCloseReturn"), true});
    } else if (method == "showAd") {
        bannerShown_ = true;
    } else if (method == "hideAd") {
        bannerShown_ = false;
    } else if (method == "savePhoto") {
        savePhoto();
    }
    // Other messages ("requestAdMobInterstitial", ...) need no answer from the desktop.
}

void DesktopHost::poll(double frameTime) {
    auto& director = engine::director();
    if (!linkCard_.empty() && frameTime >= linkCardUntil_ - 1e-6) linkCard_.clear();
    if (!photoCard_.empty() && frameTime >= photoCardUntil_ - 1e-6) photoCard_.clear();
    // Answers leave in the order they fell due; equal times keep the order they were made in.
    for (;;) {
        auto due = answers_.end();
        for (auto it = answers_.begin(); it != answers_.end(); ++it)
            if (it->due <= frameTime + 1e-6 && (due == answers_.end() || it->due < due->due)) due = it;
        if (due == answers_.end()) break;
        if (due->closesInterstitial) interstitialShown_ = false;
        director.runOnMainThread([json = std::move(due->json)] {
            engine::director().host().deliverFromHost(json);
        });
        answers_.erase(due);
    }
}

void DesktopHost::send(const std::string& json) {
    engine::director().runOnMainThread(
        [json] { engine::director().host().deliverFromHost(json); });
}

void DesktopHost::savePhoto() {
    const fs::path source = engine::director().files().writablePath() / kCapturedPhoto;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        engine::warn("desktop host: savePhoto, but there is no captured picture at " + source.string());
        return;
    }
    fs::create_directories(config_.gallery, ec);
    if (ec) {
        engine::warn("desktop host: could not save the photo: cannot make the gallery " + config_.gallery.string() +
                     ": " + ec.message());
        return;
    }
    // Scanned each time, so a photo already in the gallery is never replaced.
    int last = 0;
    for (const auto& entry : fs::directory_iterator(config_.gallery, ec))
        last = std::max(last, photoNumber(entry.path().filename().string()));
    char name[32];
    std::snprintf(name, sizeof name, "photo-%04d.png", last + 1);
    const fs::path target = config_.gallery / name;
    // Copied under a temporary name first, so the gallery never holds half a picture.
    const fs::path partial = config_.gallery / (std::string(name) + ".part");
    const char* step = "copying";
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        step = "renaming";
        fs::rename(partial, target, ec);
    }
    if (ec) {
        // The reason is taken before the clean-up, which has an error code of its own.
        const std::string why = ec.message();
        std::error_code ignored;
        fs::remove(partial, ignored);
        engine::warn("desktop host: could not save the photo to " + target.string() + " (" + step + "): " + why);
        return;
    }
    engine::log("desktop host: photo saved as " + target.string());
    photoCard_ = std::string("in the gallery: ") + name;
    photoCardUntil_ = engine::director().time() + kPhotoCardSeconds;
}

namespace {

// A label picture of the stand-ins, centred on a point of the design area.
void addLabel(engine::DrawList& list, const char* picture, engine::Vec2 centre) {
    auto& director = engine::director();
    const engine::Ref<engine::Texture> label = director.textureCache().get(picture);
    if (!label) return;
    engine::DrawQuad q;
    q.texture = label.get();
    q.size = {static_cast<float>(label->width()), static_cast<float>(label->height())};
    q.source = {0.f, 0.f, q.size.width, q.size.height};
    q.world = engine::Affine::translation(centre.x - q.size.width / 2, centre.y - q.size.height / 2);
    list.add(q);
}

// The glyph picture of the stand-ins: printable ASCII in cells of kGlyphW x kGlyphH, kGlyphColumns
// to a row (made by assets/screens/desktophost.py with the same numbers).
constexpr float kGlyphW = 12.f, kGlyphH = 24.f;
constexpr int kGlyphColumns = 16;
constexpr size_t kCardLine = 60;  // characters a line of the link card holds
constexpr float kCardTab = 32.f;  // the title tab over a card's top rim, design points
constexpr float kCardGap = 4.f;   // between the window's top edge and a card, and between cards

// One line of text from its top-left corner (design points, y up); other characters show as '?'.
void addText(engine::DrawList& list, std::string_view text, engine::Vec2 topLeft) {
    const engine::Ref<engine::Texture> glyphs = engine::director().textureCache().get("desktopHost/glyphs.png");
    if (!glyphs) return;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int index = (c >= 32 && c < 127 ? c : '?') - 32;
        engine::DrawQuad q;
        q.texture = glyphs.get();
        q.size = {kGlyphW, kGlyphH};
        q.source = {static_cast<float>(index % kGlyphColumns) * kGlyphW,
                    static_cast<float>(index / kGlyphColumns) * kGlyphH, kGlyphW, kGlyphH};
        q.world = engine::Affine::translation(topLeft.x + static_cast<float>(i) * kGlyphW, topLeft.y - kGlyphH);
        list.add(q);
    }
}

// The card's text in at most two lines, broken at a space or '/' where one is near the end of
// the first; what does not fit ends in "...".
std::vector<std::string> cardLines(const std::string& text) {
    if (text.size() <= kCardLine) return {text};
    size_t cut = kCardLine;
    // Looks back from the 64th character to the 33rd and keeps the space or '/' on the first line.
    // If the last one is the 60th character, a text of 70 splits into 60 and 10. Without one, the
    // cut stays at 64.
    for (size_t i = kCardLine; i > kCardLine / 2; --i)
        if (text[i - 1] == ' ' || text[i - 1] == '/') {
            cut = i;
            break;
        }
    std::string second = text.substr(cut);
    // 61 characters and the three dots again make a full line of 64.
    if (second.size() > kCardLine) second = second.substr(0, kCardLine - 3) + "...";
    return {text.substr(0, cut), second};
}

}  // namespace

void DesktopHost::drawOverlay(engine::DrawList& list) const {
    auto& director = engine::director();
    const engine::Size design = director.designSize();
    if (bannerShown_ && config_.bannerHeight > 0) {
        const float h = static_cast<float>(config_.bannerHeight) / director.viewScaleY();
        engine::DrawQuad strip;
        strip.size = {design.width, h};
        strip.source = {0.f, 0.f, design.width, h};
        strip.world = engine::Affine::translation(0.f, design.height - h);
        strip.color = {40, 60, 120};
        strip.opacity = 0.9f;
        list.add(strip);
        addLabel(list, "desktopHost/banner.png", {design.width / 2, design.height - h / 2});
    }
    if (interstitialShown_) {
        engine::DrawQuad card;
        card.size = design;
        card.source = {0.f, 0.f, design.width, design.height};
        card.color = {20, 20, 30};
        card.opacity = 0.95f;
        list.add(card);
        addLabel(list, "desktopHost/interstitial.png", {design.width / 2, design.height / 2});
    }
    // The cards from the top down: the link card, then the photo card.
    float top = design.height - kCardGap;
    auto card = [&](const char* picture, const std::vector<std::string>& lines) {
        const engine::Ref<engine::Texture> face = director.textureCache().get(picture);
        const float h = face ? static_cast<float>(face->height()) : kCardTab + 2 * kGlyphH;
        addLabel(list, picture, {design.width / 2, top - h / 2});
        // The lines in the middle of the card below its tab.
        const float block = static_cast<float>(lines.size()) * (kGlyphH + 2.f) - 2.f;
        float lineTop = top - kCardTab - (h - kCardTab - 12.f - block) / 2;
        for (const std::string& line : lines) {
            addText(list, line, {design.width / 2 - static_cast<float>(line.size()) * kGlyphW / 2, lineTop});
            lineTop -= kGlyphH + 2.f;
        }
        top -= h + kCardGap;
    };
    if (!linkCard_.empty()) card("desktopHost/link.png", cardLines(linkCard_));
    if (!photoCard_.empty()) card("desktopHost/photo.png", {photoCard_});
}

}  // namespace desktop
