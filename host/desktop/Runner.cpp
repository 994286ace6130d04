#include "host/desktop/Runner.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/WavWriter.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/director/Capture.h"
#include "engine/director/Director.h"
#include "engine/net/Network.h"
#include "engine/platform/Application.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "host/desktop/Demo.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/Recorder.h"
#include "host/desktop/Reload.h"
#include "host/desktop/ScriptPlayer.h"
#include "host/desktop/TraceWriter.h"

#include "ads/Promotion.h"
#include "app/Game.h"
#include "levels/LevelRegistry.h"
#ifdef LUMI_HAVE_SDL
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlBackend.h"
#endif

namespace desktop {
namespace fs = std::filesystem;

namespace {

constexpr double kFrameStep = 1.0 / 30.0;    // seconds
constexpr double kDefaultRun = 60.0;         // seconds, without a script or --until
constexpr double kLongestSceneWait = 120.0;  // seconds a script may wait for a screen
// The sound of one frame: 44,100 / 30, a whole number, so nothing is carried between frames.
constexpr int kFrameSound = engine::Mixer::kRate / 30;
static_assert(kFrameSound * 30 == engine::Mixer::kRate);

// The screens a script's "after" may name.
std::vector<std::string> screenNames(bool demo) {
    if (!demo) {
        std::vector<std::string> names = {"Policy", "Splash", "MainMenu", "GamePlaySceneSelection"};
        for (unsigned n = 1; !levelClassName(n).empty(); ++n) names.emplace_back(levelClassName(n));
        return names;
    }
    return {"DemoStart", "DemoEnd"};
}

// The built-in walk when the window cannot open: every screen, a named picture of each once it
// has settled (each level past its loading screen, at its first task).
std::string walkScript(bool demo) {
    if (!demo) {
        std::string s =
            "0 shot 01-Policy.png\n"
            "after Splash +4 shot 02-Splash.png\n"
            "# the privacy notice is up while there is no promotion server; OK closes it\n"
            "after MainMenu +1.5 tap modal/btnOk\n"
            "+1 shot 03-MainMenu.png\n"
            "+0.2 tap playBtn\n"
            "after GamePlaySceneSelection +3.5 shot 04-GamePlaySceneSelection.png\n";
        char line[160];
        unsigned n = 1;
        for (; !levelClassName(n).empty(); ++n) {
            const std::string level(levelClassName(n));
            std::snprintf(line, sizeof line, "after GamePlaySceneSelection +3.5 tap bg/Button_%u\n", n - 1);
            s += line;
            // The loading screen is gone 6.2 s after the level is shown; the first task is open.
            std::snprintf(line, sizeof line, "after %s +7 shot %02u-%s.png\n", level.c_str(), n + 4, level.c_str());
            s += line;
            s += n == 1 ? "+0.1 tap back_btn\n" : "+0.1 tap home\n";
        }
        std::snprintf(line, sizeof line,
                      "after GamePlaySceneSelection +3.5 back\n+1 shot %02u-exitMenu.png\n+0.1 back\n+1 quit\n",
                      n + 4);
        s += line;
        return s;
    }
    return demoWalkScript();
}

bool runsDemo(const Options& o) { return o.demo; }

// The promotion server: the one named by --promo-server; otherwise the built-in one in a
// window, and none on the virtual clock (scripted and test runs stay off the network).
std::string promotionServer(const Options& o, bool window) {
    return !o.promoServer.empty() ? o.promoServer : window ? std::string(Promotion::kDefaultServer) : "";
}

// "07-GamePlaySceneSpa.png": a picture the built-in walk writes.
bool isWalkPicture(const std::string& name) {
    return name.size() > 7 && std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '-' && name.ends_with(".png");
}

// Whether a window can open; why not, when it cannot.
#ifdef LUMI_HAVE_SDL
bool displayAvailable() { return engine::SdlBackend::displayAvailable(); }
constexpr const char* kNoWindowReason = "no display";
#else
bool displayAvailable() { return false; }
constexpr const char* kNoWindowReason = "no window support in this build";
#endif

// Hands the exit status back so that callers can return it directly; 2 is a usage error, 1 a run
// that could not be carried out.
int fail(const std::string& message, int status = 2) {
    std::fprintf(stderr, "lumisette: %s\n", message.c_str());
    return status;
}

}  // namespace

// Tries the executable's own folder, then the two above it: for build/bin/lumisette these are
// build/bin/assets, build/assets and assets. The first that exists wins. An empty path means none
// was found, which setUp answers with a warning.
fs::path findAssetsBesideExecutable() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = exe.parent_path();
    for (const fs::path& candidate : {dir / "assets", dir / ".." / "assets", dir / ".." / ".." / "assets"})
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    return {};
}

