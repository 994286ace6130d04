// The game as the browser page drives it: the C functions of host/web/lumisette-abi.h on the
// game's one start-up (app/Game.h). Everything runs on the page's one thread; the page steps
// the clock from its frame loop and drains what the game sends out after each call.
#include "host/web/lumisette-abi.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/Promotion.h"
#include "app/Game.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/net/PageFetch.h"
#include "engine/platform/Application.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "host/web/Sound.h"

// C linkage keeps each name unmangled for the page to call, and the keepalive mark stops the
// linker from dropping functions that nothing inside the module calls.
#define LUMI_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE

namespace {

constexpr double kFrameStep = 1.0 / 30.0;  // seconds: the game's frame
constexpr double kLongestStep = 0.25;      // seconds: a longer step (a stall) is cut to this
// Trace lines kept for a page that does not drain them; past this the oldest go.
constexpr std::size_t kMostTraceLines = 200000;

// What the config may say (lumisette-abi.h), with its defaults.
struct PageConfig {
    int width = 1200, height = 800;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> promo;
    bool trace = false;
    int sampleRate = web::Sound::kRate;
    std::string assets = "/assets", data = "/data";
    int bannerHeight = 100;
    bool parentalGate = false;
};

// Each key is judged by itself, so one bad value costs only its own default. Parsing is told not
// to throw: null or malformed text gives a discarded value, which is no object and takes the
// branch for defaults.
PageConfig readConfig(const char* text) {
    PageConfig c;
    const auto j = nlohmann::json::parse(text ? text : "", nullptr, false);
    if (!j.is_object()) {
        engine::warn("web: the config is not a JSON object; every value takes its default");
        return c;
    }
    auto wrongType = [](const std::string& key, const char* want) {
        engine::warnf("web: config \"%s\" is not %s; its default is used", key.c_str(), want);
    };
    for (const auto& [key, v] : j.items()) {
        if (key == "width" || key == "height" || key == "sampleRate" || key == "bannerHeight") {
            if (!v.is_number_integer()) {
                wrongType(key, "a whole number");
                continue;
            }
            // Read wide and clamped before the narrowing to int, so a width of 100 becomes 480 and
            // one of 5000 becomes 2400.
            const long long n = v.get<long long>();
            if (key == "width") c.width = static_cast<int>(std::clamp(n, 480LL, 2400LL));
            else if (key == "height") c.height = static_cast<int>(std::clamp(n, 320LL, 1600LL));
            else if (key == "bannerHeight") c.bannerHeight = static_cast<int>(std::clamp(n, 0LL, 1000LL));
            else if (n != web::Sound::kRate)
                engine::warnf("web: config \"sampleRate\" %lld: the mixer plays at %d Hz; the page must play that",
                              n, web::Sound::kRate);
        } else if (key == "seed") {
            // The parser holds a non-negative whole number as unsigned, so seeds beyond the signed
            // 64-bit range are accepted too.
            if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) c.seed = v.get<std::uint64_t>();
            else wrongType(key, "a whole number of 0 or more");
        } else if (key == "promo" || key == "assets" || key == "data") {
            if (!v.is_string()) {
                wrongType(key, "a text");
                continue;
            }
            if (key == "promo") c.promo = v.get<std::string>();
            else (key == "assets" ? c.assets : c.data) = v.get<std::string>();
        } else if (key == "trace" || key == "parentalGate") {
            if (v.is_boolean()) (key == "trace" ? c.trace : c.parentalGate) = v.get<bool>();
            else wrongType(key, "true or false");
        } else {
            engine::warnf("web: config \"%s\" is not known; ignored", key.c_str());
        }
    }
    return c;
}

