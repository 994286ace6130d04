#pragma once
// The one list of levels: each level's number (1 to 10, the order of the map), its class (each
// level names itself, `kClassName`) and its data file ("levels/<class>.json" in the assets).
// The list includes no level, so the level skeleton and the frame below the levels use it;
// making a level's scene is LevelTable.cpp's, the one file that includes every level and so
// stands above them all.

#include <string_view>

#include "engine/scene/Scene.h"

struct LevelEntry {
    unsigned number = 0;
    std::string_view className;
    std::string_view dataFile;
};

constexpr unsigned kLevelCount = 10;

// The entry of level n; null outside 1 to 10.
const LevelEntry* levelEntry(unsigned n);
// The entry of the level class named `className`; null for a name that is no level's.
const LevelEntry* levelEntryNamed(std::string_view className);
// The class name of level n ("GamePlaySceneNews" ...), empty outside 1 to 10.
std::string_view levelClassName(unsigned n);

// The scene of level n, or null for any n outside 1 to 10 (LevelTable.cpp).
engine::Ref<engine::Scene> createLevelScene(unsigned n);
