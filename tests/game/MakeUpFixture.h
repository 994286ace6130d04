#pragma once
// The make-up level running as the first scene, with sound and effects on, so the trace shows
// every effect it plays. The level also hosts the tests of the shared mini-game frame.

#include <string>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/GamePlaySceneMakeUp.h"
#include "settings/SettingsKeys.h"

class MakeUpFixture : public LevelFixture<GamePlaySceneMakeUp> {
protected:
    ItemGrid& grid() { return level->grid(); }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }
    engine::Node* categoryButton(int i) { return mg().sceneNode->findPath("girlBtns/btn" + std::to_string(i)); }
    // The category buttons answer from 2.66 s after the show step.
    // The category buttons answer from the data's "show.categoriesLiveAfter" after the show.
    double categoriesLive() { return mg().data().number("show.categoriesLiveAfter", 0.f); }
    void waitForCategories() { advanceTo(categoriesLive() + 0.04); }
    // Opens family f (by its button) and turns to page k with "up".
    void openAt(int family, int page) {
        tapNode(categoryButton(family));
        for (int k = 0; k < page; ++k) tapNode(grid().up());
    }
    void choose(int family, int n) { tapNode(grid().item(family, n)); }

    int effectCount(const std::string& file) const {
        int count = 0;
        for (const auto& e : events("effect")) count += e["file"] == file;
        return count;
    }
    static std::string pictureOf(const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite ? sprite->pictureName() : "";
    }

};
