/*
 * Reads a particle emitter's settings from an XML property list, moves its particles step by step
 * and adds one textured square per visible particle to the draw list. Loading fills config_, marks
 * the emitter loaded and active, and picks a texture. While the emitter is in the running scene,
 * an endless action on a private node calls update(), which ages and moves particles and then
 * emits new ones. Each particle stores its start and end look when it is emitted, and draw()
 * blends between them by age. Stopping ends emission only; live particles run out their time.
 */
#include "engine/scene/ParticleSystem.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// The cache key of the generated dot, which lets emitters without a picture share one texture.
constexpr const char* kSoftDotName = "engine:particleSoftDot";
constexpr int kSoftDotSize = 32;
// 4 x 1048576 bytes; the fault text in parseConfig() states the same limit and must change with
// it.
constexpr size_t kMaxPlistBytes = 4u << 20;

// Steps its emitter every frame; lives on the emitter's private stepper node.
class ParticleTick : public Action {
public:
    explicit ParticleTick(ParticleSystem* owner) : owner_(owner) {}
    void step(float dt) override { owner_->update(dt); }
    // Never done, so Node::stepActions() does not sweep it away and a stopped emitter can be
    // started again.
    bool isDone() const override { return false; }

private:
    // A plain pointer, because the emitter owns the stepper node and the node owns this action; a
    // Ref back would keep all three alive forever.
    ParticleSystem* owner_;
};

// A white dot that fades out towards its rim, for emitters without a picture.
Ref<Texture> softDot() {
    TextureCache* found = Context::find<TextureCache>();
    // Without a cache the emitter has no texture, and draw() then adds nothing.
    if (!found) return nullptr;
    auto& cache = *found;
    if (cache.contains(kSoftDotName)) return cache.get(kSoftDotName);
    std::vector<std::uint32_t> pixels(kSoftDotSize * kSoftDotSize);
    const float c = (kSoftDotSize - 1) * 0.5f;
    for (int y = 0; y < kSoftDotSize; ++y) {
        for (int x = 0; x < kSoftDotSize; ++x) {
            const float d = std::hypot(x - c, y - c) / (c + 0.5f);
            // The centre lies at 15.5 and distances are divided by 16, so pixel (15, 15) gets a of
            // about 0.956 and the value 233. In the corner d is about 1.37; without the clamp,
            // squaring the negative a would light it up again with 35.
            const float a = std::clamp(1.f - d, 0.f, 1.f);
            const auto v = static_cast<std::uint32_t>(std::lround(a * a * 255.f));
            pixels[y * kSoftDotSize + x] = (v << 24) | (v << 16) | (v << 8) | v;  // premultiplied
        }
    }
    auto t = std::make_shared<Texture>(kSoftDotSize, kSoftDotSize, std::move(pixels), kSoftDotName);
    cache.put(kSoftDotName, t);
    return t;
}

bool readNumber(const pugi::xml_node& value, float& out) {
    const std::string_view kind = value.name();
    if (kind == "true") { out = 1.f; return true; }
    if (kind == "false") { out = 0.f; return true; }
    if (kind != "real" && kind != "integer") return false;
    const char* text = value.child_value();
    char* end = nullptr;
    const double d = std::strtod(text, &end);
    // Refuses text without a number, and the "inf" and "nan" that strtod accepts.
    if (end == text || !std::isfinite(d)) return false;
    while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r') ++end;
    // Only white space may follow the number: "12 " is read, "12px" is refused and leaves out
    // untouched.
    if (*end != '\0') return false;
    // Bounding before the cast keeps huge doubles within what a float can hold.
    out = static_cast<float>(std::clamp(d, -1e7, 1e7));
    return true;
}

// The running engine's random draws; none (no variance) with no engine running.
float variance(float v) {
    Random* random = Context::find<Random>();
    // signedUnit() is called even when v is 0, so emitting a particle uses up the same number of
    // draws whatever the variances are. Adding, dropping or reordering calls changes what a given
    // seed produces.
    return random ? v * random->signedUnit() : 0.f;
}

}  // namespace

