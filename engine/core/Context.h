#pragma once
// Depends on: none.
//
// The running engine as every folder reaches it: its parts, found by their type. This is the
// engine layer's one process-wide pointer; the engine object (engine/runtime/Engine.h) is a
// Context and becomes the current one while it lives. Each folder offers a typed accessor for
// its own part (engine::director(), engine::audio(), ...), so no folder needs to know the ones
// above it, and the game lists its own parts (the bridge, the promotion feed) in the same way.
// Main thread only, apart from reading current().

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Context {
public:
    // The running engine; null when none runs.
    static Context* current();

    // The running engine's part of type T; null when no engine runs or it holds none.
    template <class T> static T* find();
    // The same where the part must be there: without it the fault is logged and the process
    // stops (code that runs only inside a running game).
    template <class T> static T& get();

    // Lists `part` under its type, replacing the part listed before; null unlists it.
    template <class T> void provide(T* part) { set(&kKey<T>, part); }
    // Lists a part that `make` makes when it is first asked for (and that its maker owns).
    template <class T> void provideOnFirstUse(std::function<T*()> make) {
        setMaker(&kKey<T>, [make = std::move(make)]() -> void* { return make(); });
    }
    // Makes a part this context owns and lists it. Owned parts are destroyed in the reverse
    // order of their making, by releaseOwnedParts or with the context.
    template <class T, class... Args> T& emplace(Args&&... args) {
        auto part = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *part;
        owned_.push_back({&kKey<T>, std::move(part)});
        provide(&ref);
        return ref;
    }
    // Destroys the owned part of type T, if there is one, and unlists it.
    template <class T> void release() { releaseOwned(&kKey<T>); }
    // Whether a part of type T is listed here.
    template <class T> bool holds() { return lookup(&kKey<T>) != nullptr; }

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

protected:
    // Becomes the current context (the one before comes back when this one goes).
    Context();
    virtual ~Context();
    // This context's part of type T (made now if it is made on first use); null when none.
    template <class T> T* partOf() { return static_cast<T*>(lookup(&kKey<T>)); }
    // Destroys the owned parts, last made first.
    void releaseOwnedParts();
    // Unlists every part (before they are destroyed).
    void unlistAll() { parts_.clear(); }

private:
    template <class T> static inline const char kKey = 0;  // one address per part type
    void* lookup(const void* key);
    void set(const void* key, void* part);
    void setMaker(const void* key, std::function<void*()> make);
    void releaseOwned(const void* key);
    [[noreturn]] static void missingPart(const char* type);

    struct Entry {
        const void* key;
        void* part;
        std::function<void*()> make;  // for a part made on first use, until it is made
    };
    struct Owned {
        const void* key;
        std::shared_ptr<void> part;
    };
    std::vector<Entry> parts_;
    std::vector<Owned> owned_;
    Context* previous_ = nullptr;
};

template <class T> T* Context::find() {
    Context* c = current();
    return c ? static_cast<T*>(c->lookup(&kKey<T>)) : nullptr;
}

template <class T> T& Context::get() {
    if (T* part = find<T>()) return *part;
    missingPart(typeid(T).name());
}

}  // namespace engine