fs::path defaultDataFolder() {
    // An empty or relative XDG_DATA_HOME counts as unset, as the XDG rules ask; HOME is tried
    // next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "lumisette";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "lumisette";
    return fs::temp_directory_path() / "lumisette";
}

Runner::Runner(Options options) : options_(std::move(options)), trace_(std::make_unique<TraceWriter>()) {}

Runner::~Runner() {
    // The trace ends with the run's "quit"; what the teardown does is not part of it.
    if (observer_) engine::trace::removeObserver(observer_);
    engine::trace::setSink(nullptr);
    game_.reset();
    host_.reset();
}

int Runner::setUp(bool window) {
    if (!options_.trace.empty() && !trace_->open(options_.trace))
        return fail("--trace: cannot write " + options_.trace + " (" + std::strerror(errno) + ")");
    engine::setVerbose(options_.verbose);
    engine::trace::setSink([this](const std::string& line) { trace_->write(line); });
    if (!observer_)
        observer_ = engine::trace::addObserver([this](double t, const engine::trace::Event& e) { observe(t, e); });

    std::error_code ec;
    fs::path assets = options_.assets;
    if (!assets.empty() && !fs::is_directory(assets, ec)) return fail("--assets: no folder " + assets.string());
    if (assets.empty()) assets = findAssetsBesideExecutable();
    if (assets.empty())
        engine::warn("lumisette: no assets folder found beside the executable; give one with --assets");

    const fs::path data = fs::absolute(options_.data.empty() ? defaultDataFolder() : fs::path(options_.data));
    fs::create_directories(data, ec);
    if (!fs::is_directory(data, ec)) return fail("--data: cannot use the folder " + data.string());
    dataFolder_ = data;

    host_ = std::make_unique<DesktopHost>(
        DesktopHost::Config{options_.bannerHeight, options_.interstitialClose, data / "gallery"});
    GameConfig config;
    config.engine.assets = assets;
    config.engine.data = data;
    config.engine.logFile = data / "lumisette.log";
    config.engine.frame = {static_cast<float>(options_.width), static_cast<float>(options_.height)};
    config.engine.seed = options_.seed;
    config.engine.frameStep = kFrameStep;
    config.engine.sendToHost = [host = host_.get()](const std::string& json) { host->receive(json); };
    config.engine.openUrl = [host = host_.get()](const std::string& url) { host->openUrl(url); };
    config.promotionServer = promotionServer(options_, window);
    config.parentalGate = options_.parentalGate;
    config.standIn = {options_.bannerHeight, options_.interstitialClose};
    if (runsDemo(options_)) config.application = [] { return createDemoApplication(); };
    game_ = std::make_unique<Game>(std::move(config));
    return startRecording();
}

int Runner::startRecording() {
    if (options_.record.empty()) return 0;
    recordFile_.open(options_.record, std::ios::binary | std::ios::trunc);
    if (!recordFile_) return fail("--record: cannot write " + options_.record);
    recorder_ = std::make_unique<Recorder>(recordFile_, [] { return engine::director().time(); });
    std::string again = "lumisette --headless --script " + options_.record;
    if (runsDemo(options_)) again += " --demo";
    again += " --seed " + std::to_string(options_.seed);
    again += " --window " + std::to_string(options_.width) + "x" + std::to_string(options_.height);
    again += " --banner-height " + std::to_string(options_.bannerHeight);
    char close[32];
    std::snprintf(close, sizeof close, "%g", options_.interstitialClose);
    again += std::string(" --interstitial-close ") + close;
    if (!options_.promoServer.empty()) again += " --promo-server " + options_.promoServer;
    recorder_->comment("What the player did, recorded by lumisette --record. Play it again with\n  " + again);
    engine::director().setInputObserver([this](const engine::InputEvent& e) { recorder_->input(e); });
    return 0;
}