// The running game and what the page reads of it.
struct Page {
    PageConfig config;
    web::Sound sound;
    std::unique_ptr<Game> game;
    engine::HeadlessBackend clock{kFrameStep};
    engine::Compositor compositor;
    std::vector<std::uint8_t> rgba;
    // Fingerprint of the draw list last drawn. Empty until the first compose, and an empty
    // optional equals no value, so that first compose draws whatever the list holds.
    std::optional<std::uint64_t> drawnPrint;
    bool frameChanged = false;
    double carried = 0.0;  // seconds not yet played as a frame
    bool paused = false;
    bool storeDirty = false;

    std::deque<std::string> toHost, links, trace;
    // The texts handed out last (valid until the next call of the same function).
    std::string bridgeOut, linkOut, traceOut, boxOut, httpOut, storePath, writablePath, timesOut;
    std::map<std::string, std::vector<double>> composeMs;  // by screen

    void compose();
};

// Set once by lumi_create and neither freed nor replaced after that, so the callbacks given to the
// game and the texts handed to the page can rely on it.
Page* page = nullptr;

// Drops one old line for each line added past the limit, so the queue keeps the latest
// kMostTraceLines.
void onTraceLine(const std::string& line) {
    if (!page || !page->config.trace) return;
    page->trace.push_back(line);
    if (page->trace.size() > kMostTraceLines) page->trace.pop_front();
}

void Page::compose() {
    auto& director = engine::director();
    const double start = emscripten_get_now();
    engine::DrawList list;
    director.buildDrawList(list);
    const std::uint64_t print = list.fingerprint();
    // The same picture as last time: the pixels, the changed flag and the timings stay as they
    // are. The times in composeMs therefore cover only the frames that were really drawn.
    if (drawnPrint == print) return;
    drawnPrint = print;
    compositor.setDesignSize(director.designSize());
    compositor.resize(config.width, config.height);
    compositor.draw(list);
    // Premultiplied 0xAARRGGBB words to R, G, B, A bytes (the frame is opaque).
    const std::uint32_t* from = compositor.pixels();
    const std::size_t pixels = static_cast<std::size_t>(config.width) * static_cast<std::size_t>(config.height);
    rgba.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t p = from[i];
        // The casts keep the low 8 bits of each shift: 0xff336699 is written as the bytes 33, 66,
        // 99, ff.
        rgba[4 * i + 0] = static_cast<std::uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(p);
        rgba[4 * i + 3] = 0xff;
    }
    // Stays set until lumi_frame_changed reads it, so several redraws between two reads count as
    // one change.
    frameChanged = true;
    if (const engine::Scene* scene = director.runningScene())
        composeMs[scene->displayName()].push_back(emscripten_get_now() - start);
}

// Whether the node is shown: it and every parent visible, and not scaled to nothing.
bool isShown(const engine::Node& node, const engine::Rect& box) {
    // The walk starts at the node itself and goes up to the root; one hidden ancestor is enough to
    // hide it.
    for (const engine::Node* n = &node; n; n = n->parent())
        if (!n->isVisible()) return false;
    // The box is in frame pixels, so a node 0.4 wide and 50 high counts as not shown.
    return box.size.width > 0.5f && box.size.height > 0.5f;
}

// The text moves into a string owned by the page state before its queue slot goes, which keeps the
// returned pointer valid. Each queue has its own held string, so draining the links does not
// disturb the last bridge message.
const char* handOut(std::deque<std::string>& queue, std::string& held) {
    if (queue.empty()) return nullptr;
    held = std::move(queue.front());
    queue.pop_front();
    return held.c_str();
}

// For calls that act on the game: logs the refused call by name. The polled readers test the page
// state themselves and return null or 0 without a log line.
bool running(const char* call) {
    if (page && page->game) return true;
    engine::warnf("web: %s before lumi_create (or after it failed); ignored", call);
    return false;
}

}  // namespace

