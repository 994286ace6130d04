#include "engine/net/HttpClient.h"

#include <memory>

namespace engine {
namespace {
std::unique_ptr<HttpClient>& slot() {
    static std::unique_ptr<HttpClient> client;
    return client;
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!slot()) slot() = std::make_unique<HttpClient>();
    return slot().get();
}

void HttpClient::destroyInstance() { slot().reset(); }

bool HttpClient::exists() { return static_cast<bool>(slot()); }

}  // namespace engine
