#pragma once
// The game's side of the message bridge to the Java host. Messages go out as one compact,
// ASCII-only JSON object {"calling_method_name": NAME, "calling_method_params": {...}} (the
// parameters left out when there are none); the host answers by naming a callback the game
// registered beforehand. One incoming report is taken by the bridge itself: a message whose
// parameters carry "bundleid" is the banner-size report (the banner height in pixels), stored
// under "adData" and "scaleY" instead of being dispatched.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Node;
}

class NativeBridge {
public:
    // Message parameters: text values by name.
    using Params = std::map<std::string, std::string>;
    // A registered callback: runs with its target node and the message's parameters.
    using Callback = std::function<void(engine::Node* target, const Params& params)>;

    // The running game's bridge (a part of its engine, made at start-up) is nativeBridge().
    NativeBridge() = default;

    // Makes the running game's bridge the receiver of the director's host transport (launch).
    void install();

    // --- sending
    // Sends `name` with `params` (none: the message carries only its name). An empty name sends
    // nothing.
    void sendMessage(std::string_view name, const std::optional<Params>& params = std::nullopt);
    // The wire text of a message, as sendMessage sends it ("" for an empty name).
    static std::string wireText(std::string_view name, const std::optional<Params>& params);

    // --- the callback registry: ordered entries, looked up first to last
    // Appends an entry. The callback runs only while `target` is alive (held through a weak
    // handle); `target` must be owned by shared ownership (the scene tree).
    void addCallback(std::string_view group, std::string_view name, Callback callback,
                     engine::Node* target);
    // Deletes every entry of `group`.
    void removeCallbacksOfGroup(std::string_view group);
    // Whether an entry with this callback name is registered (tests, diagnostics).
    bool hasCallback(std::string_view name) const;
    // Empties the registry (tests).
    void clear() { entries_.clear(); }

    // --- receiving (main thread)
    // Handles one text from the host. A matching callback is queued as a one-step action of its
    // target, so it runs on a following frame; a banner-size report is handled here and now.
    // A text that is not a JSON object with a text "calling_method_name" (or whose "bundleid"
    // is not a text) is dropped with a log line.
    void receive(std::string_view text);

private:
    void takeBannerReport(const std::string& bundleid);

    struct Entry {
        std::string group;
        std::string name;
        Callback callback;
        engine::Weak<engine::Node> target;
    };
    std::vector<Entry> entries_;
};

// The running game's bridge; only while a game's engine runs.
NativeBridge& nativeBridge();
