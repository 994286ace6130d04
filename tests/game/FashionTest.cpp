// The fashion contest: the twelve taps in their order with never two flags at once, the runway
// that answers only for a walk, the camera that works once from the win on, and the ice cream
// that answers only once the win is over.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/GamePlaySceneFashion.h"
#include "settings/SettingsKeys.h"

using namespace engine;
using L = GamePlaySceneFashion;

namespace {

// The node tapped for step i, in the order the flags are set.
const char* const kStepNodes[L::kSteps] = {
    "shoes1", "hangingDress1", "dummy",         "hangingDress2", "dummy", "shoes2",
    "hangingDress3", "dummy",  "shoes3",        "hangingDress4", "dummy", "icecream",
};
constexpr int kWalk4 = 10;
constexpr int kIceCream = 11;

}  // namespace

class FashionTest : public LevelFixture<L> {
protected:

    Node* n(std::string_view name) { return level->node(name); }
    void tapNode(std::string_view name) { tap(centreOf(n(name))); }
    int readyCount() const {
        int count = 0;
        for (int i = 0; i < L::kSteps; ++i) count += level->isStepReady(i);
        return count;
    }
    int effectCount(const std::string& file) const {
        int count = 0;
        for (const auto& e : events("effect")) count += e["file"] == file;
        return count;
    }
    // When a step was tapped: the time of the effect it played at once.
    double tappedAt(const std::string& file) const {
        for (const auto& e : events("effect"))
            if (e["file"] == file) return e["t"].get<double>();
        ADD_FAILURE() << file << " never played";
        return 0;
    }
    int savePhotos() const {
        int count = 0;
        for (const auto& e : events("bridge"))
            count += e["dir"] == "out" && e["json"] == R"({"calling_method_name":"savePhoto"})";
        return count;
    }
    // Captures are written on a worker thread: frames are played until they have reported.
    void waitForCaptures(size_t count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (events("capture").size() < count && std::chrono::steady_clock::now() < until) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 3; ++i) frame();
    }
    // Plays frames until step i is ready (at most 15 s), checking on every frame that at most
    // one flag is set and that it is step i's.
    bool waitForStep(int i) {
        for (int f = 0; f < 15 * 30; ++f) {
            EXPECT_LE(readyCount(), 1) << "at " << now();
            if (level->isStepReady(i)) return true;
            if (readyCount() == 1) {
                ADD_FAILURE() << "another step became ready while waiting for " << i;
                return false;
            }
            frame();
        }
        return false;
    }
    void playStep(int i) {
        ASSERT_TRUE(waitForStep(i)) << i;
        tapNode(kStepNodes[i]);
        EXPECT_FALSE(level->isStepReady(i)) << i;
    }
    void playTo(int i) {
        for (int k = 0; k < i; ++k) playStep(k);
        ASSERT_TRUE(waitForStep(i));
    }

};

TEST_F(FashionTest, TheTwelveStepsComeInTheirOrderOneAtATime) {
    for (int i = 0; i < L::kSteps; ++i) {
        ASSERT_TRUE(waitForStep(i)) << i;
        // The step before no longer answers (where its node lies clear of this step's).
        if (i > 0 && !n(kStepNodes[i])->boundingBox().containsPoint(centreOf(n(kStepNodes[i - 1]))))
            tapNode(kStepNodes[i - 1]);
        EXPECT_TRUE(level->isStepReady(i));
        playStep(i);
    }
    advance(5.0);
    EXPECT_EQ(readyCount(), 0);
    EXPECT_EQ(effectCount("sounds/first-contest/girl-eating.mp3"), 1);
}

TEST_F(FashionTest, TheRunwayAnswersOnlyWhileAWalkIsDue) {
    playTo(1);  // the first dress is offered
    tapNode("dummy");
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);  // the shoes' click only
    playStep(1);
    ASSERT_TRUE(waitForStep(2));
    tapNode("dummy");
    EXPECT_EQ(effectCount("sounds/girl-speaking-words/greatstyle.mp3"), 1);
    advance(1.0);
    tapNode("dummy");  // while she walks
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 3);
    EXPECT_EQ(readyCount(), 0);
}

TEST_F(FashionTest, TheCameraWorksOnceFromTheWinOn) {
    playTo(kWalk4);
    tapNode("capture");  // before the last walk: nothing
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 0);
    playStep(kWalk4);
    const double walk = tappedAt("sounds/girl-speaking-words/girlCome1.mp3");
    advanceTo(walk + 10.6);  // the win's last wait ends 10.68 s after the tap
    tapNode("capture");
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 0);
    advanceTo(walk + 10.7);
    EXPECT_TRUE(level->frame().cameraLive);
    tapNode("capture");
    EXPECT_FALSE(level->frame().cameraLive);
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 1);
    waitForCaptures(1);
    tapNode("capture");
    advance(0.5);  // no shutter: no capture was asked for
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 1);
    EXPECT_EQ(events("capture").size(), 1u);
    EXPECT_EQ(savePhotos(), 1);
}

TEST_F(FashionTest, TheIceCreamAnswersOnlyWhenTheWinIsOver) {
    tapNode("icecream");  // long before
    playTo(kWalk4);
    tapNode("icecream");
    playStep(kWalk4);
    const double walk = tappedAt("sounds/girl-speaking-words/girlCome1.mp3");
    advanceTo(walk + 11.15);
    tapNode("icecream");  // the touch lands before 11.28 s
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 11);  // the eleven steps' clicks only
    advanceTo(walk + 11.3);
    ASSERT_TRUE(level->isStepReady(kIceCream));
    EXPECT_TRUE(level->frame().hintHand->isVisible());
    tapNode("icecream");
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 12);
    EXPECT_FALSE(level->frame().hintHand->isVisible());
    advance(1.7);
    EXPECT_EQ(effectCount("sounds/first-contest/girl-eating.mp3"), 1);
}

TEST_F(FashionTest, HomeStaysOnTopAndLeavesAfterTheOuting) {
    playTo(kIceCream);
    // Moved to z-order 1 by the first dress, it is still drawn over the outing.
    EXPECT_EQ(level->frame().homeBtn->localZOrder(), 1);
    EXPECT_GT(level->frame().homeBtn->parent()->localZOrder(), n("outingBg")->localZOrder());
    tapNode("home");
    advance(1.0);
    EXPECT_NE(std::string(director().runningScene()->displayName()), "GamePlaySceneFashion");
}
