#include "host/jni/HostedGame.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#ifdef __ANDROID__
#include <android/log.h>
#endif

#include "ads/Promotion.h"
#include "app/Game.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/render/DrawList.h"

namespace jni {
namespace fs = std::filesystem;

namespace {

constexpr double kFrameStep = 1.0 / 30.0;  // seconds
// A step longer than this is cut to it: a host that was away for hours must not stall the
// main thread playing every frame it missed.
constexpr double kLongestStep = 600.0;  // seconds

std::unique_ptr<HostedGame>& slot() {
    static std::unique_ptr<HostedGame> game;
    return game;
}
// Held by every call that runs engine code, starts the game or ends it (see the header).
std::recursive_mutex& lifecycleMutex() {
    static std::recursive_mutex m;
    return m;
}
// Guards the slot's pointer for the threads that only queue; taken after the lifecycle lock,
// never before it.
std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}
bool stopAsked = false;  // nativeDestroy from inside a call into the game (lifecycle lock held)

// The promotion server: the maker's, unless LUMISETTE_PROMO_SERVER names another ("" or "off":
// none, the feed stays offline; tests run that way).
std::string promotionServer() {
    const char* named = std::getenv("LUMISETTE_PROMO_SERVER");
    if (!named) return std::string(Promotion::kDefaultServer);
    const std::string value = named;
    return value == "off" ? std::string() : value;
}

}  // namespace

void warnAtBoundary(std::string_view text) {
    engine::warn(text);
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_WARN, "lumisette", "%.*s", static_cast<int>(text.size()), text.data());
#endif
}

void warnAtBoundaryf(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) return warnAtBoundary(format);
    // The boundary's lines are short; a longer one is cut, never dropped.
    warnAtBoundary(std::string_view(small, std::min(static_cast<std::size_t>(n), sizeof small - 1)));
}

// Marks a call into the game on the main thread; the outermost one carries out a stop asked
// for while it ran.
struct Entered {
    explicit Entered(HostedGame& game) : game(game) { ++game.depth_; }
    ~Entered() {
        // A touch sent from the host's onMessage takes the depth from 1 to 2 and back, and only
        // the return to 0 stops the game. The flag is cleared first, or the next game's first call
        // would end it. After stop() the game is freed, so nothing here may use it.
        if (--game.depth_ == 0 && stopAsked) {
            stopAsked = false;
            HostedGame::stop();
        }
    }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
    HostedGame& game;
};

HostedGame::Call::Call(const char* name) : lock_(lifecycleMutex()) {
    HostedGame* game = slot().get();  // changed only under the lifecycle lock, held here
    if (!game) warnAtBoundaryf("jni: %s with no game running (before nativeCreate or after nativeDestroy); ignored", name);
    else if (!game->isMainThread())
        warnAtBoundaryf("jni: %s called on another thread than nativeCreate's; ignored", name);
    else game_ = game;
}

HostedGame::HostedGame(Outlets outlets, int width, int height)
    : outlets_(std::move(outlets)), mainThread_(std::this_thread::get_id()), width_(width), height_(height),
      clock_(kFrameStep) {}

// Defined here because the header only declares engine::Application, and unique_ptr needs the
// whole type to delete it.
HostedGame::~HostedGame() = default;

bool HostedGame::start(const fs::path& assets, const fs::path& data, int width, int height, Outlets outlets) {
    std::lock_guard life(lifecycleMutex());
    if (slot()) {
        warnAtBoundary("jni: nativeCreate while a game runs (call nativeDestroy first); refused");
        return false;
    }
    if (width <= 0 || height <= 0) {
        warnAtBoundaryf("jni: nativeCreate with a frame of %d x %d pixels; refused", width, height);
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(assets, ec))
        warnAtBoundary("jni: nativeCreate: the assets folder " + assets.string() +
                       " does not exist; pictures will be missing");
    fs::create_directories(data, ec);
    if (!fs::is_directory(data, ec)) {
        warnAtBoundary("jni: nativeCreate: cannot use the data folder " + data.string() + "; refused");
        return false;
    }

    {
        std::lock_guard lock(slotMutex());
        slot().reset(new HostedGame(std::move(outlets), width, height));
    }
    HostedGame& game = *slot();
    Entered entered(game);
    GameConfig config;
    config.engine.assets = assets;
    config.engine.data = data;
    config.engine.logFile = data / "lumisette.log";
    config.engine.frame = {static_cast<float>(width), static_cast<float>(height)};
    config.engine.seed = std::random_device{}();
    config.engine.frameStep = kFrameStep;
    config.engine.sendToHost = [&game](const std::string& json) { game.sendOut(json); };
    config.engine.openUrl = [&game](const std::string& url) { game.openUrlOut(url); };
    config.promotionServer = promotionServer();
    game.game_ = std::make_unique<Game>(std::move(config));
    if (!game.game_->launch()) {
        warnAtBoundary("jni: nativeCreate: the application did not start");
        stopAsked = true;  // carried out as `entered` goes
        return false;
    }
    game.clock_.start();
    {
        std::lock_guard lock(slotMutex());
        game.mixer_ = game.game_->engine().audio().mixer();
    }
    return true;
}