void Runner::endRecording() {
    if (!recorder_) return;
    recorder_->finish(engine::director().time(), kFrameStep);
    engine::director().setInputObserver(nullptr);
    recorder_.reset();
    recordFile_.close();
    if (!recordFile_) std::fprintf(stderr, "lumisette: --record: %s was not written in full\n", options_.record.c_str());
}

void Runner::toBackground() {
    if (recorder_) recorder_->background();
    game_->toBackground();
}

void Runner::toForeground() {
    if (recorder_) recorder_->foreground();
    game_->toForeground();
}

void Runner::fromHost(const std::string& json) {
    if (recorder_) recorder_->host(json);
    host_->send(json);
}

bool Runner::reload() {
    if (recorder_) recorder_->reload();
    return !reloadScreen(game_->application()).empty();
}

int Runner::run() {
    std::optional<Script> script;
    if (!options_.script.empty()) {
        ParseResult parsed = loadScript(options_.script, screenNames(runsDemo(options_)));
        if (parsed.error) {
            std::fprintf(stderr, "%s\n", parsed.error->message().c_str());
            return 2;
        }
        script = std::move(parsed.script);
    }
    const bool window = !options_.headless && !script && displayAvailable();
    if (const int status = setUp(window)) return status;
    if (window) return runWindow();
    if (!options_.headless && !script) return runBuiltInWalk(kNoWindowReason);
    if (!options_.headless) engine::log("lumisette: a script runs on the virtual clock; running headless");
    return runHeadless(std::move(script), {});
}

void Runner::observe(double t, const engine::trace::Event& event) {
    using Phase = engine::trace::ScenePhase::Phase;
    if (std::holds_alternative<engine::trace::Quit>(event)) {
        // The run's end: the frames of the screens still up, just before the "quit" that ends
        // the trace.
        while (drawn_ && !frameTimes_.empty()) {
            const std::string screen = frameTimes_.front().first;
            writeFrames(screen, t);
        }
        return;
    }
    const auto& scene = std::get<engine::trace::ScenePhase>(event);
    if (player_) player_->observe(t, scene);
    if (recorder_) recorder_->observe(t, scene);
    if (!drawn_) return;
    if (scene.phase == Phase::Show) drawingScreen_ = scene.name;
    if (scene.phase == Phase::Exit) writeFrames(scene.name, t);
}

