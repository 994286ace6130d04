/*
 * Turns a level number into a scene or a class name through one fixed table. Both functions check
 * the number first and then take the row at number - 1, so the order of the rows is what gives a
 * level its number.
 */
#include "levels/LevelTable.h"

#include <array>

#include "levels/GamePlaySceneDesignerShop.h"
#include "levels/GamePlaySceneDressUp.h"
#include "levels/GamePlaySceneFashion.h"
#include "levels/GamePlaySceneHairColor.h"
#include "levels/GamePlaySceneMakeUp.h"
#include "levels/GamePlaySceneNews.h"
#include "levels/GamePlaySceneRelaxing.h"
#include "levels/GamePlayScenePhotoShooting.h"
#include "levels/GamePlaySceneShopping.h"
#include "levels/GamePlaySceneSpa.h"

namespace {

// The name is a view of a static array above the table, so a name handed out stays valid for the
// whole run.
struct LevelRow {
    std::string_view className;
    engine::Ref<engine::Scene> (*createScene)();
};

constexpr char kNews[] = "GamePlaySceneNews";
constexpr char kDressUp[] = "GamePlaySceneDressUp";
constexpr char kSpa[] = "GamePlaySceneSpa";
constexpr char kRelaxing[] = "GamePlaySceneRelaxing";
constexpr char kHairColor[] = "GamePlaySceneHairColor";
constexpr char kMakeUp[] = "GamePlaySceneMakeUp";
constexpr char kDesignerShop[] = "GamePlaySceneDesignerShop";
constexpr char kShopping[] = "GamePlaySceneShopping";
constexpr char kPhotoShooting[] = "GamePlayScenePhotoShooting";
constexpr char kFashion[] = "GamePlaySceneFashion";

// Number 3 reads kLevels[2], the Spa row. Moving a row changes the number of each level it passes.
const std::array<LevelRow, 10> kLevels = {{
    {kNews, &GamePlaySceneNews::createScene},
    {kDressUp, &GamePlaySceneDressUp::createScene},
    {kSpa, &GamePlaySceneSpa::createScene},
    {kRelaxing, &GamePlaySceneRelaxing::createScene},
    {kHairColor, &GamePlaySceneHairColor::createScene},
    {kMakeUp, &GamePlaySceneMakeUp::createScene},
    {kDesignerShop, &GamePlaySceneDesignerShop::createScene},
    {kShopping, &GamePlaySceneShopping::createScene},
    {kPhotoShooting, &GamePlayScenePhotoShooting::createScene},
    {kFashion, &GamePlaySceneFashion::createScene},
}};

}  // namespace

engine::Ref<engine::Scene> createLevelScene(unsigned n) {
    // The range is checked against the table's own size. For 0 the index n - 1 would wrap around,
    // so it is refused here too.
    if (n < 1 || n > kLevels.size()) return nullptr;
    return kLevels[n - 1].createScene();
}

std::string_view levelClassName(unsigned n) {
    // An unknown number gives an empty view, which a caller can test with empty().
    if (n < 1 || n > kLevels.size()) return {};
    return kLevels[n - 1].className;
}
