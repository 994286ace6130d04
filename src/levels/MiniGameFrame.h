#pragma once
// The frame every mini-game level works in. The level skeleton (levels/Level.h) holds one
// MiniGameFrame and calls it at fixed points; the frame holds the common members (buttons, hint
// hand, particles, eye lenses, camera state) and does the common work, with the level's values
// read from the "frame" object of its data file each time the level is built. The screens a
// level leaves to (the map, the next level, the completion popup) come from the routes the
// application hands in (screen/Routes.h).
//
// How the skeleton and a level use it:
//   create:                   frame.create(world, handlers, set-up)   (the level's set-up loads
//                             its scene file with frame.loadScene and looks up its nodes; the
//                             frame reads the level's data and builds its listeners, music,
//                             buttons, particles and the hint hand around it, in the frame's order)
//   onEnter():                frame.prepareInterstitial(), frame.addParticles() and, around the
//                             level's own show steps, frame.closeShow()
//   onEnterTransitionDidFinish(): frame.runIntro(node, {the level's intro after the voice})
//   touch began:              auto p = frame.touchPreamble(touch); if (!p) return false; ...
//   touch moved / ended:      frame.followTouch(touch) / frame.endTouch()
//   a result applied:         frame.armCamera()
//   last task done:           frame.completeLevel()

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/events/Events.h"
#include "levels/Capture.h"
#include "levels/LevelData.h"
#include "levels/LevelRegistry.h"
#include "screen/TouchVerdict.h"
#include "screen/loadAd.h"

namespace engine {
class Node;
class ParticleSystem;
class PhysicsWorld;
class Scene;
class Sprite;
class Timeline;
}  // namespace engine

class Animations;
class Music;

// ---------------------------------------------------------------- the frame's values of a level

// Where a level's home, next and camera buttons come from.
enum class FrameButtons {
    SceneChildren,  // children of the level's scene file, by name
    Sprites,        // sprites the frame creates from pictures; the level places and adds them
};

// The frame's row: the keys of the "frame" object every level's data file holds, with the
// fallback a level gets for a key its file lacks.
namespace frameKey {
constexpr DataFileKeys file{"levels/*.json"};
constexpr TextKey buttons{"frame.buttons", "sceneChildren"};  // "sceneChildren" or "sprites"
constexpr TextKey home{"frame.home", "home"};                 // a child name or a picture
constexpr TextOrNoneKey next{"frame.next", "next"};           // null: none
constexpr TextOrNoneKey camera{"frame.camera", ""};           // null: none
constexpr PointKey soundButton{"frame.soundButton", {}};      // the sound on/off button, layer space
constexpr TextKey music{"frame.music", "sounds/bg.mp3"};      // background music
constexpr TextKey burstFile{"frame.burstFile", "particles/explosion.plist"};
constexpr TextKey trailFile{"frame.trailFile", "particles/tinyExp.plist"};  // follows the finger
constexpr TextKey click{"frame.click", "sounds/selection.mp3"};  // the button press sound
constexpr TextKey cameraSound{"frame.cameraSound", Capture::kShutterSound};
constexpr IntegerKey exitZ{"frame.exitZ", 30};  // z-order of the exit dialog
constexpr FlagKey eyesFollow{"frame.eyesFollow", false};
constexpr FlagKey hintHand{"frame.hintHand", false};  // the hint hand is set up when shown
constexpr NumberKey introAfter{"frame.introAfter", 3.f};  // seconds after the entering transition
constexpr TextKey introVoice{"frame.introVoice", ""};
constexpr NumberOrNoneKey popupDelay{"frame.popupDelay", std::nullopt};  // seconds; null: no popup
constexpr IntegerOrNoneKey nextLevel{"frame.nextLevel"};  // null: none; missing: the one after
constexpr FlagKey cutClickOnHome{"frame.cutClickOnHome", false};  // the click is cut at once
constexpr FlagKey cutClickOnNext{"frame.cutClickOnNext", false};
constexpr FlagKey cameraOnce{"frame.cameraOnce", true};    // a camera tap clears cameraLive
constexpr FlagKey cameraReset{"frame.cameraReset", false};  // the camera's actions stop before a new pulse
}  // namespace frameKey

