#include "engine/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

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
    // Where the window will open, video stays started: starting it again costs more than the
    // probe (75 ms against 21 under a virtual display).
    if (!ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

namespace {

// A GL renderer drawn by the CPU (Mesa's llvmpipe, softpipe or swrast, as under a virtual
// display): uploading the frame to it costs more than putting the frame on the window directly.
bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::string_view(info.name).find("opengl") == std::string_view::npos) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string_view gl(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (gl.find(soft) != std::string_view::npos) return true;
    return false;
}

// Whether GL may be drawn by a GPU here at all: a GPU render node is there and software GL is
// not asked for. (Making a GL renderer only to find it draws in software costs a slow start.)
bool mayHaveHardwareGl() {
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::string_view(soft) != "0")
        return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

}  // namespace

bool SdlBackend::open(int width, int height, const std::string& title) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        warnf("window: no video (%s)", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    openedAt_ = SDL_GetTicks64();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        warnf("window: cannot be opened (%s)", SDL_GetError());
        close();
        return false;
    }
    // The frame is composed by the CPU; a hardware renderer shows it as one streaming texture.
    // Where the only renderer is software, the frame goes onto the window's own surface.
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool wantSurface = forced ? std::string_view(forced) == "software" : !mayHaveHardwareGl();
    if (!wantSurface) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ && !forced && drawsInSoftware(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    // (SDL would otherwise back the surface with a renderer of its own, GL again.)
    if (!renderer_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!renderer_ && !SDL_GetWindowSurface(window_)) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_ && !SDL_GetWindowSurface(window_)) {
        warnf("window: nothing to show frames with (%s)", SDL_GetError());
        close();
        return false;
    }
    if (renderer_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        logf("window: frames shown through the %s renderer", info.name ? info.name : "?");
    } else {
        log("window: frames shown on the window's surface (no hardware renderer)");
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
    shown_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

// The frame buffer follows the window's size in pixels (larger than its size in screen
// coordinates on high-density displays).
void SdlBackend::syncFrameSize() {
    int w = 0, h = 0;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        w = surface->w;
        h = surface->h;
    }
    if (w <= 0 || h <= 0) return;
    Director& d = director();
    if (d.frameSize() != Size(static_cast<float>(w), static_cast<float>(h)))
        d.setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    if (w == textureW_ && h == textureH_ && (texture_ || !renderer_)) return;
    shown_.reset();
    textureW_ = w;
    textureH_ = h;
    if (!renderer_) return;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) warnf("window: no frame texture of %dx%d (%s)", w, h, SDL_GetError());
}

void SdlBackend::handle(const SDL_Event& e) {
    Director& d = director();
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
        case SDL_WINDOWEVENT_EXPOSED:
            shown_.reset();  // the window's content was lost: draw it again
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
            while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& finger) { return finger.second == id; })) ++id;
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
    Director& d = director();
    compositor_.setDesignSize(d.designSize());
    compositor_.resize(textureW_, textureH_);
    list_.clear();
    d.buildDrawList(list_);
    if (overlay) overlay(list_);
    // Nothing on screen changed: the window keeps showing the last frame.
    const std::uint64_t print = list_.fingerprint();
    if (shown_ && *shown_ == print) return;
    shown_ = print;
    compositor_.draw(list_);
    if (renderer_) {
        if (texture_) {
            SDL_UpdateTexture(texture_, nullptr, compositor_.pixels(), compositor_.width() * 4);
            SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w != compositor_.width() || surface->h != compositor_.height()) {
        shown_.reset();  // resized under us: drawn again on the next frame
        return;
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        // The frame's own layout (the X server's usual one): rows are copied as they are.
        const size_t row = static_cast<size_t>(surface->w) * 4;
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                        compositor_.pixels() + static_cast<size_t>(y) * compositor_.width(), row);
    } else {
        SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, compositor_.pixels(),
                          compositor_.width() * 4, format, surface->pixels, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

void SdlBackend::run(std::function<void(double now)> perFrame) {
    if (!window_) return;
    Director& d = director();
    const double step = d.animationInterval() > 0 ? d.animationInterval() : 1.0 / 30.0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    auto wallNow = [&] { return (SDL_GetPerformanceCounter() - start) / frequency; };

    d.advance(0.f);  // the first frame: the first scene shows
    if (perFrame) perFrame(0.0);
    present();
    logf("window: first frame shown %.0f ms after the window was asked for", (SDL_GetTicks64() - openedAt_) * 1.0);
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
