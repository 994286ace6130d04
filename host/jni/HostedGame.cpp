#include "host/jni/HostedGame.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <system_error>

#include "ads/Promotion.h"
#include "app/Game.h"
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
// Guards the slot against threads other than the main one, which only ever queue.
std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}
bool stopAsked = false;  // nativeDestroy from inside a call into the game

// The promotion server: the maker's, unless LUMISETTE_PROMO_SERVER names another ("" or "off":
// none, the feed stays offline; tests run that way).
std::string promotionServer() {
    const char* named = std::getenv("LUMISETTE_PROMO_SERVER");
    if (!named) return std::string(Promotion::kDefaultServer);
    const std::string value = named;
    return value == "off" ? std::string() : value;
}

}  // namespace

// Marks a call into the game on the main thread; the outermost one carries out a stop asked
// for while it ran.
struct Entered {
    explicit Entered(HostedGame& game) : game(game) { ++game.depth_; }
    ~Entered() {
        if (--game.depth_ == 0 && stopAsked) {
            stopAsked = false;
            HostedGame::stop();
        }
    }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
    HostedGame& game;
};

HostedGame* HostedGame::onMainThread(const char* call) {
    std::lock_guard lock(slotMutex());
    HostedGame* game = slot().get();
    if (!game) engine::logf("jni: %s with no game running (nativeCreate first); ignored", call);
    else if (!game->isMainThread())
        engine::logf("jni: %s called on another thread than nativeCreate's; ignored", call);
    else return game;
    return nullptr;
}

HostedGame::HostedGame(Outlets outlets, int width, int height)
    : outlets_(std::move(outlets)), mainThread_(std::this_thread::get_id()), width_(width), height_(height),
      clock_(kFrameStep) {}

HostedGame::~HostedGame() = default;