bool ParticleSystem::parseConfig(std::string_view text, Config& out, std::string& fault) {
    if (text.size() > kMaxPlistBytes) {
        fault = "file larger than 4 MiB";
        return false;
    }
    pugi::xml_document doc;
    const auto result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        fault = std::string("not XML (") + result.description() + ")";
        return false;
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        fault = "no <plist><dict>";
        return false;
    }
    // Values are gathered in a local copy, so out keeps its old contents when parsing fails.
    Config c;
    // -1 marks a rate that the file does not give; maxParticles passes through a float because the
    // slots hold float pointers.
    float emission = -1.f, maxParticles = static_cast<float>(c.maxParticles);
    float blendDestination = -1.f;
    struct Slot {
        const char* key;
        float* at;
    };
    const Slot slots[] = {
        {"duration", &c.duration},
        {"maxParticles", &maxParticles},
        {"emissionRate", &emission},
        {"particleLifespan", &c.life},
        {"particleLifespanVariance", &c.lifeVar},
        {"speed", &c.speed},
        {"speedVariance", &c.speedVar},
        {"angle", &c.angle},
        {"angleVariance", &c.angleVar},
        {"gravityx", &c.gravity.x},
        {"gravityy", &c.gravity.y},
        {"sourcePositionVariancex", &c.positionVar.x},
        {"sourcePositionVariancey", &c.positionVar.y},
        {"startParticleSize", &c.startSize},
        {"startParticleSizeVariance", &c.startSizeVar},
        {"finishParticleSize", &c.finishSize},
        {"finishParticleSizeVariance", &c.finishSizeVar},
        {"startColorRed", &c.startColor[0]},
        {"startColorGreen", &c.startColor[1]},
        {"startColorBlue", &c.startColor[2]},
        {"startColorAlpha", &c.startColor[3]},
        {"startColorVarianceRed", &c.startColorVar[0]},
        {"startColorVarianceGreen", &c.startColorVar[1]},
        {"startColorVarianceBlue", &c.startColorVar[2]},
        {"startColorVarianceAlpha", &c.startColorVar[3]},
        {"finishColorRed", &c.finishColor[0]},
        {"finishColorGreen", &c.finishColor[1]},
        {"finishColorBlue", &c.finishColor[2]},
        {"finishColorAlpha", &c.finishColor[3]},
        {"finishColorVarianceRed", &c.finishColorVar[0]},
        {"finishColorVarianceGreen", &c.finishColorVar[1]},
        {"finishColorVarianceBlue", &c.finishColorVar[2]},
        {"finishColorVarianceAlpha", &c.finishColorVar[3]},
        {"blendFuncDestination", &blendDestination},
    };
    // In a property list each key is followed by its value as the next sibling. Unknown keys and
    // unreadable numbers are skipped, leaving the default, and a repeated key takes its last
    // readable value.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        if (!value) break;
        const std::string_view name = key.child_value();
        if (name == "textureFileName") {
            if (std::string_view(value.name()) == "string") c.texture = value.child_value();
            continue;
        }
        for (const Slot& s : slots) {
            if (name != s.key) continue;
            float v = 0.f;
            if (readNumber(value, v)) *s.at = v;
            break;
        }
    }
    // Keep every value in a range that cannot stall a frame or overflow.
    c.maxParticles = static_cast<int>(std::clamp(maxParticles, 0.f, static_cast<float>(kMaxParticles)));
    c.life = std::clamp(c.life, 0.f, 1e4f);
    c.lifeVar = std::clamp(std::fabs(c.lifeVar), 0.f, 1e4f);
    // Any negative duration means endless: update() checks the time only for values from 0 up.
    if (c.duration < 0.f) c.duration = -1.f;
    if (emission >= 0.f) {
        c.emissionRate = std::min(emission, 1e6f);
    } else {
        // Without a given rate, emission is set to keep the emitter full: 100 particles living 2
        // seconds give 50 a second. The test for life avoids dividing by zero.
        c.emissionRate = c.life > 0.f ? std::min(c.maxParticles / c.life, 1e6f) : static_cast<float>(c.maxParticles);
    }
    c.startSize = std::clamp(c.startSize, 0.f, 4096.f);
    c.startSizeVar = std::clamp(std::fabs(c.startSizeVar), 0.f, 4096.f);
    // Has no lower bound, because a negative finish size tells emitOne() to keep the start size.
    c.finishSize = std::min(c.finishSize, 4096.f);
    c.finishSizeVar = std::clamp(std::fabs(c.finishSizeVar), 0.f, 4096.f);
    c.additive = blendDestination == 1.f;
    out = std::move(c);
    return true;
}

