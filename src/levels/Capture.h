#pragma once
// The camera flow of the levels that end with a photo (dress-up, hair colour, make-up, fashion
// contest): the shutter sound, a capture of the whole screen into "GalleryImageName.png" in the
// writable folder, and, when the capture succeeded, the bridge message "savePhoto" that asks the
// host to copy the picture into the device's photo gallery.
//
// A level calls Capture::takePhoto from its touch handler when the camera is hit, with its own
// onScreenShot as completion, and its onScreenShot calls Capture::onScreenShot.

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Node;
}
class Music;

class Capture {
public:
    // The capture's file: the same bare name every time, so each capture replaces the last.
    static constexpr std::string_view kFileName = "GalleryImageName.png";
    static constexpr std::string_view kShutterSound = "sounds/camera.mp3";

    using Done = std::function<void(bool succeeded, const std::string& path)>;

    // Plays `shutterSound` through `sound` and asks the engine to capture the next frame into
    // kFileName. Returns at once; `done` runs on the main thread at least one frame later, and
    // only while `owner` (the level) is still alive. Without `done`, onScreenShot is used.
    static void takePhoto(Music& sound, engine::Node* owner, Done done = {},
                          std::string_view shutterSound = kShutterSound);

    // The completion every camera level shares: sends "savePhoto" (no parameters) when the
    // capture succeeded, nothing when it failed. The path is not used.
    static void onScreenShot(bool succeeded, const std::string& path);
};
