/*
 * Passes each JSON text to the handler set for its direction, tracing it first so that even a text
 * nobody receives leaves a trace.
 */
#include "engine/platform/HostBridge.h"

#include "engine/core/Log.h"

namespace engine {

void HostBridge::sendToHost(const std::string& json) {
    trace::emit("bridge", {{"dir", "out"}, {"json", json}});
    if (host_) host_(json);
}

void HostBridge::deliverFromHost(const std::string& json) {
    trace::emit("bridge", {{"dir", "in"}, {"json", json}});
    if (receiver_) receiver_(json);
    else warn("bridge: a message from the host arrived before the game listens; dropped");
}

}  // namespace engine
