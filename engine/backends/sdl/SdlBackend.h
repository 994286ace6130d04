#pragma once
// Depends on: core, director, events, render.
//
// The SDL2 backend: a resizable window showing the compositor's frame, the mouse as the finger,
// Escape / AC Back as the back key, F5 as a reload, and a real-time loop on the director's fixed
// step.
//
// The frame buffer is the window's size in pixels and the design area is stretched onto it with
// exact fit. The frame is shown as one streaming texture through a hardware renderer, or, where
// GL is drawn in software (a virtual display), put straight onto the window's surface. A frame
// whose draw list is the last one's is neither composed nor shown again.

#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {

class SdlBackend {
public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // True when a display is there and a window can be made; false at once without DISPLAY
    // and WAYLAND_DISPLAY. When true, SDL's video stays started for open().
    static bool displayAvailable();

    // Opens a resizable window of width x height pixels and sets the director's frame size to
    // it; false (with a log line) when no window can be made.
    bool open(int width, int height, const std::string& title);
    bool isOpen() const { return window_ != nullptr; }
    void close();

    // Runs until the window closes or the director ends: Director::advance(step) once per step
    // of wall time (the director's animation interval, 1/30 s), each followed by
    // perFrame(seconds of wall time since run started), then one drawn frame. A loop that falls
    // more than a quarter second behind drops the backlog instead of catching up.
    void run(std::function<void(double now)> perFrame = {});

    // One pass of the loop without waiting: handles pending window events, then draws.
    // Returns false once the window has been closed.
    bool pumpEvents();
    // Draws the director's frame (plus the overlay) and shows it.
    void present();

    // Quads drawn over the game's each frame, in design points (the runner's banner strip and
    // interstitial card).
    std::function<void(DrawList&)> overlay;
    // Called with false when the window is minimised and true when it is restored.
    std::function<void(bool foreground)> onForeground;
    // Called when F5 is pressed (the runner builds the screen again from the files on disk).
    std::function<void()> onReload;

    const Compositor& compositor() const { return compositor_; }

private:
    void handle(const SDL_Event& event);
    void syncFrameSize();
    int mouseId_ = 0;
    // Touchscreen fingers, each its own touch: SDL's finger id -> touch id (1, 2, ...).
    std::map<std::int64_t, int> fingers_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    Compositor compositor_;
    DrawList list_;
    std::optional<std::uint64_t> shown_;  // the fingerprint of the frame on screen
    std::uint64_t openedAt_ = 0;          // SDL ticks (ms) when open() was called
    bool quit_ = false;
    bool mouseDown_ = false;
    bool minimised_ = false;
    bool videoStarted_ = false;
};

}  // namespace engine
