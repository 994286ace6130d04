#pragma once
// Depends on: core, events, platform, render, scene.
//
// The director runs the game: the view and its design resolution, the running scene and the
// 0.5 s fade between scenes, the frame loop on a fixed step, and the services every screen uses
// (event dispatcher, files, texture cache, host bridge, random source).
//
// One frame, in order: queued input is delivered (not while a scene change fades), queued
// main-thread tasks run, the actions of running nodes are stepped by dt, the fade advances, and
// a scene change asked for during the frame starts. The backend then draws.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"

namespace engine {

class Node;
class Scene;
class DrawList;

// How the design area maps onto the frame. The game uses ExactFit: stretched to the whole
// frame, independently in width and height.
enum class ResolutionPolicy { ExactFit, ShowAll };

// The platform's drawing surface, created once by the application (or reused when present).
struct View {
    std::string name;
};

class Director {
public:
    // The engine object makes the director; code reaches the running one with engine::director().
    Director();
    ~Director() { reset(); }
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- view
    View* view() { return view_ ? view_.get() : nullptr; }
    void setView(const View& view);
    // The surface's size in pixels, set by the backend (default 960 x 640). It and the design
    // size are passed on to the texture cache, which takes the pictures made for that density.
    void setFrameSize(Size pixels);
    Size frameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size designSize() const { return stage_.designSize(); }
    Size visibleSize() const { return stage_.designSize(); }
    Vec2 visibleOrigin() const { return {0.f, 0.f}; }
    // Frame pixels per design point.
    float viewScaleX() const { return frameSize().width / designSize().width; }
    float viewScaleY() const { return frameSize().height / designSize().height; }
    // A point in frame pixels (origin top-left) as design points (origin bottom-left).
    Vec2 frameToDesign(Vec2 pixels) const;
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // Seconds a frame (1/30 for the game).
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }

    // --- scenes
    // The first scene: shown with no transition on the next frame.
    void runWithScene(Ref<Scene> scene);
    // Replaces the running scene through a fade of `seconds` through black.
    void replaceScene(Ref<Scene> scene, float seconds = 0.5f);
    Scene* runningScene() const { return running_.get(); }
    bool isInTransition() const { return static_cast<bool>(transition_.incoming); }
    // The screen the player is on or about to see: the scene asked for last and not yet
    // started, else the one fading in, else the running one; null before the first scene.
    Scene* latestScene() const;

    // --- frame loop
    // Advances the clock by dt and, while the loop runs, plays one frame.
    void advance(float dt);
    double time() const { return time_; }  // virtual seconds since launch
    long frameCount() const { return frames_; }
    // Background / foreground: the loop stops (everything frozen) and starts again.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Ends the game: the backend stops after this frame.
    void end();
    bool hasEnded() const { return ended_; }
    // Input from the backend, delivered at the start of the next frame.
    void queueInput(const InputEvent& event);
    // Told of every input as it is queued, from any backend or script (the runner's recorder);
    // null: nobody.
    void setInputObserver(std::function<void(const InputEvent&)> observer) { inputObserver_ = std::move(observer); }
    // A task for the main thread, from any thread; runs at the start of the next frame.
    void runOnMainThread(std::function<void()> task);

    // --- drawing
    // What the player sees this frame: the scene(s) and the fade's black veil.
    void buildDrawList(DrawList& list);

    // --- services
    EventDispatcher& eventDispatcher() { return dispatcher_; }
    // The nodes' shared state: design size, the nodes whose actions are stepped.
    Stage& stage() { return stage_; }
    FileUtils& files() { return files_; }
    TextureCache& textureCache() { return textures_; }
    HostBridge& host() { return host_; }
    Random& random() { return random_; }
    // URL opening is the platform's; traced as a "url" event.
    void openURL(const std::string& url);
    void setUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }

    // Drops every scene, node, listener and queued task and the view, and restarts the clock
    // (tests, start-up).
    void reset();

private:
    void advanceTransition(float dt);
    void startPendingScene();

    std::unique_ptr<View> view_;
    Size frameSize_{960.f, 640.f};
    bool displayStats_ = false;
    double interval_ = 1.0 / 30.0;

    Ref<Scene> running_;
    Ref<Scene> pending_;
    float pendingFade_ = 0.f;
    bool pendingIsFirst_ = false;
    struct Transition {
        Ref<Scene> outgoing;
        Ref<Scene> incoming;
        float duration = 0.f;
        double elapsed = 0.0;
    } transition_;

    double time_ = 0.0;
    long frames_ = 0;
    bool animating_ = true;
    bool ended_ = false;

    std::vector<InputEvent> input_;
    std::function<void(const InputEvent&)> inputObserver_;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::vector<std::function<void()>> runningTasks_;

    Stage stage_;
    EventDispatcher dispatcher_;
    FileUtils files_;
    TextureCache textures_{files_};
    HostBridge host_;
    Random random_;
    std::function<void(const std::string&)> urlOpener_;
};

// The running engine's director (the engine object owns it); only while an engine runs.
Director& director();

}  // namespace engine
