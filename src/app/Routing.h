#pragma once
// The routes between the game's screens (screen/Routes.h): the map, each level by number
// through the level registry, and the completion popup.

// Hands the game's routes in; called at launch (and by tests that build screens directly).
void installRoutes();
