#include "ads/BannerScale.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/director/Director.h"

float bannerSceneScale(int bannerHeight) {
    const auto& director = engine::Director::instance();
    // The integer part of the pixel height; the small slack keeps a float quotient such as
    // 719 / 640 from losing a whole pixel when multiplied back.
    const double pixels = static_cast<double>(director.viewScaleY()) * director.designSize().height;
    const int deviceHeight = static_cast<int>(std::floor(pixels + 1e-3));
    // A view not yet sized would divide by zero (or flip the scene); keep the scene unshrunk.
    float scale = deviceHeight > 0 ? 1.f - static_cast<float>(bannerHeight) / static_cast<float>(deviceHeight) : 1.f;
    // A height the host gets wrong (none, or at least the whole screen) would flip the scene or
    // squash it to nothing; the scene then stays unshrunk.
    if (scale <= 0.f || scale > 1.f) {
        engine::warnf("banner height %d does not fit a screen of %d pixels; the scene is not shrunk", bannerHeight,
                     deviceHeight);
        scale = 1.f;
    }
    engine::logf("ad size form java %f", static_cast<double>(bannerHeight));
    engine::logf("device scene height %d", deviceHeight);
    engine::logf("scale of scene %f", static_cast<double>(scale));
    return scale;
}
