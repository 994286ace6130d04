#include "engine/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Events.h"

namespace engine {

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { close(); }

bool SdlBackend::displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1, SDL_WINDOW_HIDDEN);
    const bool ok = probe != nullptr;
    if (probe) SDL_DestroyWindow(probe);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

bool SdlBackend::open(int width, int height, const std::string& title) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        warnf("window: no video (%s)", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!window_ || !renderer_) {
        warnf("window: cannot be opened (%s)", SDL_GetError());
        close();
        return false;
    }
    quit_ = false;
    syncFrameSize();
    return true;
}

void SdlBackend::close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    textureW_ = textureH_ = 0;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

// The frame buffer follows the window's size in pixels (larger than its size in screen
// coordinates on high-density displays).
void SdlBackend::syncFrameSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return;
    Director& d = Director::instance();
    if (d.frameSize() != Size(static_cast<float>(w), static_cast<float>(h)))
        d.setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    if (w == textureW_ && h == textureH_ && texture_) return;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) warnf("window: no frame texture of %dx%d (%s)", w, h, SDL_GetError());
    textureW_ = w;
    textureH_ = h;
}

void SdlBackend::handle(const SDL_Event& e) {
    Director& d = Director::instance();
    auto toDesign = [&](int x, int y) {
        // Mouse positions are in window coordinates; the frame may have more pixels than that.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const Size f = d.frameSize();
        return d.frameToDesign({x * f.width / std::max(ww, 1), y * f.height / std::max(wh, 1)});
    };
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            syncFrameSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_ && onForeground) onForeground(false);
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised_ && onForeground) onForeground(true);
            minimised_ = false;
            break;
        default:
            break;
        }
        break;
    // Mouse events SDL makes up from a touchscreen are left out: the fingers come on their own.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        d.queueInput(TouchInput{TouchInput::Phase::Began, mouseId_, toDesign(e.button.x, e.button.y)});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) d.queueInput(TouchInput{TouchInput::Phase::Moved, mouseId_, toDesign(e.motion.x, e.motion.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        d.queueInput(TouchInput{TouchInput::Phase::Ended, mouseId_, toDesign(e.button.x, e.button.y)});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        const Size f = d.frameSize();
        const Vec2 at = d.frameToDesign({e.tfinger.x * f.width, e.tfinger.y * f.height});
        auto known = fingers_.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            if (known != fingers_.end()) break;
            int id = mouseId_ + 1;  // the lowest touch id no finger holds
            while (std::ranges::any_of(fingers_, [id](const auto& finger) { return finger.second == id; })) ++id;
            fingers_[e.tfinger.fingerId] = id;
            d.queueInput(TouchInput{TouchInput::Phase::Began, id, at});
        } else if (known != fingers_.end()) {
            const bool up = e.type == SDL_FINGERUP;
            d.queueInput(TouchInput{up ? TouchInput::Phase::Ended : TouchInput::Phase::Moved, known->second, at});
            if (up) fingers_.erase(known);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F5) {
            if (e.type == SDL_KEYDOWN && onReload) onReload();
            break;
        }
        const bool back = k == SDLK_ESCAPE || k == SDLK_AC_BACK;
        if (!back && k != SDLK_BACKSPACE) break;
        d.queueInput(KeyInput{back ? KeyCode::Back : KeyCode::Backspace, e.type == SDL_KEYDOWN});
        break;
    }
    default:
        break;
    }
}

bool SdlBackend::pumpEvents() {
    if (!window_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return !quit_;
}

void SdlBackend::present() {
    if (!window_) return;
    syncFrameSize();
    Director& d = Director::instance();
    compositor_.setDesignSize(d.designSize());
    compositor_.resize(textureW_, textureH_);
    d.buildDrawList(list_);
    if (overlay) overlay(list_);
    compositor_.draw(list_);
    if (texture_) {
        SDL_UpdateTexture(texture_, nullptr, compositor_.pixels(), compositor_.width() * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

void SdlBackend::run(std::function<void(double now)> perFrame) {
    if (!window_) return;
    Director& d = Director::instance();
    const double step = d.animationInterval() > 0 ? d.animationInterval() : 1.0 / 30.0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    auto wallNow = [&] { return (SDL_GetPerformanceCounter() - start) / frequency; };

    d.advance(0.f);  // the first frame: the first scene shows
    if (perFrame) perFrame(0.0);
    present();
    double due = step;  // wall time of the next step
    while (!quit_ && !d.hasEnded()) {
        if (!pumpEvents()) break;
        const double now = wallNow();
        if (now < due) {
            SDL_Delay(static_cast<Uint32>(std::max(0.0, (due - now) * 1000.0 - 0.5)));
            continue;
        }
        if (now - due > 0.25) due = now;  // far behind (a stall, a debugger): drop the backlog
        while (due <= now && !d.hasEnded()) {
            d.advance(static_cast<float>(step));
            if (perFrame) perFrame(now);
            due += step;
        }
        if (!minimised_) present();  // nobody sees a minimised window
    }
}

}  // namespace engine
