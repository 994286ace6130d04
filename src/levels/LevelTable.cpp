// Making each level's scene: the one file that includes every level (the list of levels,
// LevelRegistry.h, includes none).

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

struct Maker {
    std::string_view className;
    engine::Ref<engine::Scene> (*createScene)();
};

// Matched by name, so the order is free, but all kLevelCount places must be filled. A short list
// would leave an entry with an empty name and a null function, which the empty name of an unknown
// level would match and call.
constexpr std::array<Maker, kLevelCount> kMakers = {{
        {GamePlaySceneNews::kClassName, &GamePlaySceneNews::createScene},
        {GamePlaySceneDressUp::kClassName, &GamePlaySceneDressUp::createScene},
        {GamePlaySceneSpa::kClassName, &GamePlaySceneSpa::createScene},
        {GamePlaySceneRelaxing::kClassName, &GamePlaySceneRelaxing::createScene},
        {GamePlaySceneHairColor::kClassName, &GamePlaySceneHairColor::createScene},
        {GamePlaySceneMakeUp::kClassName, &GamePlaySceneMakeUp::createScene},
        {GamePlaySceneDesignerShop::kClassName, &GamePlaySceneDesignerShop::createScene},
        {GamePlaySceneShopping::kClassName, &GamePlaySceneShopping::createScene},
        {GamePlayScenePhotoShooting::kClassName, &GamePlayScenePhotoShooting::createScene},
        {GamePlaySceneFashion::kClassName, &GamePlaySceneFashion::createScene},
}};

}  // namespace

// Goes from number to registry name to maker, so each level's kClassName must equal its className
// in the registry.
engine::Ref<engine::Scene> createLevelScene(unsigned n) {
    // Empty for 0 or 11, say; no maker has an empty name, so the search then ends in null.
    const std::string_view name = levelClassName(n);
    for (const Maker& m : kMakers)
        if (m.className == name) return m.createScene();
    // Also reached when a registry name has no maker.
    return nullptr;
}
