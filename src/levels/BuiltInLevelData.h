#pragma once
// The levels' data files as they were when the game was built (assets/levels, compiled in by
// cmake/EmbedLevelData.cmake): what a level reads when its file on disk cannot be used, so it
// keeps its sounds, timings and buttons.

#include <string_view>

// The built-in text of the data file `file` ("levels/GamePlaySceneNews.json"); empty for a
// file that is not one of the game's.
std::string_view builtInLevelData(std::string_view file);
