#pragma once
// Rebuilding the screen on show from the files on disk, for a designer who edits a scene file,
// a level's data, a picture or a particle file and wants to see the change without a rebuild
// (the window's F5, the script verb "reload").

#include <string>

namespace engine {
class Application;
}

namespace desktop {

// Drops every copy of a file read from disk: the decoded pictures, the validated scene files,
// the resolved file paths and the decoded sounds. Particle files and level data are read
// afresh each time a screen builds them.
void forgetLoadedFiles();

// Forgets the loaded files and builds the screen the player is on (or is fading to) again
// through the application's routing by its name, replacing the old one at once, with no fade:
// the same screen restarts from its beginning. Returns the screen's name, or an empty text
// (with a log line) when there is no screen or the application cannot build one by that name.
std::string reloadScreen(engine::Application& app);

}  // namespace desktop