// A start is tried once per page load. After a failure the page state remains without a game, so a
// second call returns 1 and running() turns the other calls away.
LUMI_EXPORT int lumi_create(const char* config_json) {
    if (page) {
        engine::warn(page->game ? "web: lumi_create called again; the game runs already"
                                : "web: lumi_create called again after it failed; reload the page");
        return 1;
    }
    // Has to exist before the game is built: the trace sink and the two callbacks below write into
    // its queues, and may be called during the launch.
    page = new Page;
    page->config = readConfig(config_json);
    const PageConfig& c = page->config;
    // The trace is kept only when the page asks for it (?trace=1): each event costs its text.
    if (c.trace) engine::trace::setSink(onTraceLine);

    GameConfig config;
    config.engine.assets = c.assets;
    config.engine.data = c.data;
    config.engine.frame = {static_cast<float>(c.width), static_cast<float>(c.height)};
    // An absent seed becomes the fixed value 1, so a page that wants a different run each time has
    // to send its own.
    config.engine.seed = c.seed.value_or(1);
    config.engine.frameStep = kFrameStep;
    // Messages and links are only queued here; the page collects them later, so the game does not
    // call into the page in the middle of a frame.
    config.engine.sendToHost = [](const std::string& json) { page->toHost.push_back(json); };
    config.engine.openUrl = [](const std::string& url) { page->links.push_back(url); };
    config.promotionServer = c.promo.value_or(std::string(Promotion::kDefaultServer));
    config.parentalGate = c.parentalGate;
    config.standIn.bannerHeight = c.bannerHeight;
    try {
        // A throw and a launch that returns false end alike: the reason is logged, the game is
        // dropped and the page gets 1.
        page->game = std::make_unique<Game>(std::move(config));
        if (!page->game->launch()) {
            engine::warn("web: the game did not start");
            page->game.reset();
            return 1;
        }
        page->clock.start();
        // Composed here so that the page has pixels to show before its first lumi_step. It sits
        // inside the try, so a throw while drawing also counts as a failed start.
        page->compose();
    } catch (const std::exception& e) {
        engine::warnf("web: the game did not start: %s", e.what());
        page->game.reset();
        return 1;
    }
    page->storePath = engine::settings().path().string();
    // The page copies the store into IndexedDB after each write: the launch's writes now, then
    // each one as it reaches the file.
    page->storeDirty = true;
    engine::settings().setOnFileWritten([] { if (page) page->storeDirty = true; });
    page->writablePath = engine::director().files().writablePath().string();
    return 0;
}

// Plays the elapsed time as whole frames of 1/30 s and carries the rest over. Two steps of 0.05 s
// play one frame, with about 0.0167 s left, and then two. Time passed in while paused or after the
// end is discarded, so nothing is caught up later.
LUMI_EXPORT void lumi_step(double seconds) {
    if (!running("lumi_step") || page->paused) return;
    auto& director = engine::director();
    if (director.hasEnded()) return;
    if (!std::isfinite(seconds) || seconds < 0.0) {
        engine::warnf("web: lumi_step(%g): not a time; ignored", seconds);
        return;
    }
    // Only the new time is capped, not the carry: after a stall of 10 s with nothing carried, 0.25
    // s is added, which plays seven frames and leaves about 0.0167 s.
    page->carried += std::min(seconds, kLongestStep);
    int frames = 0;
    // A hair of slack, so 1/30 s handed in as a double plays one frame.
    while (page->carried + 1e-9 >= kFrameStep && !director.hasEnded()) {
        page->carried -= kFrameStep;
        page->clock.stepFrame();
        ++frames;
    }
    // The slack in the loop test can leave a remainder just below zero; it is cleared so that it
    // does not count against the next step.
    if (page->carried < 0.0) page->carried = 0.0;
    // Moved by the frames played, not by the seconds passed in, so sound and picture share one
    // clock: two frames owe 2 * 44100 / 30 = 2940 stereo frames.
    page->sound.advance(frames * kFrameStep);
    // One compose covers all the frames just played, so only the state after the last of them is
    // drawn.
    if (frames > 0 && !director.hasEnded()) page->compose();
}

