/*
 * Plays the game frame by frame and carries out scene changes. A scene request only fills a
 * pending slot; the last step of a frame turns it into the running scene, at once or through a
 * timed transition that drawing reads to pick the visible scene and the veil. Input and tasks
 * collect in queues that each played frame empties. The task queue alone is locked, so the other
 * calls belong on the main thread.
 */
#include "engine/director/Director.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& director() { return Context::get<Director>(); }

Director::Director() {
    dispatcher_.setRoot([this]() -> Node* { return running_.get(); });
    stage_.setNodeGoneObserver([this](Node* node) { dispatcher_.forgetNode(node); });
    textures_.setFrame(frameSize_, stage_.designSize());
}

// ---------------------------------------------------------------- view

void Director::setView(const View& view) { view_ = std::make_unique<View>(view); }

void Director::setFrameSize(Size pixels) {
    if (pixels.width > 0.f && pixels.height > 0.f) frameSize_ = pixels;
    textures_.setFrame(frameSize_, stage_.designSize());  // the pictures' density follows the frame
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width > 0.f && height > 0.f) stage_.setDesignSize({width, height});
    textures_.setFrame(frameSize_, stage_.designSize());
}

Vec2 Director::frameToDesign(Vec2 pixels) const {
    const Size f = frameSize();
    if (f.width <= 0.f || f.height <= 0.f) return pixels;
    // With a 960 x 640 frame and a 480 x 320 design both scales are 2, so pixel (240, 160) becomes
    // (120, 320 - 80) = (120, 240).
    return {pixels.x / viewScaleX(), designSize().height - pixels.y / viewScaleY()};
}

// ---------------------------------------------------------------- scenes

void Director::runWithScene(Ref<Scene> scene) {
    if (!scene) return;
    pending_ = std::move(scene);
    pendingFade_ = 0.f;
    pendingIsFirst_ = true;
}

void Director::replaceScene(Ref<Scene> scene, float seconds) {
    if (!scene) return;
    // A later request replaces one that has not started; the replaced scene is never entered.
    pending_ = std::move(scene);
    pendingFade_ = seconds;
    pendingIsFirst_ = false;
}

Scene* Director::latestScene() const {
    if (pending_) return pending_.get();
    if (transition_.incoming) return transition_.incoming.get();
    return running_.get();
}

void Director::startPendingScene() {
    if (!pending_ || transition_.incoming) return;
    Ref<Scene> next = std::move(pending_);
    pending_.reset();
    if (pendingIsFirst_ || !running_ || pendingFade_ <= 0.f) {
        Ref<Scene> old = std::move(running_);
        // Here the old scene exits before the new one enters, and running_ is null meanwhile. In a
        // fade the new scene enters first and the old one exits at the end.
        if (old) old->onExit();
        running_ = next;
        next->onEnter();
        next->onEnterTransitionDidFinish();
        return;
    }
    transition_ = {running_, next, pendingFade_, 0.0};
    next->onEnter();
}

void Director::advanceTransition(float dt) {
    if (!transition_.incoming) return;
    transition_.elapsed += dt;
    // Summed float steps can fall just short of the duration, and the tolerance saves an extra
    // frame: 0.499995 already ends a 0.5 s fade.
    if (transition_.elapsed < transition_.duration - 1e-5) return;
    Transition t = std::move(transition_);
    transition_ = {};
    running_ = t.incoming;
    if (t.outgoing) t.outgoing->onExit();
    t.outgoing.reset();  // the old screen is released here
    running_->onEnterTransitionDidFinish();
}

// ---------------------------------------------------------------- frame loop

void Director::advance(float dt) {
    if (ended_) return;
    time_ += dt;
    if (!animating_) return;
    ++frames_;

    std::vector<InputEvent> input;
    // Swapped out even during a fade, so input queued then is dropped, not delayed. Events queued
    // by a handler wait for the next frame.
    input.swap(input_);
    if (!isInTransition())
        for (const auto& e : input) dispatcher_.dispatch(e);

    {
        // The lock covers only the swap, so a running task can call runOnMainThread without
        // deadlock; what it adds runs next frame.
        std::lock_guard lock(tasksMutex_);
        runningTasks_.swap(tasks_);
    }
    for (auto& task : runningTasks_) task();
    runningTasks_.clear();

    stage_.stepActions(dt);
    advanceTransition(dt);
    // Comes after advanceTransition, so a new fade is first drawn at elapsed 0, and a request held
    // back by a fade starts on the frame that fade ends.
    startPendingScene();
}

void Director::end() {
    if (ended_) return;
    ended_ = true;
    trace::announce(trace::Quit{});
}

void Director::queueInput(const InputEvent& event) {
    if (inputObserver_) inputObserver_(event);
    input_.push_back(event);
}

void Director::runOnMainThread(std::function<void()> task) {
    std::lock_guard lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void Director::openURL(const std::string& url) {
    trace::emit("url", {{"url", url}});
    if (urlOpener_) urlOpener_(url);
}

// ---------------------------------------------------------------- drawing

void Director::buildDrawList(DrawList& list) {
    list.clear();
    float veil = 0.f;
    Scene* shown = running_.get();
    if (transition_.incoming) {
        // For a 0.5 s fade, half is 0.25: at 0.1 the outgoing scene has a veil of 0.4, at 0.25 the
        // incoming one is fully black, and at 0.4 its veil is back to 0.4.
        const double half = transition_.duration * 0.5;
        if (transition_.elapsed < half) {
            shown = transition_.outgoing.get();
            veil = static_cast<float>(transition_.elapsed / half);
        } else {
            shown = transition_.incoming.get();
            veil = static_cast<float>(1.0 - (transition_.elapsed - half) / half);
        }
    }
    if (shown) {
        shown->visitInDrawOrder([&list](Node& node, const Affine& world) {
            node.draw(list, world, node.displayedOpacity());
        });
    }
    if (veil > 0.f) {
        DrawQuad q;
        q.size = designSize();
        q.source = {0.f, 0.f, designSize().width, designSize().height};
        q.opacity = std::min(veil, 1.f);
        q.color = {0, 0, 0};
        list.add(q);
    }
}

// ---------------------------------------------------------------- reset

void Director::reset() {
    transition_ = {};
    pending_.reset();
    if (running_) {
        Ref<Scene> old = std::move(running_);
        // Exits before the queues and listeners are cleared, so whatever onExit adds to them is
        // dropped too.
        old->onExit();
    }
    running_.reset();
    dispatcher_.removeAllEventListeners();
    input_.clear();
    inputObserver_ = nullptr;
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.clear();
    }
    stage_.clear();
    textures_.clear();  // the pictures kept for the run go too
    view_.reset();
    time_ = 0.0;
    frames_ = 0;
    animating_ = true;
    ended_ = false;
}

}  // namespace engine
