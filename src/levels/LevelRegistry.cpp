/*
 * Holds the constant table of levels and finds entries by number or by class name. Found entries
 * are pointers into that table, valid for the whole run; no match gives null, or an empty name.
 */
#include "levels/LevelRegistry.h"

#include <array>

namespace {

// Level n must stand at index n - 1: the lookup by number goes by position and does not read the
// number field.
constexpr std::array<LevelEntry, kLevelCount> kLevels = {{
        {1, "GamePlaySceneNews", "levels/GamePlaySceneNews.json"},
        {2, "GamePlaySceneDressUp", "levels/GamePlaySceneDressUp.json"},
        {3, "GamePlaySceneSpa", "levels/GamePlaySceneSpa.json"},
        {4, "GamePlaySceneRelaxing", "levels/GamePlaySceneRelaxing.json"},
        {5, "GamePlaySceneHairColor", "levels/GamePlaySceneHairColor.json"},
        {6, "GamePlaySceneMakeUp", "levels/GamePlaySceneMakeUp.json"},
        {7, "GamePlaySceneDesignerShop", "levels/GamePlaySceneDesignerShop.json"},
        {8, "GamePlaySceneShopping", "levels/GamePlaySceneShopping.json"},
        {9, "GamePlayScenePhotoShooting", "levels/GamePlayScenePhotoShooting.json"},
        {10, "GamePlaySceneFashion", "levels/GamePlaySceneFashion.json"},
}};

}  // namespace

const LevelEntry* levelEntry(unsigned n) {
    // Refusing 0 first keeps n - 1 from wrapping round to a huge index.
    if (n < 1 || n > kLevelCount) return nullptr;
    return &kLevels[n - 1];
}

const LevelEntry* levelEntryNamed(std::string_view className) {
    for (const LevelEntry& e : kLevels)
        if (e.className == className) return &e;
    return nullptr;
}

std::string_view levelClassName(unsigned n) {
    const LevelEntry* e = levelEntry(n);
    return e ? e->className : std::string_view{};
}