LUMI_EXPORT void lumi_touch(int phase, int finger, float x, float y) {
    if (!running("lumi_touch")) return;
    // The range is checked before the cast to the engine's enum below, which takes the number as
    // it is: the LUMI_TOUCH_ values must keep matching TouchInput::Phase. NaN and infinite
    // positions stop here, before the conversion to design points.
    if (phase < LUMI_TOUCH_DOWN || phase > LUMI_TOUCH_CANCEL || !std::isfinite(x) || !std::isfinite(y)) {
        engine::warnf("web: lumi_touch(%d, %d, %g, %g): not a touch; ignored", phase, finger, x, y);
        return;
    }
    auto& director = engine::director();
    director.queueInput(engine::TouchInput{static_cast<engine::TouchInput::Phase>(phase), finger,
                                           director.frameToDesign({x, y})});
}

LUMI_EXPORT void lumi_key(int key) {
    if (!running("lumi_key")) return;
    if (key != LUMI_KEY_BACK) {
        engine::warnf("web: lumi_key(%d): not a key the game knows; ignored", key);
        return;
    }
    auto& director = engine::director();
    // The page reports a key as one call, so the press and its release are queued together, in
    // that order.
    director.queueInput(engine::KeyInput{engine::KeyCode::Back, true});
    director.queueInput(engine::KeyInput{engine::KeyCode::Back, false});
}

LUMI_EXPORT void lumi_pause(void) {
    // A repeated pause is ignored, so toBackground and toForeground stay paired however often the
    // page reports its visibility.
    if (!running("lumi_pause") || page->paused) return;
    page->paused = true;
    page->game->toBackground();
}

LUMI_EXPORT void lumi_resume(void) {
    if (!running("lumi_resume") || !page->paused) return;
    page->paused = false;
    page->game->toForeground();
}

// Null until the first compose has filled the buffer.
LUMI_EXPORT const uint8_t* lumi_frame_pixels(void) { return page && !page->rgba.empty() ? page->rgba.data() : nullptr; }
// The size after clamping, which may differ from what the page asked for; the pixel rows follow
// this one.
LUMI_EXPORT int lumi_frame_width(void) { return page ? page->config.width : 0; }
LUMI_EXPORT int lumi_frame_height(void) { return page ? page->config.height : 0; }

LUMI_EXPORT int lumi_frame_changed(void) {
    if (!page || !page->frameChanged) return 0;
    page->frameChanged = false;
    return 1;
}

// The game is tested before the director is asked, so this gives 0 ahead of the start and after a
// failed one.
LUMI_EXPORT int lumi_ended(void) { return page && page->game && engine::director().hasEnded() ? 1 : 0; }

LUMI_EXPORT double lumi_time(void) { return page && page->game ? engine::director().time() : 0.0; }

LUMI_EXPORT const char* lumi_compose_times(void) {
    if (!page) return nullptr;
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const auto& [screen, times] : page->composeMs) {
        // Also keeps the size() - 1 below from wrapping round.
        if (times.empty()) continue;
        // Sorted as a copy, so the recorded times keep the order they were taken in.
        std::vector<double> ms = times;
        std::sort(ms.begin(), ms.end());
        // Rounds to the nearest position in the sorted times. With 10 samples the median is at 4.5
        // + 0.5 = index 5, and the 95th percentile at 8.55 + 0.5, cut to index 9, the largest.
        auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * (ms.size() - 1) + 0.5))]; };
        all[screen] = {{"n", ms.size()}, {"median_ms", at(0.5)}, {"p95_ms", at(0.95)}, {"max_ms", ms.back()}};
    }
    page->timesOut = all.dump();
    return page->timesOut.c_str();
}

LUMI_EXPORT int lumi_audio_pull(float* out, int frames) {
    if (!page || !page->game || frames <= 0) return 0;
    return page->sound.pull(out, frames);
}

