/*
 * Keeps one set of routes in a function-local static, built on first use, so a screen may ask
 * before any were handed in and gets null or an empty popup.
 */
#include "screen/Routes.h"

namespace {
Routes& handedIn() {
    static Routes r;
    return r;
}
}  // namespace

void handInRoutes(Routes routes) { handedIn() = std::move(routes); }

const Routes& routes() { return handedIn(); }

engine::Ref<engine::Scene> levelMapScene() { return routes().levelMap ? routes().levelMap() : nullptr; }

engine::Ref<engine::Scene> levelScene(unsigned n) { return routes().level ? routes().level(n) : nullptr; }

Routes::Popup levelPopup(engine::Node* level, unsigned n) {
    return routes().levelPopup ? routes().levelPopup(level, n) : Routes::Popup{};
}
