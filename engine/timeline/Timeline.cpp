#include "engine/timeline/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneData.h"

namespace engine {
namespace {

// Summed frame steps land a hair below whole frames; this much counts as the next frame.
constexpr double kFrameSlack = 1e-4;
// A huge step never fires the last-frame callback more often than this.
constexpr int kMaxLoopsPerStep = 64;

float shape(KeyEase e, float t) {
    switch (e) {
    case KeyEase::Linear: return t;
    case KeyEase::SineIn: return ease(Curve::SineIn, t);
    case KeyEase::SineOut: return ease(Curve::SineOut, t);
    case KeyEase::SineInOut: return ease(Curve::SineInOut, t);
    case KeyEase::BackOut: return ease(Curve::BackOut, t);
    case KeyEase::Step: return 0.f;
    }
    return t;
}

unsigned char toByte(float v) { return static_cast<unsigned char>(std::clamp(std::round(v), 0.f, 255.f)); }

// The key that holds at `frame` and the next one with the eased progress between them.
struct Sample {
    const TrackKey* from;
    const TrackKey* to;
    float t;
};

Sample sample(const Track& track, int frame, bool stepped) {
    const auto& keys = track.keys;
    if (frame <= keys.front().frame) return {&keys.front(), &keys.front(), 0.f};
    if (frame >= keys.back().frame) return {&keys.back(), &keys.back(), 0.f};
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const TrackKey& k) { return f < k.frame; });
    const TrackKey& to = *next;
    const TrackKey& from = *(next - 1);
    if (stepped) return {&from, &from, 0.f};
    const float t = static_cast<float>(frame - from.frame) / static_cast<float>(to.frame - from.frame);
    return {&from, &to, shape(from.ease, t)};
}

float mix(const Sample& s, int i) { return s.from->value[i] + (s.to->value[i] - s.from->value[i]) * s.t; }

}  // namespace

struct Timeline::Binding {
    Weak<Node> node;
    std::string picture;  // the picture this timeline set last (set again only on a change)
};

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<TimelineData>();
}

Timeline::~Timeline() = default;

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind();
    if (shown_) show(frame_);
}

void Timeline::bind() {
    bindings_.clear();
    bindings_.resize(data_->tracks.size());
    if (!target_) return;
    for (size_t i = 0; i < data_->tracks.size(); ++i) {
        const std::string& name = data_->tracks[i].node;
        Node* node = target_->name() == name ? target_ : target_->findDescendant(name);
        if (!node) {
            reportMissing("child", name);
            continue;
        }
        bindings_[i].node = node->weak();
    }
}

void Timeline::play(std::string_view animation, bool loop) {
    const Animation* a = data_->find(animation);
    if (!a) {
        reportMissing("animation", animation);
        return;
    }
    gotoFrameAndPlay(a->start, a->end, loop);
}

void Timeline::gotoFrameAndPlay(int start, int end, bool loop) {
    start_ = std::max(start, 0);
    end_ = std::max(end, start_);
    loop_ = loop;
    playing_ = true;
    paused_ = false;
    elapsed_ = 0.0;
    ++playGeneration_;
    show(start_);
}

void Timeline::gotoFrameAndPause(int frame) {
    frame = std::max(frame, 0);
    paused_ = true;
    ++playGeneration_;
    if (playing_ && frame >= start_ && frame <= end_) {
        elapsed_ = (frame - start_) / static_cast<double>(data_->fps);
    } else {
        // Outside the last play: resuming plays on from here to the end of the timeline's frames.
        start_ = frame;
        end_ = frame;
        for (const auto& a : data_->animations) end_ = std::max(end_, a.end);
        elapsed_ = 0.0;
        loop_ = false;
        playing_ = true;
    }
    show(frame);
}

void Timeline::pause() { paused_ = true; }

void Timeline::resume() { paused_ = false; }

bool Timeline::isPlaying() const { return playing_ && !paused_; }

int Timeline::currentFrame() const { return frame_; }

bool Timeline::hasAnimation(std::string_view name) const { return data_->find(name) != nullptr; }

float Timeline::animationDuration(std::string_view name) const {
    const Animation* a = data_->find(name);
    return a ? static_cast<float>(a->end - a->start) / data_->fps : 0.f;
}

void Timeline::setLastFrameCallback(std::function<void()> callback) { lastFrame_ = std::move(callback); }

void Timeline::step(float dt) {
    if (!playing_ || paused_ || !target_) return;
    const double fps = data_->fps;
    const long long before = static_cast<long long>(std::floor(elapsed_ * fps + kFrameSlack));
    elapsed_ += dt;
    const long long offset = static_cast<long long>(std::floor(elapsed_ * fps + kFrameSlack));
    const long long length = static_cast<long long>(end_) - start_;  // frames after the start one
    const unsigned generation = playGeneration_;
    if (!loop_) {
        if (offset < length) {
            if (offset != before) show(static_cast<int>(start_ + offset));
            return;
        }
        show(end_);
        playing_ = false;
        if (lastFrame_) {
            auto callback = lastFrame_;  // the callback may replace itself
            callback();
        }
        return;
    }
    // Looping: a cycle is length + 1 frames; each crossing of a cycle's end counts as an end
    // shown, even when a long step (a 60 fps file on a 30 fps clock) skips over the end frame.
    if (offset == before) return;
    const long long period = length + 1;
    const long long endsBefore = (before + 1) / period;  // ends reached at offsets <= before
    const long long endsNow = (offset + 1) / period;
    show(static_cast<int>(start_ + offset % period));
    // Keep the clock small so it never loses precision over a long loop.
    if (offset >= period) {
        const long long cycles = offset / period;
        elapsed_ -= static_cast<double>(cycles * period) / fps;
    }
    const long long ends = std::min<long long>(endsNow - endsBefore, kMaxLoopsPerStep);
    for (long long i = 0; i < ends && lastFrame_; ++i) {
        auto callback = lastFrame_;
        callback();
        if (generation != playGeneration_ || !playing_) return;
    }
}

void Timeline::show(int frame) {
    frame_ = frame;
    shown_ = true;
    if (!target_) return;
    for (size_t i = 0; i < bindings_.size() && i < data_->tracks.size(); ++i) {
        Ref<Node> node = bindings_[i].node.lock();
        if (!node) continue;
        const Track& track = data_->tracks[i];
        switch (track.property) {
        case TrackProperty::Position: {
            const Sample s = sample(track, frame, false);
            node->setPosition(mix(s, 0), mix(s, 1));
            break;
        }
        case TrackProperty::Scale: {
            const Sample s = sample(track, frame, false);
            node->setScale(mix(s, 0), mix(s, 1));
            break;
        }
        case TrackProperty::Rotation: node->setRotation(mix(sample(track, frame, false), 0)); break;
        case TrackProperty::Opacity: node->setOpacity(toByte(mix(sample(track, frame, false), 0))); break;
        case TrackProperty::Color: {
            const Sample s = sample(track, frame, false);
            node->setColor({toByte(mix(s, 0)), toByte(mix(s, 1)), toByte(mix(s, 2))});
            break;
        }
        case TrackProperty::Visible: node->setVisible(sample(track, frame, true).from->flag); break;
        case TrackProperty::Picture: {
            const std::string& picture = sample(track, frame, true).from->text;
            if (picture == bindings_[i].picture) break;
            bindings_[i].picture = picture;
            if (auto* sprite = dynamic_cast<Sprite*>(node.get())) sprite->setTexture(picture);
            break;
        }
        }
    }
}

}  // namespace engine