// The text is copied into the queued call, because the page may release its buffer before the next
// frame runs.
LUMI_EXPORT void lumi_bridge_in(const char* message) {
    if (!running("lumi_bridge_in") || !message) return;
    // Delivered at the start of the next frame, as the desktop host delivers its answers.
    engine::director().runOnMainThread([json = std::string(message)] { engine::director().host().deliverFromHost(json); });
}

LUMI_EXPORT const char* lumi_bridge_out(void) { return page ? handOut(page->toHost, page->bridgeOut) : nullptr; }
LUMI_EXPORT const char* lumi_link_out(void) { return page ? handOut(page->links, page->linkOut) : nullptr; }
LUMI_EXPORT const char* lumi_trace_out(void) { return page ? handOut(page->trace, page->traceOut) : nullptr; }

LUMI_EXPORT const char* lumi_box(const char* name) {
    if (!page || !page->game || !name) return nullptr;
    auto& director = engine::director();
    const engine::Scene* scene = director.runningScene();
    const engine::Node* node = scene ? scene->findPath(name) : nullptr;
    if (!node) return nullptr;
    const engine::Size s = node->contentSize();
    // Takes the node's own box, from its origin to its content size, through every parent's
    // transform into design space.
    const engine::Rect b = node->nodeToWorldTransform().applyToRect({0.f, 0.f, s.width, s.height});
    // Design points (y up) to frame pixels (y down).
    const float sx = director.viewScaleX(), sy = director.viewScaleY();
    // The flip measures from the top of the design to the node's upper edge: with a design height
    // of 640, a scale of 1.25 and a box at y 100, 40 high, y becomes (640 - 100 - 40) * 1.25 =
    // 625.
    const engine::Rect f{b.origin.x * sx, (director.designSize().height - b.origin.y - b.size.height) * sy,
                         b.size.width * sx, b.size.height * sy};
    if (!isShown(*node, f)) return nullptr;
    page->boxOut = nlohmann::json{{"x", f.origin.x}, {"y", f.origin.y}, {"width", f.size.width}, {"height", f.size.height}}.dump();
    return page->boxOut.c_str();
}

// Filled only after a successful launch, so a failed start gives an empty text here, not null;
// lumi_writable_path behaves the same.
LUMI_EXPORT const char* lumi_store_path(void) { return page ? page->storePath.c_str() : nullptr; }

// Reading clears the flag, so several writes between two calls are reported as one and the page
// stores the file once.
LUMI_EXPORT int lumi_store_dirty(void) {
    if (!page || !page->storeDirty) return 0;
    page->storeDirty = false;
    return 1;
}

LUMI_EXPORT const char* lumi_writable_path(void) { return page ? page->writablePath.c_str() : nullptr; }

LUMI_EXPORT const char* lumi_http_next(void) {
    if (!page || !page->game) return nullptr;
    const auto r = engine::net::nextPageRequest();
    if (!r) return nullptr;
    // Bytes in the address that are not valid UTF-8 are replaced with U+FFFD; the default dump
    // would throw on them.
    page->httpOut = nlohmann::json{{"id", r->id}, {"url", r->url}, {"maxBytes", r->maxBytes}, {"seconds", r->seconds}}
                        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return page->httpOut.c_str();
}

LUMI_EXPORT void lumi_http_done(int id, int status, const uint8_t* body, int size, const char* error) {
    if (!page || !page->game) return;
    // A null body or a size of 0 or less becomes an empty view, so a negative size is not turned
    // into a huge length.
    const std::string_view bytes = body && size > 0 ? std::string_view(reinterpret_cast<const char*>(body), static_cast<std::size_t>(size))
                                                    : std::string_view();
    engine::net::answerPageRequest(id, status, bytes, error ? error : "");
}

// The module's main: nothing runs until the page calls lumi_create.
int main() { return 0; }
