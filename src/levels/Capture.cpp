/*
 * Plays the shutter sound and asks for a screen capture, whose result arrives later in a callback
 * that runs the completion and, by default, tells the host about the photo.
 */
#include "levels/Capture.h"

#include "ads/NativeBridge.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Capture.h"
#include "engine/scene/Node.h"
#include "screen/Music.h"

void Capture::takePhoto(Music& sound, engine::Node* owner, Done done, std::string_view shutterSound) {
    sound.playEffect(std::string(shutterSound), false);
    if (!done) done = &Capture::onScreenShot;
    engine::Weak<engine::Node> alive;
    // An expired weak reference looks the same for a null owner as for a destroyed one; this flag
    // keeps a capture without an owner from being dropped.
    const bool owned = owner != nullptr;
    if (owner) alive = owner->weak();
    engine::captureScreen(std::string(kFileName), [alive, owned, done](bool ok, const std::string& path) {
        if (owned && alive.expired()) {
            engine::warn("capture: the level left before its photo was written; not saved to the gallery");
            return;
        }
        done(ok, path);
    });
}

void Capture::onScreenShot(bool succeeded, const std::string&) {
    if (succeeded) nativeBridge().sendMessage("savePhoto");
}