// Every value of the frame that differs between levels: the "frame" object of the level's data
// file, read by readFrameValues (a key its file lacks gives the fallback of frameKey).
struct LevelFrameValues {
    unsigned number = 0;                 // 1 to 10
    std::string className;
    FrameButtons buttons = FrameButtons::SceneChildren;
    std::string home{frameKey::home.fallback}, next{frameKey::next.fallback}, camera{frameKey::camera.fallback};
    // Where home and next stand in the layer: the built-in buttons of a level whose scene file
    // lacks them (unreadable, or without the child) stand there. Built in, not read.
    engine::Vec2 homeAt, nextAt;
    engine::Vec2 soundButton = frameKey::soundButton.fallback;
    std::string music{frameKey::music.fallback};
    std::string burstFile{frameKey::burstFile.fallback};
    std::string trailFile{frameKey::trailFile.fallback};
    std::string click{frameKey::click.fallback};
    std::string cameraSound{frameKey::cameraSound.fallback};
    int exitZ = frameKey::exitZ.fallback;
    bool eyesFollow = frameKey::eyesFollow.fallback;
    bool hintHand = frameKey::hintHand.fallback;
    float introAfter = frameKey::introAfter.fallback;
    std::string introVoice{frameKey::introVoice.fallback};
    float popupDelay = -1.f;             // < 0: no popup
    unsigned nextLevel = 0;              // 0: no next button
    bool cutClickOnHome = frameKey::cutClickOnHome.fallback;
    bool cutClickOnNext = frameKey::cutClickOnNext.fallback;
    bool cameraOnce = frameKey::cameraOnce.fallback;
    bool cameraReset = frameKey::cameraReset.fallback;
};

// The frame's values of level `entry` from the "frame" object of its data; a missing or wrong
// key is reported by the data and gives its fallback (the next level: the one after it).
// homeAt and nextAt come from the game's own table of the levels' usual places.
LevelFrameValues readFrameValues(const LevelEntry& entry, const LevelData& data);

// Follows a path of names from `from`, each looked up below the one before (a girl's bones, a
// popup's text); the first missing one is reported and ends the path with null.
engine::Node* findAlong(engine::Node* from, std::initializer_list<std::string_view> names);

// The small steps every level takes on nodes and timelines a scene file may lack: each does
// nothing on a null node or timeline.
void showNode(engine::Node* node, bool visible);
void setZ(engine::Node* node, int z);
void setZ(std::initializer_list<engine::Node*> nodes, int z);
// A sprite's new picture; a node that is not a sprite is left alone.
void setPicture(engine::Node* node, std::string_view picture);
void playTimeline(const engine::Ref<engine::Timeline>& timeline, std::string_view animation, bool loop = false);
void pauseTimeline(const engine::Ref<engine::Timeline>& timeline, int frame);

// ---------------------------------------------------------------- the frame

class MiniGameFrame {
public:
    // The level's handlers, bound by the frame to its listeners.
    struct Handlers {
        std::function<bool(engine::Touch&)> began;
        std::function<void(engine::Touch&)> moved;
        std::function<void(engine::Touch&)> ended;
        std::function<void(engine::Touch&)> cancelled;  // defaults to `ended`
        // The level's onScreenShot (camera levels): the outcome of a capture.
        std::function<void(bool succeeded, const std::string& path)> screenShot;
    };

    // The frame of the level `entry` on the level's layer, playing through its sound manager
    // (its values are read from its data file in create); it holds the level's interstitial hooks.
    MiniGameFrame(Animations& level, Music& sound, const LevelEntry& entry);
    MiniGameFrame(const MiniGameFrame&) = delete;
    MiniGameFrame& operator=(const MiniGameFrame&) = delete;

    const LevelFrameValues& values() const { return row_; }
    // The level's data file, read afresh at each create.
    const LevelData& data() const { return data_; }
    // The level's interstitial hooks: the loading screen the show step puts up.
    const loadAd& interstitial() const { return interstitial_; }

    // --- building (the layer-creation step)
    // Reads the level's data file and its frame values; empties the texture cache, stores the physics world with its edge box, registers the
    // contact, acceleration and touch listeners, creates the sprite buttons, starts the music,
    // adds the sound button and creates the particles; then runs `levelSetUp` (which loads the
    // scene file and looks up the level's nodes), takes the scene-file buttons, and last creates
    // the hint hand. False when `levelSetUp` fails. A level whose scene file has no home or next
    // (the file refused, or the child missing) gets built-in ones at homeAt and nextAt, added
    // to the layer at z 10, so there is always a way out.
    bool create(engine::PhysicsWorld* world, Handlers handlers, const std::function<bool()>& levelSetUp);
    // Stores the world and gives the layer the edge box around the visible area.
    void setPhyWorld(engine::PhysicsWorld* world);
    // Loads the level's scene file as sceneNode (held until the level adds it); null on failure.
    engine::Node* loadScene(std::string_view file);
    // Levels with sprite buttons: places home, next and camera (scale 1) and adds them at z.
    void addSpriteButtons(engine::Vec2 home, engine::Vec2 next, engine::Vec2 camera, int z);
    // Finds the eye lens along the girl's bones and records its rest position; a level with two
    // girls calls it twice. A girl without a lens is left out of the eyes-follow step.
    engine::Node* addLens(engine::Node* girl);
    // The same along the level's own bone path, for a girl whose skeleton differs (a head
    // only: "faceBone", "lensBone", "lens").
    engine::Node* addLens(engine::Node* girl, std::initializer_list<std::string_view> bones);
    // A lens the level found itself; records its rest position. Null is ignored.
    engine::Node* addLensNode(engine::Node* lens);

