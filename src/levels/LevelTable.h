#pragma once
// The table that turns a level number (1 to 10) into that level's scene.

#include <string_view>

#include "engine/scene/Scene.h"

// The scene of level n, or null for any n outside 1 to 10.
engine::Ref<engine::Scene> createLevelScene(unsigned n);
// The class name of level n ("GamePlaySceneNews" ...), empty outside 1 to 10.
std::string_view levelClassName(unsigned n);
