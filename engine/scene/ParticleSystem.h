#pragma once
// Depends on: core, platform, render.
//
// A particle emitter made from a ".plist" file (docs/scene-format.md). Particles live in the
// emitter's own space and are drawn as textured quads. A missing or broken file gives an
// emitter that emits nothing (reported once), so callers never get null.
//
// The emitter advances by itself every frame while it is in the running scene, through a
// stepper of its own: stopAllActions() on the emitter stops only the actions the game gave it.
// Random draws come from the director's random source, so runs repeat with the same seed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // At most this many particles live at once, whatever the file says.
    static constexpr int kMaxParticles = 2000;

    static Ref<ParticleSystem> create(std::string_view plistFile);
    // The same from the text of a plist; `nameForMessages` stands for the file in log lines and
    // reports, and the picture is looked up through the search paths only.
    static Ref<ParticleSystem> createFromText(std::string_view text, std::string_view nameForMessages);
    ParticleSystem();
    ~ParticleSystem() override;
    const char* typeName() const override { return "particles"; }

    // Starts emitting again from the beginning of the emitter's duration; live particles are
    // cleared.
    void resetSystem();
    // Stops emitting; live particles fade out their lives.
    void stopSystem();
    // Emitting now.
    bool isActive() const;
    int particleCount() const;
    // Whether it starts emitting when it enters the scene (default true, as a file-made emitter).
    // Before the emitter has run, false keeps it stopped until resetSystem().
    void setAutoStart(bool on);
    // Whether the file was read (false: a quiet emitter).
    bool isLoaded() const { return loaded_; }

    // Advances emission and particles by dt seconds (called every frame while running).
    void update(float dt);

    void onEnter() override;
    void onExit() override;
    void draw(DrawList& list, const Affine& world, float opacity) override;

    // The emitter's settings as the file gives them (defaults where it is silent).
    struct Config {
        float duration = -1.f;  // seconds; negative: for ever
        int maxParticles = 50;
        float emissionRate = -1.f;  // particles a second; negative: maxParticles / lifespan
        float life = 1.f, lifeVar = 0.f;
        float speed = 100.f, speedVar = 0.f;
        float angle = 90.f, angleVar = 0.f;  // degrees, counter-clockwise from the right
        Vec2 gravity;
        Vec2 positionVar;
        float startSize = 16.f, startSizeVar = 0.f;
        float finishSize = 16.f, finishSizeVar = 0.f;  // finishSize negative: same as the start
        float startColor[4] = {1.f, 1.f, 1.f, 1.f}, startColorVar[4] = {0.f, 0.f, 0.f, 0.f};
        float finishColor[4] = {1.f, 1.f, 1.f, 1.f}, finishColorVar[4] = {0.f, 0.f, 0.f, 0.f};
        std::string texture;  // textureFileName
        bool additive = false;  // blendFuncDestination 1
    };
    const Config& config() const { return config_; }
    // Reads a plist text; false (with `fault` set) when it is not an emitter file.
    static bool parseConfig(std::string_view text, Config& out, std::string& fault);

private:
    struct Particle {
        Vec2 position, velocity;
        float life = 0.f, lifetime = 0.f;  // seconds left, seconds in all
        float size0 = 0.f, size1 = 0.f;
        float color0[4], color1[4];
    };
    void emitOne();
    // Reads the settings and finds the picture (beside `folder` first, when given).
    void load(std::string_view text, std::string_view name, const std::string& folder);

    Config config_;
    bool loaded_ = false;
    bool active_ = false;
    bool hasRun_ = false;  // entered a running scene at least once
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;
    std::vector<Particle> particles_;
    Ref<Texture> texture_;
    Ref<Node> stepper_;  // not in the tree: drives update() every frame while running
};

}  // namespace engine