// Returns an emitter even when the file is missing or faulty; the failure is logged and reported,
// not signalled by null.
Ref<ParticleSystem> ParticleSystem::create(std::string_view plistFile) {
    auto ps = std::make_shared<ParticleSystem>();
    const std::string name(plistFile);
    const FileUtils* files = Context::find<FileUtils>();
    // The full path shows whether the file exists and gives the folder in which load() looks for
    // the picture first.
    const std::string path = files ? files->fullPathForFilename(plistFile) : std::string();
    std::optional<std::string> text;
    if (!path.empty()) text = files->readText(plistFile);
    if (text) {
        ps->load(*text, plistFile, std::filesystem::path(path).parent_path().string());
    } else {
        warnf("particle file %s: %s", name.c_str(), name.empty() ? "no file named" : path.empty() ? "not found" : "cannot be read");
        reportMissing("file", plistFile);
    }
    return ps;
}

Ref<ParticleSystem> ParticleSystem::createFromText(std::string_view text, std::string_view nameForMessages) {
    auto ps = std::make_shared<ParticleSystem>();
    // With no folder, the picture is looked up by its name alone.
    ps->load(text, nameForMessages, {});
    return ps;
}

void ParticleSystem::load(std::string_view text, std::string_view name, const std::string& folder) {
    std::string fault;
    if (!parseConfig(text, config_, fault)) {
        warnf("particle file %s: %s", std::string(name).c_str(), fault.c_str());
        reportMissing("file", name);
        // Leaves before loaded_ is set; without it resetSystem() and setAutoStart() do not
        // activate the emitter.
        return;
    }
    loaded_ = true;
    active_ = true;
    TextureCache* cache = Context::find<TextureCache>();
    if (!config_.texture.empty() && cache) {
        std::error_code ec;
        const std::filesystem::path beside = std::filesystem::path(folder) / config_.texture;
        // A picture beside the particle file wins over one of the same name found through the
        // cache. The error code form reports file system errors without throwing.
        if (!folder.empty() && std::filesystem::is_regular_file(beside, ec)) texture_ = cache->get(beside.string());
        else texture_ = cache->get(config_.texture);
    }
    // Also covers a named picture for which the cache returned null.
    if (!texture_) texture_ = softDot();
}

// The stepper is not a child of the emitter, so stopAllActions() on the emitter leaves the ticking
// alone, and traversals do not meet it. It must come from Node::create(), since stepActions()
// calls shared_from_this().
ParticleSystem::ParticleSystem() : stepper_(Node::create()) {
    stepper_->runAction(std::make_shared<ParticleTick>(this));
}

ParticleSystem::~ParticleSystem() {
    // Takes the stepper out of stepping before the emitter goes, as its action points back here.
    if (stepper_->isRunning()) stepper_->onExit();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // From the first entry on, setAutoStart() has no effect.
    hasRun_ = true;
    // Having no parent, the stepper is not reached by the tree's hooks and must be entered and
    // exited by hand.
    if (!stepper_->isRunning()) stepper_->onEnter();
}

void ParticleSystem::onExit() {
    if (stepper_->isRunning()) stepper_->onExit();
    Node::onExit();
}

void ParticleSystem::resetSystem() {
    if (!loaded_) return;
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    // A restart drops the live particles at once, unlike stopSystem(), which lets them fade.
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
}

bool ParticleSystem::isActive() const { return active_; }

int ParticleSystem::particleCount() const { return static_cast<int>(particles_.size()); }

void ParticleSystem::setAutoStart(bool on) {
    if (!hasRun_) active_ = on && loaded_;
}

