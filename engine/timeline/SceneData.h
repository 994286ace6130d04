#pragma once
// Depends on: actions, core.
//
// The validated content of a scene file, shared by every tree and timeline built from it.
// Internal to the engine: SceneReader fills it, Timeline plays it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

enum class NodeKind { Node, Sprite, Skeleton, Bone, Particles, Button };

struct NodeDesc {
    std::string name;
    NodeKind kind = NodeKind::Node;
    Vec2 position;
    bool hasAnchor = false;
    Vec2 anchor;
    bool hasSize = false;
    Size size;
    Vec2 scale{1.f, 1.f};
    float rotation = 0.f;  // degrees, clockwise
    unsigned char opacity = 255;
    Color3B color;
    bool visible = true;
    int z = 0;
    std::string picture;                     // sprites
    std::string normal, pressed, disabled;   // buttons
    std::string file;                        // particles
    std::vector<NodeDesc> children;
};

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Picture };

// How a key's segment runs to the next key.
enum class KeyEase { Linear, SineIn, SineOut, SineInOut, BackOut, Step };

struct TrackKey {
    int frame = 0;
    float value[3] = {0.f, 0.f, 0.f};  // numbers: x/y, sx/sy, degrees, opacity, r/g/b
    bool flag = true;                  // visible
    std::string text;                  // picture
    KeyEase ease = KeyEase::Linear;
};

struct Track {
    std::string node;
    TrackProperty property = TrackProperty::Position;
    std::vector<TrackKey> keys;  // non-empty, sorted by frame
};

struct Animation {
    std::string name;
    int start = 0;
    int end = 0;
};

struct TimelineData {
    std::string file;  // the name it was loaded under, for messages
    float fps = 60.f;
    std::vector<Animation> animations;
    std::vector<Track> tracks;

    const Animation* find(std::string_view name) const {
        for (const auto& a : animations)
            if (a.name == name) return &a;
        return nullptr;
    }
};

struct SceneDoc {
    NodeDesc root;
    std::shared_ptr<const TimelineData> timeline;
    std::vector<std::string> pictures;  // every picture the file names, once each
};

}  // namespace engine
