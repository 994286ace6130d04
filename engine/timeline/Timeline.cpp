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

// A track's node and what this timeline wrote to it last: a track writes its node only when its
// value changes (or a play or goto starts), so two timelines of one file can run on one node
// without undoing each other's held values.
struct Timeline::Binding {
    Weak<Node> node;
    bool written = false;
    float value[3] = {0.f, 0.f, 0.f};
    bool flag = true;
    std::string text;

    bool same(const float v[3], bool f, const std::string& t) const {
        return written && value[0] == v[0] && value[1] == v[1] && value[2] == v[2] && flag == f && text == t;
    }
};

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<TimelineData>();
}

Timeline::~Timeline() = default;

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind();
    if (shown_) show(frame_, true);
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
    show(start_, true);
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
    show(frame, true);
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

void Timeline::show(int frame, bool force) {
    frame_ = frame;
    shown_ = true;
    if (!target_) return;
    static const std::string kNoText;
    for (size_t i = 0; i < bindings_.size() && i < data_->tracks.size(); ++i) {
        Binding& b = bindings_[i];
        if (b.node.expired()) continue;
        const Track& track = data_->tracks[i];
        const bool stepped = track.property == TrackProperty::Visible || track.property == TrackProperty::Picture;
        const Sample s = sample(track, frame, stepped);
        const float v[3] = {mix(s, 0), mix(s, 1), mix(s, 2)};
        const bool flag = s.from->flag;
        const std::string& text = track.property == TrackProperty::Picture ? s.from->text : kNoText;
        if (!force && b.same(v, flag, text)) continue;
        Ref<Node> node = b.node.lock();
        const bool pictureChanged = !b.written || b.text != text;
        b.written = true;
        std::copy(v, v + 3, b.value);
        b.flag = flag;
        b.text = text;
        switch (track.property) {
        case TrackProperty::Position: node->setPosition(v[0], v[1]); break;
        case TrackProperty::Scale: node->setScale(v[0], v[1]); break;
        case TrackProperty::Rotation: node->setRotation(v[0]); break;
        case TrackProperty::Opacity: node->setOpacity(toByte(v[0])); break;
        case TrackProperty::Color: node->setColor({toByte(v[0]), toByte(v[1]), toByte(v[2])}); break;
        case TrackProperty::Visible: node->setVisible(flag); break;
        case TrackProperty::Picture:
            // Swapping a picture costs a cache look-up; only a real change does it.
            if (force || pictureChanged)
                if (auto* sprite = dynamic_cast<Sprite*>(node.get())) sprite->setTexture(text);
            break;
        }
    }
}

}  // namespace engine
