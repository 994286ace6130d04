/*
 * Builds two small screens in code and moves between them with fades: a timer leads from the first
 * to the second, a tap or the back key leads back. The launch callback sets up the director and
 * runs the first screen; after that, control passes through actions and listeners, whose callbacks
 * build the other scene at the moment they fire. Both builders empty the shared texture cache as
 * they start, so building a screen has effects beyond the scene it returns. Bridge texts go out
 * through the director's host, and texts coming back are only logged.
 */
#include "host/desktop/Demo.h"

#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Capture.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Settings.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/ProgressBar.h"
#include "host/desktop/Dump.h"

namespace desktop {
namespace {

using engine::Director;
using engine::Vec2;

constexpr float kFade = 0.5f;   // seconds
constexpr float kStay = 2.0f;   // seconds on the first screen before the fade

// A solid square picture made at run time and put into the texture cache.
void makePicture(const char* name, int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Packed as ARGB with full alpha: the end screen's 90, 150, 240 gives 0xFF5A96F0.
    const std::uint32_t argb = 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    auto texture = std::make_shared<engine::Texture>(
        size, size, std::vector<std::uint32_t>(static_cast<size_t>(size) * size, argb), name);
    engine::director().textureCache().put(name, std::move(texture));
}

// Declared ahead because the callbacks of each screen build the other one.
engine::Ref<engine::Scene> makeEndScreen();

engine::Ref<engine::Scene> makeStartScreen() {
    auto& director = engine::director();
    director.textureCache().removeAll();

    auto scene = engine::Scene::create();
    auto layer = engine::Layer::create();
    layer->setName("DemoStart");
    scene->addChild(layer);

    // The engine's own showcase: a scene file with its looping timeline (a girl on a
    // background), a progress bar filling up and a particle burst.
    if (auto showcase = engine::SceneReader::createNode("demo.csb")) {
        // The raw pointer stays usable after the handover because showcase still holds its
        // reference to the end of this block.
        engine::Node* root = showcase.get();
        layer->addChild(showcase, 0);
        if (auto idle = engine::SceneReader::createTimeline("demo.csb")) {
            root->runAction(idle);
            idle->play("idle", true);
        }
        // The progress bar takes the place of the file's own "bar" node, which is hidden. It is
        // added to the frame's parent, so the frame's position and scale mean the same for both,
        // and one z step lower, so the frame's rim is drawn over it.
        if (engine::Node* frame = root->findDescendant("barFrame")) {
            if (engine::Node* plain = root->findDescendant("bar")) plain->setVisible(false);
            auto bar = engine::ProgressBar::create("Adloading/bar.png");
            bar->setName("progress");
            bar->setPosition(frame->position());
            bar->setScale(frame->scaleX(), frame->scaleY());  // the frame's size, under its rim
            bar->setMidpoint({0.f, 0.5f});
            bar->setBarChangeRate({1.f, 0.f});
            bar->setPercentage(0.f);
            frame->parent()->addChild(bar, frame->localZOrder() - 1);
            // Runs for the same kStay as the layer's wait below, so the bar is full as the fade
            // begins.
            bar->runAction(engine::act::progressTo(kStay, 100.f));
        }
        // The cast gives null both when there is no such node and when it is of another type;
        // either way the burst is skipped.
        if (auto* sparkles = dynamic_cast<engine::ParticleSystem*>(root->findDescendant("sparkles")))
            sparkles->resetSystem();
    }

    auto badge = engine::Sprite::create("soundOn.png");
    badge->setName("badge");
    badge->setPosition(700.f, 160.f);
    layer->addChild(badge, 1);

    // The scaling runs on this plain parent node, and the dot sits at its origin, so the dot grows
    // and shrinks in place.
    auto pulse = engine::Node::create();
    pulse->setName("pulse");
    // A seeded draw, so runs with the same seed repeat and others differ.
    const Vec2 dotAt{static_cast<float>(director.random().range(560, 720)),
                     static_cast<float>(director.random().range(240, 400))};
    engine::logf("demo: dot at %.0f %.0f", dotAt.x, dotAt.y);
    pulse->setPosition(dotAt);
    auto dot = engine::Sprite::create("hand-XS.png");
    dot->setName("dot");
    pulse->addChild(dot);
    layer->addChild(pulse, 2);
    // One beat lasts a second: half up to 1.3, half back to 1.0. Ending at the scale it started
    // from lets the repeats join without a jump.
    pulse->runAction(engine::act::repeatForever(engine::act::sequence(
        engine::act::scaleTo(0.5f, 1.3f), engine::act::scaleTo(0.5f, 1.0f))));

    auto camera = engine::Sprite::create("camera.png");
    camera->setName("camera");
    camera->setPosition(880.f, 560.f);
    layer->addChild(camera, 3);

    auto listener = engine::TouchListener::create();
    // The callbacks keep plain pointers, so both sprites must live as long as the listener. All
    // three are tied to the same layer.
    engine::Node* badgeNode = badge.get();
    engine::Node* cameraNode = camera.get();
    // Claims a touch anywhere on the screen; what was hit is decided only at the release point.
    listener->onTouchBegan = [](engine::Touch& t) {
        engine::logf("demo: touch at %.0f %.0f", t.location.x, t.location.y);
        return true;
    };
    listener->onTouchEnded = [badgeNode, cameraNode](engine::Touch& t) {
        // The camera is tested first and returns, so a release where the two boxes overlap never
        // counts as a badge tap.
        if (worldBox(*cameraNode).containsPoint(t.location)) {
            // The message waits for the capture to succeed, because the desktop host answers
            // "savePhoto" by copying the file of this very name. The callback holds no node
            // pointers, so it does not depend on this screen still being there.
            engine::captureScreen("GalleryImageName.png", [](bool ok, const std::string&) {
                if (ok) engine::director().host().sendToHost(R"({"calling_method_name":"savePhoto"})");
            });
            return;
        }
        if (!worldBox(*badgeNode).containsPoint(t.location)) return;
        auto& settings = engine::settings();
        settings.setInt("demoTaps", settings.getInt("demoTaps") + 1);
        engine::log("demo: badge tapped");
        engine::director().host().sendToHost(
            R"({"calling_method_name":"loadAdMobInterstitial","calling_method_params":{"bundleid":"loadADMob"}})");
    };
    director.eventDispatcher().addListenerWithSceneGraphPriority(listener, layer.get());

    // The end screen is built when the wait runs out, not now: its builder clears the texture
    // cache and sends bridge texts, which must not happen while this screen is being set up.
    layer->runAction(engine::act::sequence(engine::act::wait(kStay), engine::act::call([] {
        engine::director().replaceScene(makeEndScreen(), kFade);
    })));
    return scene;
}

engine::Ref<engine::Scene> makeEndScreen() {
    auto& director = engine::director();
    // The order matters: clearing after makePicture would drop the new picture, and Sprite::create
    // below finds it by name.
    director.textureCache().removeAll();
    makePicture("demo/back.png", 80, 90, 150, 240);

    auto scene = engine::Scene::create();
    auto layer = engine::Layer::create();
    layer->setName("DemoEnd");
    scene->addChild(layer);

    auto back = engine::Sprite::create("demo/back.png");
    back->setName("back");
    back->setPosition(480.f, 200.f);
    back->setRotation(15.f);
    layer->addChild(back);

    // Shared by the touch and the key listener, each of which holds its own copy; it captures
    // nothing from this screen.
    auto goBack = [] { engine::director().replaceScene(makeStartScreen(), kFade); };
    auto touch = engine::TouchListener::create();
    engine::Node* backNode = back.get();
    // The hit test is made where the finger goes down. onTouchEnded tests no position, so a finger
    // that slides off the sprite before lifting still goes back.
    touch->onTouchBegan = [backNode](engine::Touch& t) {
        return worldBox(*backNode).containsPoint(t.location);
    };
    touch->onTouchEnded = [goBack](engine::Touch&) {
        engine::log("demo: back tapped");
        goBack();
    };
    director.eventDispatcher().addListenerWithSceneGraphPriority(touch, layer.get());

    auto keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [goBack](engine::KeyCode key) {
        if (key != engine::KeyCode::Back) return;
        engine::log("demo: back key");
        goBack();
    };
    director.eventDispatcher().addListenerWithSceneGraphPriority(keys, layer.get());

    engine::settings().setText("demoLastScreen", "DemoEnd");
    // On the desktop host the first text queues a "returnFromBanner" answer and the second turns
    // the banner strip on; with a banner height of 0 there is neither answer nor strip.
    director.host().sendToHost(
        R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})");
    director.host().sendToHost(R"({"calling_method_name":"showAd"})");
    return scene;
}

}  // namespace