// A "frames" line for the screen's frames so far, written straight after the line being traced
// (the trace's own emit is busy with that line).
void Runner::writeFrames(const std::string& screen, double t) {
    auto it = std::find_if(frameTimes_.begin(), frameTimes_.end(), [&](const auto& f) { return f.first == screen; });
    if (it == frameTimes_.end()) return;
    std::vector<double> ms = std::move(it->second);
    // Removed so that a later visit to the same screen starts a new count.
    frameTimes_.erase(it);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    // The value at the rounded rank in the sorted list: for 20 frames and q = 0.95 it is 0.95 * 19
    // + 0.5 = 18.55, so index 18, the second longest.
    auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
    auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    // An even count has no middle frame, so the two in the middle are averaged: 2, 4, 6 and 10
    // give 5.
    const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    nlohmann::ordered_json j;
    j["t"] = t;
    j["ev"] = "frames";
    j["screen"] = screen;
    j["n"] = ms.size();
    j["median_ms"] = round3(median);
    j["p95_ms"] = round3(at(0.95));
    j["max_ms"] = round3(ms.back());
    trace_->write(j.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
}

// --draw: the frame composed as the window would at the frame size; only the composing (the
// draw list and the compositor) is timed.
void Runner::drawFrame() {
    auto& director = engine::director();
    const auto start = std::chrono::steady_clock::now();
    engine::DrawList list;
    director.buildDrawList(list);
    host_->drawOverlay(list);
    drawn_->setDesignSize(director.designSize());
    drawn_->resize(options_.width, options_.height);
    drawn_->draw(list);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (drawingScreen_.empty()) return;
    auto it = std::find_if(frameTimes_.begin(), frameTimes_.end(), [&](const auto& f) { return f.first == drawingScreen_; });
    if (it == frameTimes_.end()) it = frameTimes_.insert(frameTimes_.end(), {drawingScreen_, {}});
    it->second.push_back(ms);
}

bool Runner::launch() {
    if (game_->launch()) return true;
    std::fprintf(stderr, "lumisette: the application did not start\n");
    return false;
}

void Runner::afterFrame() {
    if (drawn_ && !engine::director().hasEnded()) drawFrame();
    if (player_) player_->afterFrame();
    if (sound_) writeSound();
}

// Called after each frame of the virtual clock, the first (dt 0) included, once the script has
// acted on it: the frame that shows at time t sounds from sample t * 44,100, so what the game
// (or the script's background and foreground) started in it starts there, and its trace
// event's "t" and the sound agree to the sample.
void Runner::writeSound() {
    std::int16_t frames[kFrameSound * engine::Mixer::kChannels];
    engine::audio().mix(frames, kFrameSound);
    sound_->write(frames, kFrameSound);
}

void Runner::closeSound() {
    if (!sound_) return;
    const engine::SoundCache& cache = engine::audio().mixer()->cache();
    engine::logf("sound: %llu frames (%.1f s) written to %s; %d sound files decoded, the decoded sounds peaked at "
                 "%.2f MiB",
                 static_cast<unsigned long long>(sound_->framesWritten()),
                 static_cast<double>(sound_->framesWritten()) / engine::Mixer::kRate, options_.audioOut.c_str(),
                 cache.decodes(), static_cast<double>(cache.peakBytes()) / (1024.0 * 1024.0));
    if (!sound_->close()) {
        std::fprintf(stderr, "lumisette: --audio-out: %s was not written in full\n", options_.audioOut.c_str());
        soundFailed_ = true;
    }
    sound_.reset();
}

int Runner::runHeadless(std::optional<Script> script, const fs::path& outputDir) {
    auto& director = engine::director();
    const bool scripted = script.has_value();
    if (scripted) {
        ScriptPlayer::Hooks hooks;
        hooks.background = [this] { toBackground(); };
        hooks.foreground = [this] { toForeground(); };
        hooks.host = [this](const std::string& json) { fromHost(json); };
        hooks.reload = [this] { return reload(); };
        hooks.outputDir = !outputDir.empty() ? outputDir : options_.shots.empty() ? fs::path(".") : fs::path(options_.shots);
        hooks.frameStep = kFrameStep;
        hooks.lenient = options_.lenient;
        player_ = std::make_unique<ScriptPlayer>(std::move(*script), std::move(hooks));
    }
    if (options_.draw) drawn_ = std::make_unique<engine::Compositor>();
    if (!options_.audioOut.empty()) {
        sound_ = std::make_unique<engine::WavWriter>();
        if (!sound_->open(options_.audioOut, engine::Mixer::kRate, engine::Mixer::kChannels)) {
            sound_.reset();
            return fail("--audio-out: cannot write " + options_.audioOut);  // the reason is warned above
        }
    }
    if (!launch()) {
        closeSound();
        return 1;
    }

    const double end = options_.until ? *options_.until
                                      : scripted ? std::numeric_limits<double>::infinity() : kDefaultRun;
    engine::HeadlessBackend backend(kFrameStep);
    backend.start();
    afterFrame();
    double waitingSince = -1.0;
    int status = 0;
    while (!director.hasEnded()) {
        if (scripted && player_->finished() && !options_.until) {
            backend.stepFrame();  // the script's last input is delivered on this frame
            afterFrame();
            break;
        }
        if (director.time() + kFrameStep * 0.5 >= end) break;
        // While the network is busy the virtual clock keeps to real time, so answers come
        // when they would on a phone instead of after the screens have raced on.
        if (engine::net::pendingTransfers() > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameStep));
        host_->poll(director.time() + kFrameStep);
        backend.stepFrame();
        afterFrame();
        if (scripted && !player_->fault().empty()) {
            std::fprintf(stderr, "%s\n", player_->fault().c_str());
            status = 1;
            break;
        }
        if (scripted && !options_.until && player_->isWaitingForScene()) {
            if (waitingSince < 0.0) waitingSince = director.time();
            if (director.time() - waitingSince > kLongestSceneWait) {
                const Command* c = player_->current();
                std::fprintf(stderr, "script %s:%d: %s did not get ready within %.0f s; stopping\n",
                             player_->scriptFile().c_str(), c->line, c->when.scene.c_str(), kLongestSceneWait);
                status = 1;
                break;
            }
        } else {
            waitingSince = -1.0;
        }
    }
    if (scripted && status == 0 && !player_->fault().empty()) {
        // The script's last step could not act.
        std::fprintf(stderr, "%s\n", player_->fault().c_str());
        status = 1;
    }
    if (scripted && !player_->finished() && status == 0 && !director.hasEnded()) {
        std::fprintf(stderr, "script %s:%d: not reached before --until %g\n", player_->scriptFile().c_str(),
                     player_->current()->line, end);
        if (!options_.lenient) status = 1;
    }
    endRecording();
    closeSound();  // after the last frame's sound; the trace's "quit" stays its last line
    director.end();
    failures_ += scripted ? player_->failedOutputs() : 0;
    if (status == 0 && soundFailed_) status = 1;
    if (status == 0 && failures_ > 0) {
        std::fprintf(stderr, "lumisette: %d picture(s) or dump(s) were not written\n", failures_);
        status = 1;
    }
    player_.reset();
    return status;
}

