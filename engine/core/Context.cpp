/*
 * Keeps a stack of contexts, linked through previous_, and a list of parts keyed by type address.
 * Lookups read parts_, which holds bare pointers, while owned_ alone keeps owned parts alive.
 * Releasing therefore unlists a part before destroying it.
 */
#include "engine/core/Context.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
Context* running = nullptr;
}  // namespace

Context* Context::current() { return running; }

Context::Context() : previous_(running) { running = this; }

Context::~Context() {
    releaseOwnedParts();
    if (running == this) running = previous_;
}

void Context::releaseOwnedParts() {
    while (!owned_.empty()) {
        // The part leaves both lists before its destructor runs, so that destructor can still look
        // up parts made earlier but not itself.
        Owned last = std::move(owned_.back());
        owned_.pop_back();
        set(last.key, nullptr);
        last.part.reset();
    }
}

void Context::releaseOwned(const void* key) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [key](const Owned& o) { return o.key == key; });
    if (it == owned_.end()) return;
    std::shared_ptr<void> part = std::move(it->part);
    owned_.erase(it);
    set(key, nullptr);
    part.reset();
}

void* Context::lookup(const void* key) {
    for (Entry& e : parts_) {
        if (e.key != key) continue;
        if (!e.part && e.make) {
            // The maker is cleared before it runs, so a maker that asks for its own type gets null
            // instead of recursing. It may also list other parts, which can reallocate parts_. A
            // null result unlists the entry.
            auto make = std::move(e.make);
            e.make = nullptr;
            void* part = make();
            set(key, part);  // `e` may have moved
            return part;
        }
        return e.part;
    }
    return nullptr;
}

void Context::setMaker(const void* key, std::function<void*()> make) {
    set(key, nullptr);
    // The earlier entry was just dropped, so a key has at most one.
    parts_.push_back({key, nullptr, std::move(make)});
}

void Context::set(const void* key, void* part) {
    auto it = std::find_if(parts_.begin(), parts_.end(), [key](const Entry& e) { return e.key == key; });
    if (it != parts_.end()) {
        if (part) {
            it->part = part;
            it->make = nullptr;
        } else {
            parts_.erase(it);
        }
    } else if (part) {
        parts_.push_back({key, part, nullptr});
    }
}

void Context::missingPart(const char* type) {
    std::fprintf(stderr, "engine: the part %s was asked for while no engine runs (or it has none)\n", type);
    std::abort();
}

}  // namespace engine
