#pragma once
// Depends on: core.
//
// The compositor: draws a frame's DrawList into a frame buffer, the same way for the window,
// screenshots and captures. The design area (960 x 640 points, y up) is stretched onto the
// frame with exact fit (x scale = frame width / design width, y likewise); the frame's rows run
// top to bottom.
//
// Pictures are blended over with their full affine transform; a picture that only moves by
// whole pixels is copied with nearest sampling, anything rotated or scaled is sampled bilinearly
// (turned pictures by the turned sampler, upright ones by the upright sampler, UprightSampler.h).
// An upright picture drawn at the same scale and place (to 1/256 of a pixel, or moved by whole
// pixels) on two frames in a row is sampled once into a copy at the frame's scale, blended
// untransformed from then on, within a byte budget: the same pixels, without the sampling. A
// picture made at 2x (Texture::scale) is drawn at half its pixel size in points.
// Quads without a texture are solid colour fills (the fade's veil), and so are pictures of a
// single colour (a dimmer stretched over the screen). Whatever lies under an opaque picture or
// fill covering the whole frame is not drawn at all.
//
// Large frames are drawn in bands of rows on a small pool of worker threads owned by the
// compositor; the pixels are the same as drawn by one thread. Pictures' lazily made state
// (tinted copies, what is known of their pixels) is shared safely between compositors.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class WorkerPool;

class Compositor {
public:
    Compositor();
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // The frame buffer's size in pixels (at least 1 x 1); the content is undefined until drawn.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // The design area mapped onto the frame, in points (960 x 640 unless set).
    void setDesignSize(Size points);
    Size designSize() const { return design_; }
    // The colour under everything, opaque 0xRRGGBB (cream 0xfff4e0 unless set).
    void setBackground(std::uint32_t rgb);
    // Threads that draw a large frame, the caller included: 0 (the default) picks from the
    // machine's hardware threads, at most kMostThreads; 1 draws on the calling thread only.
    void setThreads(unsigned threads);
    static constexpr unsigned kMostThreads = 8;
    // Bytes kept for upright pictures sampled at the frame's scale once and blended on later
    // frames (0: every picture is sampled on every frame); the pixels are the same either way.
    void setCopyBudget(std::size_t bytes);
    std::size_t copyBytes() const;
    static constexpr std::size_t kDefaultCopyBudget = 48u << 20;  // three 2560 x 1600 frames

    // Clears the frame to the background and draws the list in order.
    void draw(const DrawList& list);
    // Draws the list over what the frame holds (the runner's overlays).
    void drawOver(const DrawList& list);

    // The frame: premultiplied ARGB32, rows top to bottom, `width()` pixels a row.
    const std::uint32_t* pixels() const { return frame_.data(); }
    // One pixel as premultiplied 0xAARRGGBB; 0 outside the frame.
    std::uint32_t pixel(int x, int y) const;
    // Writes the frame as an RGBA PNG; false (with a log line) when the file cannot be written.
    bool writePng(const std::filesystem::path& path) const;

    // Writes premultiplied ARGB32 pixels as an RGBA PNG (straight alpha). Safe on any thread;
    // on failure returns false and, when `error` is given, the reason in it (it logs nothing).
    static bool writePngFile(const std::filesystem::path& path, const std::uint32_t* pixels, int width,
                             int height, std::string* error = nullptr);

private:
    struct Plan;
    struct ScaledCopies;
    void compose(const DrawList& list, bool clear);
    void fillCopies(bool threaded);
    void planQuad(const DrawQuad& q);
    void planFill(const DrawQuad& q);
    void keepOnlyLast();
    void drawBand(int y0, int y1);

    int width_ = 0;
    int height_ = 0;
    Size design_{960.f, 640.f};
    std::uint32_t background_ = 0xfffff4e0u;
    std::vector<std::uint32_t> frame_;
    std::unique_ptr<Plan> plan_;
    std::unique_ptr<ScaledCopies> scaled_;
    std::size_t copyBudget_ = kDefaultCopyBudget;
    long frameCount_ = 0;
    unsigned threads_ = 0;
    std::unique_ptr<WorkerPool> pool_;  // made on the first large frame
};

}  // namespace engine