void ParticleSystem::emitOne() {
    const Config& c = config_;
    Particle p;
    p.position = {variance(c.positionVar.x), variance(c.positionVar.y)};
    // Degrees turn counter-clockwise from the x axis, so 90 sends particles straight up, unlike a
    // node's clockwise rotation.
    const float angle = (c.angle + variance(c.angleVar)) * std::numbers::pi_v<float> / 180.f;
    const float speed = c.speed + variance(c.speedVar);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = std::max(0.f, c.life + variance(c.lifeVar));
    p.life = p.lifetime;
    p.size0 = std::max(0.f, c.startSize + variance(c.startSizeVar));
    // A negative finish size copies the varied size0, so each particle keeps its own size for
    // life.
    p.size1 = c.finishSize < 0.f ? p.size0 : std::max(0.f, c.finishSize + variance(c.finishSizeVar));
    for (int i = 0; i < 4; ++i) {
        p.color0[i] = std::clamp(c.startColor[i] + variance(c.startColorVar[i]), 0.f, 1.f);
        p.color1[i] = std::clamp(c.finishColor[i] + variance(c.finishColorVar[i]), 0.f, 1.f);
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt <= 0.f) return;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0.f) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays, so the moved particle still gets its step this frame.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position: from rest with gravity -100 and dt 0.1, velocity
        // becomes -10 and the particle moves by -1.
        p.velocity += config_.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!active_) return;
    elapsed_ += dt;
    const size_t most = static_cast<size_t>(config_.maxParticles);
    // Fractions carry over: 40 a second at 1/30 second adds 1.33 a step, emitting 1, 1, then 2.
    // The cap stops a long step from building up a backlog.
    emitCounter_ = std::min(emitCounter_ + config_.emissionRate * dt, static_cast<float>(most) + 1.f);
    // A hair of slack: a rate summed from frame steps lands just below whole particles.
    while (emitCounter_ >= 1.f - 1e-4f && particles_.size() < most) {
        emitOne();
        emitCounter_ -= 1.f;
    }
    // While the emitter is full, at most one particle stays owed, so places that free up later are
    // not filled by a burst.
    if (particles_.size() >= most) emitCounter_ = std::min(emitCounter_, 1.f);
    // Checked after emitting, so a duration of 0 still gives one update's worth of particles.
    if (config_.duration >= 0.f && elapsed_ >= config_.duration) stopSystem();
}

void ParticleSystem::draw(DrawList& list, const Affine& world, float opacity) {
    if (particles_.empty() || !texture_ || opacity <= 0.f) return;
    const Color3B tint = color();
    const Rect source{0.f, 0.f, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
    for (const Particle& p : particles_) {
        // Runs from 0 at birth to 1 at the end: with 0.5 of 2 seconds left t is 0.75, and a size
        // going from 10 to 30 is 25. A lifetime of 0 counts as the end and avoids a division by
        // zero.
        const float t = p.lifetime > 0.f ? 1.f - p.life / p.lifetime : 1.f;
        const float size = p.size0 + (p.size1 - p.size0) * t;
        float rgba[4];
        for (int i = 0; i < 4; ++i) rgba[i] = p.color0[i] + (p.color1[i] - p.color0[i]) * t;
        if (size <= 0.f || rgba[3] <= 0.f) continue;
        DrawQuad q;
        q.texture = texture_.get();
        q.source = source;
        q.size = {size, size};
        // Shifting by half the size centres the square on the particle. Positions are in the
        // emitter's space, so live particles follow when the node moves.
        q.world = world.after(Affine::translation(p.position.x - size * 0.5f, p.position.y - size * 0.5f));
        q.opacity = opacity / 255.f * rgba[3];
        // emitOne() clamps both end colours to 0-1 and t blends between them, so the products stay
        // within 0-255 and fit a byte.
        q.color = {static_cast<unsigned char>(std::lround(tint.r * rgba[0])),
                   static_cast<unsigned char>(std::lround(tint.g * rgba[1])),
                   static_cast<unsigned char>(std::lround(tint.b * rgba[2]))};
        q.additive = config_.additive;
        list.add(q);
    }
}

}  // namespace engine