// The receiver and the search paths are set before the first screen is made, since makeStartScreen
// already loads its pictures and scene file by bare name.
bool DemoApplication::applicationDidFinishLaunching() {
    auto& director = engine::director();
    director.setDesignResolutionSize(960.f, 640.f, engine::ResolutionPolicy::ExactFit);
    director.setAnimationInterval(1.0 / 30.0);
    engine::settings().setBool("demoLaunched", true);
    director.host().setReceiver([](const std::string& json) { engine::log("demo: the host says " + json); });
    engine::log("demo: launched");
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) director.files().addSearchPath(path);
    director.runWithScene(makeStartScreen());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::director().stopAnimation();
    engine::log("demo: background");
}

void DemoApplication::applicationWillEnterForeground() {
    engine::director().startAnimation();
    engine::log("demo: foreground");
}

// Takes the names that the builders give their layers. Each call makes a new scene, with the
// builder's side effects, and an unknown name gives null.
engine::Ref<engine::Scene> DemoApplication::createSceneNamed(std::string_view name) {
    if (name == "DemoStart") return makeStartScreen();
    if (name == "DemoEnd") return makeEndScreen();
    return nullptr;
}

std::unique_ptr<engine::Application> createDemoApplication() { return std::make_unique<DemoApplication>(); }

// The names after "after" are the layers' names, and "badge" and "back" are sprite names, so
// renaming a node means changing this text too. No line moves to DemoEnd: the start screen's own
// timer does that while the script waits.
const char* demoWalkScript() {
    return "# The demo's screens: the start screen fades to the end screen; a tap goes back.\n"
           "after DemoStart +0.5 shot 01-DemoStart.png\n"
           "+0 tap badge\n"
           "after DemoEnd +0.5 shot 02-DemoEnd.png\n"
           "+0 tap back\n"
           "after DemoStart +0.5 shot 03-DemoStart.png\n"
           "+0 quit\n";
}

}  // namespace desktop