bool HostedGame::start(const fs::path& assets, const fs::path& data, int width, int height, Outlets outlets) {
    if (slot()) {
        engine::log("jni: nativeCreate while a game runs; call nativeDestroy first. Ignored");
        return false;
    }
    if (width <= 0 || height <= 0) {
        engine::logf("jni: nativeCreate with a frame of %d x %d pixels; refused", width, height);
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(assets, ec))
        engine::log("jni: the assets folder " + assets.string() + " does not exist; pictures will be missing");
    fs::create_directories(data, ec);
    if (!fs::is_directory(data, ec)) {
        engine::log("jni: cannot use the data folder " + data.string() + "; refused");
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
    config.engine.frame = {static_cast<float>(width), static_cast<float>(height)};
    config.engine.seed = std::random_device{}();
    config.engine.frameStep = kFrameStep;
    config.engine.sendToHost = [&game](const std::string& json) { game.sendOut(json); };
    config.engine.openUrl = [&game](const std::string& url) { game.openUrlOut(url); };
    config.promotionServer = promotionServer();
    game.game_ = std::make_unique<Game>(std::move(config));
    if (!game.game_->launch()) {
        engine::log("jni: the application did not start");
        stopAsked = true;  // carried out as `entered` goes
        return false;
    }
    game.clock_.start();
    return true;
}

void HostedGame::stop() {
    HostedGame* game = slot().get();
    if (!game || !game->isMainThread()) return;
    if (game->depth_ > 0) {
        stopAsked = true;
        return;
    }
    game->game_.reset();  // the engine and everything it holds
    // What the host still queued belongs to the game that ends, and goes with it.
    std::lock_guard lock(slotMutex());
    slot().reset();
}

void HostedGame::post(const char* call, std::function<void()> task, bool deferInside) {
    std::unique_lock lock(slotMutex());
    HostedGame* game = slot().get();
    if (!game) {
        engine::logf("jni: %s with no game running (nativeCreate first); ignored", call);
        return;
    }
    if (!game->isMainThread() || (deferInside && game->depth_ > 0)) {
        std::lock_guard queue(game->queueMutex_);
        game->inbox_.push_back(std::move(task));
        return;
    }
    // On the main thread, the only one that ends the game, it stays alive without the lock.
    lock.unlock();
    Entered entered(*game);
    task();
}

void HostedGame::drainQueues() {
    std::vector<std::function<void()>> tasks;
    std::vector<std::string> texts;
    {
        std::lock_guard lock(queueMutex_);
        tasks.swap(inbox_);
        texts.swap(outbox_);
    }
    for (const std::string& json : texts)
        if (outlets_.message) outlets_.message(json);
    for (auto& task : tasks) {
        if (stopAsked) break;
        task();
    }
}

void HostedGame::step(double seconds) {
    // A frame inside a frame would walk the scene tree while it is being changed.
    if (depth_ > 0) {
        engine::log("jni: nativeStep from inside a call into the game (the host's onMessage); ignored");
        return;
    }
    if (!std::isfinite(seconds) || seconds < 0.0) {
        engine::logf("jni: nativeStep(%g): not a time; ignored", seconds);
        return;
    }
    if (seconds > kLongestStep) {
        engine::logf("jni: nativeStep(%g): cut to %g seconds", seconds, kLongestStep);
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
}

void HostedGame::touch(int phase, int finger, float x, float y) {
    using Phase = engine::TouchInput::Phase;
    if (phase < 0 || phase > 3) {
        engine::logf("jni: nativeTouch with phase %d (0 to 3 expected); ignored", phase);
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        engine::log("jni: nativeTouch with a point that is not a number; ignored");
        return;
    }
    post("nativeTouch", [phase, finger, x, y] {
        auto& director = engine::director();
        director.queueInput(engine::TouchInput{static_cast<Phase>(phase), finger, director.frameToDesign({x, y})});
    }, false);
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
    post("nativeKey", [key, down] { engine::director().queueInput(engine::KeyInput{key, down}); }, false);
}

void HostedGame::resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::logf("jni: nativeResize to %d x %d pixels; ignored", width, height);
        return;
    }
    width_ = width;
    height_ = height;
    engine::director().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
}

void HostedGame::pause() {
    Entered entered(*this);
    game_->application().applicationDidEnterBackground();
}

void HostedGame::resume() {
    Entered entered(*this);
    game_->application().applicationWillEnterForeground();
}

bool HostedGame::draw(std::uint8_t* rgba, std::size_t capacity) {
    if (depth_ > 0) {
        engine::log("jni: nativeDraw from inside a call into the game (the host's onMessage); ignored");
        return false;
    }
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (!rgba || capacity < pixels * 4) {
        engine::logf("jni: nativeDraw needs a direct buffer of %zu bytes (%d x %d x 4), got %zu; nothing drawn",
                     pixels * 4, width_, height_, capacity);
        return false;
    }
    Entered entered(*this);
    auto& director = engine::director();
    compositor_.setDesignSize(director.designSize());
    compositor_.resize(width_, height_);
    engine::DrawList list;
    director.buildDrawList(list);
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
    post("nativeReceive",
         [json = std::move(json)] { engine::director().host().deliverFromHost(json); }, true);
}

void HostedGame::sendOut(const std::string& json) {
    if (isMainThread()) {
        if (outlets_.message) outlets_.message(json);
        return;
    }
    engine::log("jni: the game sent a message off the main thread; it goes to the host on the next step");
    std::lock_guard lock(queueMutex_);
    outbox_.push_back(json);
}

void HostedGame::openUrlOut(const std::string& url) {
    if (isMainThread()) {
        if (outlets_.openUrl) outlets_.openUrl(url);
        return;
    }
    // Opened on the main thread, as the host expects.
    std::lock_guard lock(queueMutex_);
    inbox_.push_back([this, url] {
        if (outlets_.openUrl) outlets_.openUrl(url);
    });
}

}  // namespace jni
