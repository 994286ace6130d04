#pragma once
// The screens by the names traces and scripts give them ("MainMenu", "GamePlaySceneSpa", ...):
// a new scene of the named screen from its own factory, so the running screen can be built
// again from the files on disk.

#include <string_view>

#include "engine/scene/Scene.h"

// A new scene of the screen named `name`; null for a name that is no screen (a popup or panel
// layer such as "LevelUp" is part of the screen below it, not a screen).
engine::Ref<engine::Scene> createScreenNamed(std::string_view name);
