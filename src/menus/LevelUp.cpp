#include "menus/LevelUp.h"

#include "levels/LevelTable.h"

engine::Ref<LevelUp> LevelUp::create(unsigned levelNumber) {
    auto popup = std::make_shared<LevelUp>();
    popup->setName("LevelUp");
    if (!popup->init(levelNumber)) return nullptr;
    return popup;
}

bool LevelUp::init(unsigned levelNumber) {
    level_ = levelNumber;
    return true;
}

void LevelUp::runSceneNumber(unsigned n) {
    if (auto scene = createLevelScene(n)) runScene(scene);
}