void HostedGame::stop() {
    std::lock_guard life(lifecycleMutex());
    HostedGame* game = slot().get();
    if (!game || !game->isMainThread()) return;
    if (game->depth_ > 0) {
        stopAsked = true;
        return;
    }
    game->reportDropped();
    {
        // The host's audio thread gets silence from now on; a mix under way finishes on its copy.
        std::lock_guard lock(slotMutex());
        game->mixer_.reset();
    }
    game->game_.reset();  // the engine object, and everything the game held with it
    // What the host still queued belongs to the game that ends, and goes with it.
    std::unique_ptr<HostedGame> gone;
    {
        std::lock_guard lock(slotMutex());
        gone = std::move(slot());
    }
}

std::shared_ptr<engine::Mixer> HostedGame::mixer() {
    std::lock_guard lock(slotMutex());
    HostedGame* game = slot().get();
    return game ? game->mixer_ : nullptr;
}

void HostedGame::post(const char* call, Task task, bool deferInside) {
    {
        std::lock_guard lock(slotMutex());
        HostedGame* game = slot().get();
        if (!game) {
            warnAtBoundaryf("jni: %s with no game running (before nativeCreate or after nativeDestroy); ignored", call);
            return;
        }
        if (!game->isMainThread()) {
            game->enqueue(std::move(task), true);
            return;
        }
    }
    // On the main thread, the only one that ends the game: under the lifecycle lock it stays.
    std::lock_guard life(lifecycleMutex());
    HostedGame* game = slot().get();
    if (!game) return;
    if (deferInside && game->depth_ > 0) {
        game->enqueue(std::move(task), true);
        return;
    }
    Entered entered(*game);
    task.run();
}

bool HostedGame::enqueue(Task task, bool bounded) {
    std::lock_guard queue(queueMutex_);
    if (bounded) {
        if (inboxBounded_ >= kMostQueued || inboxBytes_ + task.bytes > kMostQueuedBytes) {
            ++(task.message ? droppedMessages_ : droppedInput_);
            return false;
        }
        ++inboxBounded_;
        inboxBytes_ += task.bytes;
    }
    inbox_.push_back(std::move(task));
    return true;
}

void HostedGame::reportDropped() {
    std::size_t messages = 0, input = 0;
    {
        std::lock_guard queue(queueMutex_);
        std::swap(messages, droppedMessages_);
        std::swap(input, droppedInput_);
    }
    if (messages == 0 && input == 0) return;
    warnAtBoundaryf("jni: the queue for the game's main thread was full (%zu entries or %zu KB of text): dropped the "
                    "%zu newest host messages and %zu touches or keys",
                    kMostQueued, kMostQueuedBytes / 1024, messages, input);
}

void HostedGame::drainQueues() {
    std::vector<Task> tasks;
    std::vector<std::string> texts;
    {
        std::lock_guard lock(queueMutex_);
        tasks.swap(inbox_);
        texts.swap(outbox_);
        inboxBytes_ = 0;
        inboxBounded_ = 0;
    }
    reportDropped();
    for (const std::string& json : texts)
        if (outlets_.message) outlets_.message(json);
    for (auto& task : tasks) {
        if (stopAsked) break;
        task.run();
    }
}

void HostedGame::step(double seconds) {
    // A frame inside a frame would walk the scene tree while it is being changed.
    if (depth_ > 0) {
        warnAtBoundary("jni: nativeStep from inside a call into the game (the host's onMessage); ignored");
        return;
    }
    if (quitTold_) {
        warnAtBoundary("jni: nativeStep after the game has ended (onQuit was called); ignored");
        return;
    }
    if (!std::isfinite(seconds) || seconds < 0.0) {
        warnAtBoundaryf("jni: nativeStep(%g): not a time; ignored", seconds);
        return;
    }
    if (seconds > kLongestStep) {
        warnAtBoundaryf("jni: nativeStep(%g): cut to %g seconds", seconds, kLongestStep);
        seconds = kLongestStep;
    }
    Entered entered(*this);
    drainQueues();
    carried_ += seconds;
    auto& director = engine::director();
    // A hair of slack, so 1/30 s handed in as a double plays one frame.
    while (carried_ + 1e-9 >= kFrameStep && !director.hasEnded() && !stopAsked) {
        carried_ -= kFrameStep;
        clock_.stepFrame();
    }
    if (carried_ < 0.0) carried_ = 0.0;
    if (director.hasEnded() && !stopAsked) {
        quitTold_ = true;
        engine::log("jni: the game has ended; telling the host (onQuit)");
        if (outlets_.quit) outlets_.quit();
    }
}

