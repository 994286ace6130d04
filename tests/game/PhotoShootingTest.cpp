// The photo-shoot level: the fifteen taps in their fixed order with never two flags at once, the
// friend's voice every 9.1 s, the photographer and the lamp moving in and out, and the popup
// 9.5 s after the last magazine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/GamePlayScenePhotoShooting.h"
#include "settings/SettingsKeys.h"

using namespace engine;
using L = GamePlayScenePhotoShooting;

namespace {

// The node tapped for step i, in the order the flags are set.
const char* const kStepNodes[L::kSteps] = {
    "cameraGirl", "dressMove2", "cameraGirl", "dressMove3", "cameraGirl", "dressMove4", "cameraGirl",
    "table2",     "magzine1",   "table2",     "mgzine2",    "table2",     "magzine3",   "table2",
    "magzine4",
};

}  // namespace

class PhotoShootingTest : public LevelFixture<L> {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        start = now();
    }

    Node* n(std::string_view name) { return level->node(name); }
    void tapNode(std::string_view name) { tap(centreOf(n(name))); }
    std::vector<int> readySteps() const {
        std::vector<int> ready;
        for (int i = 0; i < L::kSteps; ++i)
            if (level->isStepReady(i)) ready.push_back(i);
        return ready;
    }
    std::vector<double> effectTimes(const std::string& file) const {
        std::vector<double> at;
        for (const auto& e : events("effect"))
            if (e["file"] == file) at.push_back(e["t"].get<double>());
        return at;
    }
    // Plays frames until step i is ready (at most 15 s), checking on every frame that no other
    // flag is set; returns false when it never became ready.
    bool waitForStep(int i) {
        for (int f = 0; f < 15 * 30; ++f) {
            const auto ready = readySteps();
            EXPECT_LE(ready.size(), 1u) << "at " << now();
            if (!ready.empty() && ready.front() != i) {
                ADD_FAILURE() << "step " << ready.front() << " became ready while waiting for " << i;
                return false;
            }
            if (!ready.empty()) return true;
            frame();
        }
        return false;
    }
    void playStep(int i) {
        ASSERT_TRUE(waitForStep(i)) << i;
        tapNode(kStepNodes[i]);
        EXPECT_FALSE(level->isStepReady(i)) << i;
    }

    double start = 0;
};

TEST_F(PhotoShootingTest, TheFifteenStepsComeInTheirOrderOneAtATimeAndEndWithThePopup) {
    std::vector<double> readyAt;
    for (int i = 0; i < L::kSteps; ++i) {
        ASSERT_TRUE(waitForStep(i)) << i;
        readyAt.push_back(now() - start);
        // The step before it is done: its node no longer answers.
        if (i > 0) tapNode(kStepNodes[i - 1]);
        EXPECT_EQ(readySteps(), std::vector<int>{i});
        playStep(i);
    }
    // Shot 1 answers when the intro's chain ends, 10.16 s after the transition.
    EXPECT_NEAR(readyAt[0], 10.16, 0.05);
    const double lastTap = now();
    advance(9.4);
    EXPECT_TRUE(effectTimes("sounds/congratulation.mp3").empty());
    advance(0.2);
    const auto cheers = effectTimes("sounds/congratulation.mp3");
    ASSERT_EQ(cheers.size(), 1u);
    EXPECT_NEAR(cheers.front() - lastTap, 9.5, 0.05);
    EXPECT_TRUE(readySteps().empty());
}

TEST_F(PhotoShootingTest, ThePhotographerDoesNothingBeforeTheIntroHasEnded) {
    advanceTo(start + 10.0);
    const Vec2 lensRest = level->frame().lensRest();
    tapNode("cameraGirl");
    EXPECT_TRUE(effectTimes("sounds/camera.mp3").empty());
    EXPECT_TRUE(readySteps().empty());
    touchDown({900, 100});
    EXPECT_NE(level->frame().lens()->position(), lensRest);  // the eyes and the trail still answer
    EXPECT_TRUE(level->frame().sparkleTrail->isActive());
    touchUp({900, 100});
    advanceTo(start + 10.3);
    EXPECT_TRUE(level->isStepReady(0));
}

TEST_F(PhotoShootingTest, TheIntroVoiceComesBackEvery9Point1SecondsOverTheSteps) {
    // Shots and dress changes keep their own speech going meanwhile.
    for (int i = 0; i < 4; ++i) playStep(i);
    advanceTo(start + 40.0);
    const auto voices = effectTimes("sounds/photo-shooting/speaking/start.mp3");
    ASSERT_EQ(voices.size(), 5u);  // 3.0, 12.1, 21.2, 30.3, 39.4
    for (size_t k = 0; k < voices.size(); ++k) EXPECT_NEAR(voices[k] - start, 3.0 + 9.1 * k, 0.04) << k;
}

TEST_F(PhotoShootingTest, ThePhotographerAndTheLampGoInAndOutWithTheShots) {
    Node* photographer = n("cameraGirl");
    Node* lamp = n("statu");
    const float photographerX = photographer->position().x;
    const float lampX = lamp->position().x;
    struct Expect {
        int beforeStep;
        float photographerBy, lampBy;  // from the start, once the step is ready
    };
    // In for each shot (+330, lamp -210); out after it (-330, lamp +210, but -210 after the last).
    const Expect table[] = {{0, 330, -210}, {1, 0, 0}, {2, 330, -210}, {3, 0, 0},
                            {4, 330, -210}, {5, 0, 0}, {6, 330, -210}, {7, 0, -420}};
    for (const auto& e : table) {
        ASSERT_TRUE(waitForStep(e.beforeStep));
        advance(0.5);  // the lamp's last move may still be sliding
        EXPECT_NEAR(photographer->position().x - photographerX, e.photographerBy, 0.01) << e.beforeStep;
        EXPECT_NEAR(lamp->position().x - lampX, e.lampBy, 0.01) << e.beforeStep;
        if (e.beforeStep < 7) playStep(e.beforeStep);
    }
}

TEST_F(PhotoShootingTest, EachOutfitChangeSwapsTheDressAndThePhotoAndTheThirdRaisesTheArms) {
    struct Expect {
        const char* shown;
        const char* photo;
        bool raised;
    };
    const Expect after[] = {{"dress2", "photoShooting/pictures/2.png", false},
                            {"dress3", "photoShooting/pictures/3.png", true},
                            {"dress4", "photoShooting/pictures/4.png", true}};
    EXPECT_TRUE(n("dress1")->isVisible());
    EXPECT_FALSE(n("leftArm1")->isVisible());
    for (int k = 0; k < 3; ++k) {
        playStep(2 * k);
        playStep(2 * k + 1);
        ASSERT_TRUE(waitForStep(2 * k + 2));
        for (const char* dress : {"dress1", "dress2", "dress3", "dress4"})
            EXPECT_EQ(n(dress)->isVisible(), std::string(dress) == after[k].shown) << dress;
        EXPECT_FALSE(n("dressMove" + std::to_string(k + 2))->isVisible());
        EXPECT_EQ(dynamic_cast<Sprite*>(n("pic"))->pictureName(), after[k].photo);
        EXPECT_EQ(n("leftArm1")->isVisible(), after[k].raised);
        EXPECT_EQ(n("leftArm")->isVisible(), !after[k].raised);
    }
}
