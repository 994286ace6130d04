#pragma once
// The game as the phone's Java host drives it, free of JNI: a lifecycle (start, step, pause,
// resume, stop), input in frame pixels, frames drawn offscreen into RGBA bytes, and the bridge's
// two directions with the threading rules of the host.
//
// Threads: the thread that starts the game is its main thread; every call into the engine
// happens there. A bridge text from the host on another thread, or from inside a call into the
// game (the host answering from its onMessage), is queued and delivered at the start of the
// next step. Texts the game sends from another thread are queued likewise and handed to the
// host's outlet on the main thread. Touches and keys from another thread are queued too; the
// other calls refuse to run off the main thread (with a log line), and a step or a draw from
// inside a call into the game (the host's onMessage) is refused as well.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/render/Compositor.h"

class Game;

namespace jni {

class HostedGame {
public:
    // The host's two receiving ends; called on the main thread only.
    struct Outlets {
        std::function<void(const std::string& json)> message;
        std::function<void(const std::string& url)> openUrl;
    };

    // The running game when called on its main thread; otherwise null, with a log line naming
    // `call` (no game, or another thread).
    static HostedGame* onMainThread(const char* call);
    // Starts the game on the calling thread; false (with a log line) when one runs already,
    // the size is not positive or the application does not start.
    static bool start(const std::filesystem::path& assets, const std::filesystem::path& data, int width,
                      int height, Outlets outlets);
    // Ends the game: destroys its engine object; a later start is a clean game.
    // From inside a call into the game (the host's onMessage) it is done when that call returns.
    static void stop();

    // --- from any thread (queued unless on the main thread)
    // A bridge text from the host.
    static void receive(std::string json);
    // phase: 0 began, 1 moved, 2 ended, 3 cancelled; a point in frame pixels, origin top left.
    static void touch(int phase, int finger, float x, float y);
    // An Android key code; 4 is the back key.
    static void key(int androidKeyCode, bool down);

    // --- on the main thread

    // Advances the clock by `seconds`, played in whole frames of 1/30 s (the rest is carried
    // to the next step). Queued texts are delivered first.
    void step(double seconds);
    void resize(int width, int height);
    void pause();
    void resume();
    // Draws the frame into `rgba` (premultiplied RGBA bytes, top row first); false when
    // `capacity` is smaller than width * height * 4.
    bool draw(std::uint8_t* rgba, std::size_t capacity);
    int width() const { return width_; }
    int height() const { return height_; }

    ~HostedGame();

private:
    HostedGame(Outlets outlets, int width, int height);
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // Runs `task` on the running game's main thread: now when called there (and, with
    // `deferInside`, outside a call into the game), otherwise queued for the next step.
    static void post(const char* call, std::function<void()> task, bool deferInside);
    void drainQueues();
    void sendOut(const std::string& json);
    void openUrlOut(const std::string& url);

    Outlets outlets_;
    std::thread::id mainThread_;
    int width_;
    int height_;
    double carried_ = 0.0;  // seconds not yet played as a frame
    int depth_ = 0;         // calls into the game under way on the main thread
    std::unique_ptr<Game> game_;
    engine::HeadlessBackend clock_;
    engine::Compositor compositor_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> inbox_;  // host -> game, for the main thread
    std::vector<std::string> outbox_;           // game -> host, sent off the main thread

    friend struct Entered;
};

}  // namespace jni
