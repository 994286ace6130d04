#include "screen/Routes.h"

#include "engine/core/Context.h"

// The routes belong to the running game: a part of its engine, handed in at each launch.
void handInRoutes(Routes routes) {
    engine::Context* running = engine::Context::current();
    if (!running) return;
    if (Routes* handed = engine::Context::find<Routes>()) *handed = std::move(routes);
    else running->emplace<Routes>(std::move(routes));
}

const Routes& routes() {
    static const Routes none;
    const Routes* handed = engine::Context::find<Routes>();
    return handed ? *handed : none;
}

engine::Ref<engine::Scene> levelMapScene() { return routes().levelMap ? routes().levelMap() : nullptr; }

engine::Ref<engine::Scene> levelScene(unsigned n) { return routes().level ? routes().level(n) : nullptr; }

Routes::Popup levelPopup(engine::Node* level, unsigned n) {
    return routes().levelPopup ? routes().levelPopup(level, n) : Routes::Popup{};
}
