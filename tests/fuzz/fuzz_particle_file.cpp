// Particle file text -> emitter; the emitter is then run and drawn for a while.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogToStderr(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto emitter = engine::ParticleSystem::createFromText(text, "fuzz.plist");
    engine::DrawList list;
    // Thirty steps of 0.1 s make three seconds of play. The particle cap is checked after the
    // update and before the draw, and passing it traps, which the fuzzer records as a crash.
    for (int i = 0; i < 30; ++i) {
        emitter->update(1.f / 10.f);
        if (emitter->particleCount() > engine::ParticleSystem::kMaxParticles) __builtin_trap();
        // The same list serves the next step, so its old entries go first.
        list.clear();
        emitter->draw(list, engine::Affine::identity(), 255.f);
    }
    emitter->resetSystem();
    emitter->update(0.5f);
    return 0;
}
