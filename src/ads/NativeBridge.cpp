#include "ads/NativeBridge.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/BannerScale.h"
#include "engine/actions/Action.h"
#include "engine/core/Context.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "settings/SettingsKeys.h"

using nlohmann::json;

namespace {

constexpr const char* kName = "calling_method_name";
constexpr const char* kParams = "calling_method_params";
constexpr const char* kBundleId = "bundleid";
// The host's messages are a name and a few short texts; anything far beyond is not one of them.
constexpr engine::JsonLimits kMessageLimits{.maxBytes = 64 * 1024, .maxDepth = 64};

// Log lines name the message, but only a short ASCII-safe prefix of whatever arrived.
std::string excerpt(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 60)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 60) out += "...";
    return out;
}

void drop(std::string_view why, std::string_view text) {
    engine::warnf("bridge: dropped a message from the host (%.*s): %s", static_cast<int>(why.size()),
                 why.data(), excerpt(text).c_str());
}

}  // namespace

NativeBridge& nativeBridge() { return engine::Context::get<NativeBridge>(); }

void NativeBridge::install() {
    engine::director().host().setReceiver([](const std::string& text) {
        if (auto* bridge = engine::Context::find<NativeBridge>()) bridge->receive(text);
    });
}

// ---------------------------------------------------------------- sending

std::string NativeBridge::wireText(std::string_view name, const std::optional<Params>& params) {
    if (name.empty()) return {};
    json message = json::object();
    message[kName] = std::string(name);
    if (params) {
        json dictionary = json::object();
        for (const auto& [key, value] : *params) dictionary[key] = value;
        message[kParams] = std::move(dictionary);
    }
    // Compact and ASCII-only; a text that is not valid UTF-8 is sent with replacement characters
    // rather than not at all.
    return message.dump(-1, ' ', true, json::error_handler_t::replace);
}

void NativeBridge::sendMessage(std::string_view name, const std::optional<Params>& params) {
    if (name.empty()) return;
    engine::director().host().sendToHost(wireText(name, params));
}

// ---------------------------------------------------------------- registry

void NativeBridge::addCallback(std::string_view group, std::string_view name, Callback callback,
                               engine::Node* target) {
    entries_.push_back({std::string(group), std::string(name), std::move(callback),
                        target ? target->weak() : engine::Weak<engine::Node>{}});
}

void NativeBridge::removeCallbacksOfGroup(std::string_view group) {
    std::erase_if(entries_, [&](const Entry& e) { return e.group == group; });
}

bool NativeBridge::hasCallback(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

// ---------------------------------------------------------------- receiving

void NativeBridge::receive(std::string_view text) {
    if (text.size() > kMessageLimits.maxBytes) return drop("longer than 64 KB", text);
    // The wire form is ASCII-only; anything else did not come from the host's encoder.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return drop("not ASCII", text);
    // Bounded: a message nested past the limit is refused while it is parsed, before anything
    // recursive (turning parameters back into text, freeing the tree) could see it.
    engine::JsonRead read = engine::readJson(text, kMessageLimits);
    if (!read) return drop(read.error.starts_with("nested") ? "nested deeper than 64 levels" : "not JSON", text);
    const json message = std::move(read.value);
    if (!message.is_object()) return drop("not a JSON object", text);
    const auto name = message.find(kName);
    if (name == message.end() || !name->is_string()) return drop("no text \"calling_method_name\"", text);
    const auto params = message.find(kParams);
    const bool hasParams = params != message.end() && !params->is_null();
    if (hasParams && !params->is_object()) return drop("\"calling_method_params\" is not an object", text);

    const std::string& method = name->get_ref<const std::string&>();
    const auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == method; });
    if (entry == entries_.end()) return drop("no callback registered under that name", text);

    if (hasParams) {
        if (const auto bundle = params->find(kBundleId); bundle != params->end()) {
            if (!bundle->is_string()) return drop("\"bundleid\" is not a text", text);
            return takeBannerReport(bundle->get<std::string>());
        }
    }

    Params dictionary;
    if (hasParams)
        for (const auto& [key, value] : params->items())
            dictionary[key] = value.is_string() ? value.get<std::string>() : value.dump();

    const engine::Ref<engine::Node> target = entry->target.lock();
    if (!target) return drop("the callback's target is gone", text);
    // Queued on the target, so it runs on a following frame and never after the target is gone.
    target->runAction(engine::act::call(
        [weak = entry->target, callback = entry->callback, dictionary = std::move(dictionary)] {
            if (const auto node = weak.lock(); node && callback) callback(node.get(), dictionary);
        }));
}

void NativeBridge::takeBannerReport(const std::string& bundleid) {
    // A height that cannot be the banner's is refused (and logged) before anything is stored,
    // so the scene stays as the last good report left it.
    const std::optional<int> height = bannerHeightOf(bundleid);
    if (!height) return;
    keys::adData.set(*height);
    keys::scaleY.set(true);
    bannerSceneScale(*height);
    sendMessage("hideAd");
    engine::log("breaked here");
}