// Needs setUp done, since the folder may lie below dataFolder_; why is the reason printed for the
// user.
int Runner::runBuiltInWalk(const char* why) {
    // One folder, reused: --shots, or <data>/screenshots. The last walk's pictures go first.
    const fs::path folder = fs::absolute(options_.shots.empty() ? dataFolder_ / "screenshots" : fs::path(options_.shots));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return fail("cannot make the folder " + folder.string() + " for the screenshots", 1);
    // Names that do not fit the walk's pattern stay, so a --shots folder may hold other files.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (isWalkPicture(entry.path().filename().string())) fs::remove(entry.path(), ec);
    // Standard output may carry the trace; the folder's name then goes to stderr.
    std::FILE* say = options_.trace == "-" ? stderr : stdout;
    std::fprintf(say, "lumisette: %s; walking through every screen headless\n", why);
    std::fprintf(say, "lumisette: screenshots in %s\n", folder.c_str());
    std::fflush(say);
    ParseResult walk = parseScript(walkScript(runsDemo(options_)), "(built-in walk)", screenNames(runsDemo(options_)));
    if (walk.error) return fail(walk.error->message(), 1);
    return runHeadless(std::move(walk.script), folder);
}

int Runner::runWindow() {
#ifdef LUMI_HAVE_SDL
    {
        engine::SdlBackend backend;
        if (!backend.open(options_.width, options_.height, "Lumisette")) return fail("the window did not open", 1);
        backend.overlay = [this](engine::DrawList& list) { host_->drawOverlay(list); };
        // Minimising the window is the phone's background; restoring it, the foreground.
        backend.onForeground = [this](bool foreground) {
            if (foreground) toForeground();
            else toBackground();
        };
        backend.onReload = [this] { reload(); };
        // The game's sound through the machine's audio device, pulled on SDL's audio thread;
        // silent, with one line, where none opens. Closed with the window, before the game.
        engine::SdlAudioDevice sound(engine::audio().mixer());
        if (!launch()) return 1;
        backend.run([this](double) {
            auto& director = engine::director();
            host_->poll(director.time() + director.animationInterval());
            afterFrame();
        });
        endRecording();
        engine::director().end();
        return 0;
    }
#else
    return runBuiltInWalk(kNoWindowReason);
#endif
}

}  // namespace desktop
