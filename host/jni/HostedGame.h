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
// other calls refuse to run off the main thread, and a step or a draw from inside a call into
// the game (the host's onMessage) is refused as well.
//
// Locks: every call that runs engine code, starts the game or ends it holds the lifecycle lock
// (one recursive lock: a call made from inside the host's onMessage is on the same thread) for
// its whole length, so two threads creating or destroying at once take turns. A call from
// another thread that only queues takes the queue's short lock instead, so it never waits for a
// step. The queue from the host is bounded (kMostQueued entries, kMostQueuedBytes of text): over
// it the newest are dropped, counted, and named in one warn line at the next step.
//
// Every refusal is a warn line naming the call and why (stderr, the trace, DATA/lumisette.log
// while a game runs, and the system log on Android).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/render/Compositor.h"

class Game;

namespace engine {
class Mixer;
}

namespace jni {

// The longest text the bridge takes from the host (bytes of UTF-8); a longer one is refused at
// the boundary and never queued.
inline constexpr std::size_t kLongestMessage = 64 * 1024;
// The bound of the queue from the host to the main thread.
inline constexpr std::size_t kMostQueued = 1000;
inline constexpr std::size_t kMostQueuedBytes = 1024 * 1024;

// A warn line of the boundary: the engine's log (stderr, trace, log file) and, on Android, the
// system log.
void warnAtBoundary(std::string_view text);
void warnAtBoundaryf(const char* format, ...) __attribute__((format(printf, 1, 2)));

class HostedGame {
public:
    // The host's receiving ends; called on the main thread only.
    struct Outlets {
        std::function<void(const std::string& json)> message;
        std::function<void(const std::string& url)> openUrl;
        // The game has ended (the player said yes to quitting); called once, from the step in
        // which it ended.
        std::function<void()> quit;
    };

    // One call from the host into the library: holds the lifecycle lock while it lives.
    class Call {
    public:
        explicit Call(const char* name);
        // The running game when called on its main thread; otherwise null, with a warn line
        // naming the call (no game, or another thread).
        HostedGame* game() const { return game_; }

    private:
        std::unique_lock<std::recursive_mutex> lock_;
        HostedGame* game_ = nullptr;
    };

    // Starts the game on the calling thread; false (with a warn line) when one runs already,
    // the size is not positive or the application does not start.
    static bool start(const std::filesystem::path& assets, const std::filesystem::path& data, int width,
                      int height, Outlets outlets);
    // Ends the game (on its main thread) by destroying its engine object; a later start is a
    // clean game. From inside a call into the game (the host's onMessage) it is done
    // when that call returns.
    static void stop();

    // --- from any thread (queued unless on the main thread)
    // A bridge text from the host; refused when longer than kLongestMessage.
    static void receive(std::string json);
    // phase: 0 began, 1 moved, 2 ended, 3 cancelled; a point in frame pixels, origin top left.
    static void touch(int phase, int finger, float x, float y);
    // An Android key code; 4 is the back key.
    static void key(int androidKeyCode, bool down);
    // The running game's mixer, for the host's audio thread: it mixes into its own copy, so a
    // game that ends meanwhile cannot take it away mid-call. Null when no game runs. Takes only
    // the slot's short lock (never waits for a step) and logs nothing.
    static std::shared_ptr<engine::Mixer> mixer();

    // --- on the main thread, inside a Call

    // Advances the clock by `seconds`, played in whole frames of 1/30 s (the rest is carried
    // to the next step). Queued texts are delivered first. After the game has ended (and the
    // host was told through the quit outlet) it does nothing.
    void step(double seconds);
    void resize(int width, int height);
    void pause();
    void resume();
    // Draws the frame into `rgba` (premultiplied RGBA bytes, top row first) and returns true;
    // false when nothing new was written: the same buffer already holds this frame, or
    // `capacity` is smaller than width * height * 4 (a warn line).
    bool draw(std::uint8_t* rgba, std::size_t capacity);
    int width() const { return width_; }
    int height() const { return height_; }

    ~HostedGame();

private:
    // One entry of the queue for the main thread.
    struct Task {
        std::function<void()> run;
        std::size_t bytes = 0;  // counted against kMostQueuedBytes
        bool message = false;   // a host text (else a touch, a key or the game's own URL)
    };

    HostedGame(Outlets outlets, int width, int height);
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // Runs `task` on the running game's main thread: now when called there (and, with
    // `deferInside`, outside a call into the game), otherwise queued for the next step.
    static void post(const char* call, Task task, bool deferInside);
    // Queues under the queue's lock; false when the bound is reached (the task is counted as
    // dropped). The game's own tasks (`bounded` false) are always taken.
    bool enqueue(Task task, bool bounded);
    void reportDropped();
    void drainQueues();
    void sendOut(const std::string& json);
    void openUrlOut(const std::string& url);

    Outlets outlets_;
    std::thread::id mainThread_;
    int width_;
    int height_;
    double carried_ = 0.0;  // seconds not yet played as a frame
    int depth_ = 0;         // calls into the game under way on the main thread
    bool quitTold_ = false; // the quit outlet was called: the game is over
    std::unique_ptr<Game> game_;
    std::shared_ptr<engine::Mixer> mixer_;  // under the slot's lock; set while the game runs
    engine::HeadlessBackend clock_;
    engine::Compositor compositor_;
    // What the last draw wrote, and where: a frame already there is not written again.
    std::optional<std::uint64_t> drawnPrint_;
    const std::uint8_t* drawnInto_ = nullptr;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;

    std::mutex queueMutex_;
    std::vector<Task> inbox_;         // host -> game, for the main thread
    std::size_t inboxBytes_ = 0;      // of the bounded entries in inbox_
    std::size_t inboxBounded_ = 0;    // bounded entries in inbox_
    std::size_t droppedMessages_ = 0; // since the last report
    std::size_t droppedInput_ = 0;
    std::vector<std::string> outbox_; // game -> host, sent off the main thread

    friend struct Entered;
};

}  // namespace jni