    // --- the show step, in this order around the level's own steps
    void prepareInterstitial();
    // burst (z 5) and sparkle trail (z 6) at the centre, stopped.
    void addParticles();
    // Hint hand (when the row has one), exit dialog, top cover, then the engine's show step.
    void closeShow();
    // The exit dialog for the back key; attached by closeShow.
    void attachExitDialog();

    // --- after the entering transition
    // Stops every effect and runs on `node`: wait (3 s), the intro voice, then `rest`.
    void runIntro(engine::Node* node, std::vector<engine::ActionRef> rest);

    // --- touches
    // The verdict on the touch that begins, open while the level's began handler runs (the
    // frame opens and closes it around the handler): the level's tests of its tasks go through
    // it (verdict.test(flag, node, p)), and so the touches that met a task or button not live,
    // and answered nothing, are traced as "refused". refuse() traces one at once (a tool let go
    // off its target).
    TouchVerdict verdict;
    // The common start of a touch began: nullopt when the touch gate is closed (the touch is not
    // claimed, and refused: "touch is switched off"); otherwise the point in the layer's space,
    // with the eyes turned to it and home, next and camera tested (a camera not live yet is what
    // the touch met). Leaving by a button does not end the level's handler.
    std::optional<engine::Vec2> touchPreamble(const engine::Touch& touch);
    // The two halves of the preamble, for a level that tests its own state in between.
    std::optional<engine::Vec2> openTouch(const engine::Touch& touch);
    void testFrameButtons(engine::Vec2 p);
    // The trail and the eyes follow the finger; returns the point in the layer's space.
    engine::Vec2 followTouch(const engine::Touch& touch);
    // The trail stops and the eyes go back to rest.
    void endTouch();
    // The sparkle trail at p, restarted (a claimed touch).
    void sparkleAt(engine::Vec2 p);
    // The touch location in the layer's space.
    engine::Vec2 toLayer(const engine::Touch& touch) const;

    // --- leaving
    void leaveHome();
    void leaveNext();
    bool isLeaving() const { return leaving_; }

    // --- camera
    // A result was applied: the camera pulses and answers taps.
    void armCamera();
    // The camera tap: plays the shutter and captures the screen; the level's onScreenShot is
    // called with the outcome on a later frame, unless the level is gone by then.
    void takePhoto();
    // The completion all camera levels share: a successful capture asks the host to save it.
    static void savePhotoWhen(bool succeeded);

    // --- the ending of the levels with a completion popup
    // The popup for this level at z 20, shown after the row's delay; home and next shrink to 0.
    void completeLevel();

    // --- the frame's members (plain pointers; the layer's tree owns the nodes once added)
    engine::PhysicsWorld* phyWorld = nullptr;
    engine::Node* exitLayer = nullptr;
    engine::Node* homeBtn = nullptr;
    engine::Node* nextBtn = nullptr;
    engine::Node* cameraBtn = nullptr;
    bool cameraLive = false;
    engine::Sprite* hintHand = nullptr;
    engine::Node* sceneNode = nullptr;
    engine::ParticleSystem* burst = nullptr;
    engine::ParticleSystem* sparkleTrail = nullptr;
    // The first lens (eight levels) and its rest position.
    engine::Node* lens() const { return lenses_.empty() ? nullptr : lenses_.front().node; }
    engine::Vec2 lensRest() const { return lenses_.empty() ? engine::Vec2{} : lenses_.front().rest; }

    // Contacts are refused; the edge box never acts on the game.
    static bool onContactBegin() { return false; }
    static bool onContactPreSolve() { return false; }
    static void onContactPostSolve() {}
    void onAcceleration(const engine::Acceleration&) {}

private:
    struct Lens {
        engine::Node* node;
        engine::Vec2 rest;
    };
    void eyesFollow(engine::Vec2 p);
    void leave(const std::function<engine::Ref<engine::Scene>()>& makeTarget, bool stopLayer, bool cutClick);
    engine::Node* addBuiltInButton(const std::string& name, std::string_view picture, engine::Vec2 at);

    Animations& level_;
    Music& sound_;
    loadAd interstitial_;
    const LevelEntry& entry_;
    LevelData data_;
    LevelFrameValues row_;
    std::vector<Lens> lenses_;
    bool leaving_ = false;
    std::function<void(bool, const std::string&)> screenShot_;
    // Nodes created with the layer and added when the scene is shown.
    engine::Ref<engine::Node> sceneRef_, homeRef_, nextRef_, cameraRef_, handRef_;
    engine::Ref<engine::ParticleSystem> burstRef_, trailRef_;
};