void HostedGame::touch(int phase, int finger, float x, float y) {
    using Phase = engine::TouchInput::Phase;
    if (phase < 0 || phase > 3) {
        warnAtBoundaryf("jni: nativeTouch with phase %d (0 to 3 expected); ignored", phase);
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        warnAtBoundary("jni: nativeTouch with a point that is not a number; ignored");
        return;
    }
    post("nativeTouch", {[phase, finger, x, y] {
        auto& director = engine::director();
        director.queueInput(engine::TouchInput{static_cast<Phase>(phase), finger, director.frameToDesign({x, y})});
    }, sizeof(engine::TouchInput), false}, false);
}

void HostedGame::key(int androidKeyCode, bool down) {
    engine::KeyCode key = engine::KeyCode::Other;
    switch (androidKeyCode) {
    case 4: key = engine::KeyCode::Back; break;
    case 62: key = engine::KeyCode::Space; break;
    case 66: key = engine::KeyCode::Enter; break;
    case 67: key = engine::KeyCode::Backspace; break;
    case 111: key = engine::KeyCode::Escape; break;
    default: break;
    }
    post("nativeKey", {[key, down] { engine::director().queueInput(engine::KeyInput{key, down}); },
                       sizeof(engine::KeyInput), false}, false);
}

void HostedGame::resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        warnAtBoundaryf("jni: nativeResize to %d x %d pixels; ignored", width, height);
        return;
    }
    width_ = width;
    height_ = height;
    engine::director().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
}

void HostedGame::pause() {
    Entered entered(*this);
    game_->toBackground();
}

void HostedGame::resume() {
    Entered entered(*this);
    game_->toForeground();
}

bool HostedGame::draw(std::uint8_t* rgba, std::size_t capacity) {
    if (depth_ > 0) {
        warnAtBoundary("jni: nativeDraw from inside a call into the game (the host's onMessage); ignored");
        return false;
    }
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (!rgba || capacity < pixels * 4) {
        warnAtBoundaryf("jni: nativeDraw needs a direct buffer of %zu bytes (%d x %d x 4), got %zu; nothing drawn",
                        pixels * 4, width_, height_, capacity);
        return false;
    }
    Entered entered(*this);
    auto& director = engine::director();
    compositor_.setDesignSize(director.designSize());
    compositor_.resize(width_, height_);
    engine::DrawList list;
    director.buildDrawList(list);
    // The same picture into the same buffer: it is there already.
    const std::uint64_t print = list.fingerprint();
    if (drawnPrint_ == print && drawnInto_ == rgba && drawnWidth_ == width_ && drawnHeight_ == height_) return false;
    drawnPrint_ = print;
    drawnInto_ = rgba;
    drawnWidth_ = width_;
    drawnHeight_ = height_;
    compositor_.draw(list);
    // Premultiplied 0xAARRGGBB words to R, G, B, A bytes.
    const std::uint32_t* from = compositor_.pixels();
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t p = from[i];
        rgba[4 * i + 0] = static_cast<std::uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(p);
        rgba[4 * i + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    return true;
}

void HostedGame::receive(std::string json) {
    if (json.size() > kLongestMessage) {
        warnAtBoundaryf("jni: nativeReceive with a message of %zu bytes, over the bridge's %zu KB; refused", json.size(),
                        kLongestMessage / 1024);
        return;
    }
    const std::size_t bytes = json.size();
    post("nativeReceive",
         {[json = std::move(json)] { engine::director().host().deliverFromHost(json); }, bytes, true}, true);
}

void HostedGame::sendOut(const std::string& json) {
    if (isMainThread()) {
        if (outlets_.message) outlets_.message(json);
        return;
    }
    engine::log("jni: the game sent a message off the main thread; it goes to the host on the next step");
    // A text waiting here can be overtaken by one the game sends on the main thread before the
    // next step.
    std::lock_guard lock(queueMutex_);
    outbox_.push_back(json);
}

void HostedGame::openUrlOut(const std::string& url) {
    if (isMainThread()) {
        if (outlets_.openUrl) outlets_.openUrl(url);
        return;
    }
    // Opened on the main thread, as the host expects.
    enqueue({[this, url] {
                 if (outlets_.openUrl) outlets_.openUrl(url);
             }, url.size(), false}, false);
}

}  // namespace jni
