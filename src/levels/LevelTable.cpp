#include "levels/LevelRegistry.h"

#include <array>

#include "levels/GamePlaySceneDesignerShop.h"
#include "levels/GamePlaySceneDressUp.h"
#include "levels/GamePlaySceneFashion.h"
#include "levels/GamePlaySceneHairColor.h"
#include "levels/GamePlaySceneMakeUp.h"
#include "levels/GamePlaySceneNews.h"
#include "levels/GamePlayScenePhotoShooting.h"
#include "levels/GamePlaySceneRelaxing.h"
#include "levels/GamePlaySceneShopping.h"
#include "levels/GamePlaySceneSpa.h"

namespace {

template <class L>
LevelEntry entry(unsigned number, std::string_view className, std::string_view dataFile) {
    return {number, className, typeid(L), &L::createScene, dataFile};
}

const std::array<LevelEntry, kLevelCount>& registry() {
    static const std::array<LevelEntry, kLevelCount> levels = {{
        entry<GamePlaySceneNews>(1, "GamePlaySceneNews", "levels/GamePlaySceneNews.json"),
        entry<GamePlaySceneDressUp>(2, "GamePlaySceneDressUp", "levels/GamePlaySceneDressUp.json"),
        entry<GamePlaySceneSpa>(3, "GamePlaySceneSpa", "levels/GamePlaySceneSpa.json"),
        entry<GamePlaySceneRelaxing>(4, "GamePlaySceneRelaxing", "levels/GamePlaySceneRelaxing.json"),
        entry<GamePlaySceneHairColor>(5, "GamePlaySceneHairColor", "levels/GamePlaySceneHairColor.json"),
        entry<GamePlaySceneMakeUp>(6, "GamePlaySceneMakeUp", "levels/GamePlaySceneMakeUp.json"),
        entry<GamePlaySceneDesignerShop>(7, "GamePlaySceneDesignerShop", "levels/GamePlaySceneDesignerShop.json"),
        entry<GamePlaySceneShopping>(8, "GamePlaySceneShopping", "levels/GamePlaySceneShopping.json"),
        entry<GamePlayScenePhotoShooting>(9, "GamePlayScenePhotoShooting", "levels/GamePlayScenePhotoShooting.json"),
        entry<GamePlaySceneFashion>(10, "GamePlaySceneFashion", "levels/GamePlaySceneFashion.json"),
    }};
    return levels;
}

}  // namespace

const LevelEntry* levelEntry(unsigned n) {
    if (n < 1 || n > kLevelCount) return nullptr;
    return &registry()[n - 1];
}

const LevelEntry* levelEntryOf(std::type_index type) {
    for (const LevelEntry& e : registry())
        if (e.type == type) return &e;
    return nullptr;
}

engine::Ref<engine::Scene> createLevelScene(unsigned n) {
    const LevelEntry* e = levelEntry(n);
    return e ? e->createScene() : nullptr;
}

std::string_view levelClassName(unsigned n) {
    const LevelEntry* e = levelEntry(n);
    return e ? e->className : std::string_view{};
}
