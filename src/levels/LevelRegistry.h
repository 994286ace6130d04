#pragma once
// The one list of levels: each level's number (1 to 10, the order of the map), its class, the
// factory of its scene and its data file ("levels/<class>.json" in the assets). Declared here
// for the level skeleton and the frame, which sit below the levels; the table itself is in
// LevelTable.cpp, which includes every level and so stands above them all.

#include <cstddef>
#include <string_view>
#include <typeindex>

#include "engine/scene/Scene.h"

struct LevelEntry {
    unsigned number = 0;
    std::string_view className;
    std::type_index type = typeid(void);
    engine::Ref<engine::Scene> (*createScene)() = nullptr;
    std::string_view dataFile;
};

// The entry of level n; null outside 1 to 10.
const LevelEntry* levelEntry(unsigned n);
// The entry of the level class `type`; null for a class that is no level.
const LevelEntry* levelEntryOf(std::type_index type);
constexpr unsigned kLevelCount = 10;

// The scene of level n, or null for any n outside 1 to 10.
engine::Ref<engine::Scene> createLevelScene(unsigned n);
// The class name of level n ("GamePlaySceneNews" ...), empty outside 1 to 10.
std::string_view levelClassName(unsigned n);
