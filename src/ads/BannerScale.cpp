#include "ads/BannerScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/director/Director.h"

namespace {

// The screen's height in pixels: the integer part of the view's vertical scale times the
// design height. The small slack keeps a float quotient such as 719 / 640 from losing a whole
// pixel when multiplied back.
int deviceHeight() {
    const auto& director = engine::director();
    const double pixels = static_cast<double>(director.viewScaleY()) * director.designSize().height;
    return static_cast<int>(std::floor(pixels + 1e-3));
}

// A banner may take up to half the screen; the rest is the scene.
bool fitsOn(int bannerHeight, int screenHeight) {
    return bannerHeight >= 0 && static_cast<long long>(bannerHeight) * 2 <= screenHeight;
}

// A short printable prefix of a text from the host, for log lines.
std::string excerpt(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 40) out += "...";
    return out;
}

}  // namespace

std::optional<int> bannerHeightOf(std::string_view bundleid) {
    const auto digits = std::find_if(bundleid.begin(), bundleid.end(), [](char c) { return c < '0' || c > '9'; });
    if (digits == bundleid.begin()) return 0;
    int height = 0;
    const char* first = bundleid.data();
    const auto [end, error] = std::from_chars(first, first + (digits - bundleid.begin()), height);
    (void)end;
    if (error != std::errc{}) {
        engine::warnf("banner: refused the host's banner height \"%s\": the number does not fit; the scene stays as "
                      "it was",
                      excerpt(bundleid).c_str());
        return std::nullopt;
    }
    const int screen = deviceHeight();
    if (!fitsOn(height, screen)) {
        engine::warnf("banner: refused the host's banner height %d: more than half of a screen of %d pixels; the scene "
                      "stays as it was",
                      height, screen);
        return std::nullopt;
    }
    return height;
}

float bannerSceneScale(int bannerHeight) {
    const int screen = deviceHeight();
    float scale = 1.f;
    if (!fitsOn(bannerHeight, screen))
        engine::warnf("banner height %d does not fit a screen of %d pixels; the scene is not shrunk", bannerHeight,
                      screen);
    else if (screen > 0)
        scale = 1.f - static_cast<float>(bannerHeight) / static_cast<float>(screen);
    engine::logf("ad size form java %f", static_cast<double>(bannerHeight));
    engine::logf("device scene height %d", screen);
    engine::logf("scale of scene %f", static_cast<double>(scale));
    return scale;
}
