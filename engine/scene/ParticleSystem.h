#pragma once
// A particle emitter made from a ".plist" file (docs/scene-format.md). Particles live in the
// emitter's own space and are drawn as textured quads. A missing or broken file gives an
// emitter that emits nothing (reported once), so callers never get null.

#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    static Ref<ParticleSystem> create(std::string_view plistFile);
    const char* typeName() const override { return "particles"; }

    // Starts emitting again from the beginning of the emitter's duration.
    void resetSystem();
    // Stops emitting; live particles fade out their lives.
    void stopSystem();
    // Emitting now.
    bool isActive() const;
    int particleCount() const;
    // Whether it starts emitting when it enters the scene (default true, as a file-made emitter).
    void setAutoStart(bool on);

    void draw(DrawList& list, const Affine& world, float opacity) override;
};

}  // namespace engine
