#pragma once
// Depends on: core.
//
// The transport of the message bridge to the Java host: texts in the bridge's JSON wire form go
// out to the host and come back from it. The host side is the platform's (the desktop runner
// plays it); the game's bridge code parses and builds the texts.

#include <functional>
#include <string>

namespace engine {

class HostBridge {
public:
    using Handler = std::function<void(const std::string& json)>;

    // The host's receiving end (the runner's stand-in on the desktop).
    void setHost(Handler host) { host_ = std::move(host); }
    // The game's receiving end.
    void setReceiver(Handler receiver) { receiver_ = std::move(receiver); }

    // Game -> host; traced as a "bridge" event with "dir": "out".
    void sendToHost(const std::string& json);
    // Host -> game; traced with "dir": "in". Call on the main thread (the runner queues its
    // answers as main-thread tasks).
    void deliverFromHost(const std::string& json);

private:
    Handler host_;
    Handler receiver_;
};

}  // namespace engine
