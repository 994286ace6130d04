// The designer shop: the hidden cloth that answers once the intro is over, the strict order of
// the tailor's steps with the tool panel parked after each ring, the stone menu that can be
// opened again, and the tick that ends the level with the popup.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "LevelFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/Timeline.h"
#include "levels/GamePlaySceneDesignerShop.h"

using namespace engine;

class DesignerShopTest : public LevelFixture<GamePlaySceneDesignerShop> {
protected:
    // The first scene's entering transition finishes on its first frame.
    void SetUp() override {
        LevelFixture::SetUp();
        t0 = now();
    }

    Node* n(std::string_view name) { return level->node(name); }
    void tapNode(std::string_view name) { tap(centreOf(n(name))); }
    int effectCount(const std::string& file) const {
        int count = 0;
        for (const auto& e : events("effect")) count += e["file"] == file;
        return count;
    }
    std::string pictureOf(std::string_view name) {
        auto* sprite = dynamic_cast<Sprite*>(n(name));
        return sprite ? sprite->pictureName() : "";
    }
    const GamePlaySceneDesignerShop::Ready& ready() const { return level->ready(); }

    // One step of the fixed chain: the node tapped, the flag its tap needs, the flag the end of
    // its chain sets, and how long the chain lasts (seconds).
    struct Step {
        const char* node;
        std::function<bool(const GamePlaySceneDesignerShop::Ready&)> needs, sets;
        double lasts;
    };
    static const std::vector<Step>& chain() {
        using R = GamePlaySceneDesignerShop::Ready;
        static const std::vector<Step> steps = {
            {"selectedCloth", [](const R& r) { return r.cloth; }, [](const R& r) { return r.pencil; }, 4.0},
            {"ring1", [](const R& r) { return r.pencil; }, [](const R& r) { return r.chalk; }, 3.7},
            {"chalk", [](const R& r) { return r.chalk; }, [](const R& r) { return r.scissorRing; }, 2.83},
            {"ring2", [](const R& r) { return r.scissorRing; }, [](const R& r) { return r.cut1; }, 3.33},
            {"scissor", [](const R& r) { return r.cut1; }, [](const R& r) { return r.cut2; }, 2.83},
            {"scissor", [](const R& r) { return r.cut2; }, [](const R& r) { return r.machine; }, 7.26},
            {"machineBtn", [](const R& r) { return r.machine; }, [](const R& r) { return r.measure; }, 10.47},
            {"girl2", [](const R& r) { return r.measure; }, [](const R& r) { return r.fitting; }, 9.63},
            {"mainGirl", [](const R& r) { return r.fitting; }, [](const R& r) { return r.stoneRing; }, 5.9},
        };
        return steps;
    }
    // The intro, then every step up to the stone ring standing ready.
    void playToStones() {
        advanceTo(t0 + 10.9);
        for (const Step& s : chain()) {
            tapNode(s.node);
            advance(s.lasts + 0.1);
        }
        ASSERT_TRUE(ready().stoneRing);
    }

    double t0 = 0;
};

TEST_F(DesignerShopTest, TheHiddenClothAnswersOnlyOnceTheIntroHasSetItsFlag) {
    ASSERT_FALSE(n("selectedCloth")->isVisible());
    advanceTo(t0 + 10.8);
    tapNode("selectedCloth");
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);
    EXPECT_FALSE(n("selectedCloth")->isVisible());
    EXPECT_FALSE(level->frame().hintHand->isVisible());
    EXPECT_EQ(n("mainGirl")->position(), Vec2(196, 358.22f));  // she has walked in

    advanceTo(t0 + 10.9);
    EXPECT_TRUE(ready().cloth);
    EXPECT_TRUE(level->frame().hintHand->isVisible());
    tapNode("selectedCloth");  // still hidden: its box counts all the same
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);
    EXPECT_FALSE(ready().cloth);
    EXPECT_FALSE(level->frame().hintHand->isVisible());
    advance(0.5);
    EXPECT_EQ(n("selectedCloth")->position(), Vec2(489, 350));
    EXPECT_FALSE(n("selectedCloth")->isVisible());
}

// Each step answers only once the step before has ended: a tap on it while that step runs, and
// a tap on the step after it, change nothing.
TEST_F(DesignerShopTest, TheStepsRunStrictlyInOrderAndATapDuringAStepDoesNothing) {
    advanceTo(t0 + 10.9);
    const auto& steps = chain();
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        ASSERT_TRUE(s.needs(ready())) << s.node;
        tapNode(s.node);
        EXPECT_FALSE(s.needs(ready())) << s.node;
        const int clicks = effectCount("sounds/selection.mp3");
        advance(s.lasts - 0.2);
        EXPECT_FALSE(s.sets(ready())) << s.node;
        tapNode(s.node);
        if (i + 1 < steps.size()) tapNode(steps[i + 1].node);
        EXPECT_EQ(effectCount("sounds/selection.mp3"), clicks) << s.node;
        advance(0.3);
        EXPECT_TRUE(s.sets(ready())) << s.node;
    }
}

TEST_F(DesignerShopTest, TheToolPanelIsParkedAfterEachRingAndTheMachineWhenItStarts) {
    advanceTo(t0 + 10.9);
    const auto& steps = chain();
    const std::map<std::string, std::pair<Timeline*, int>> parked = {
        {"ring1", {level->btnsTimeline(), 80}},
        {"ring2", {level->btnsTimeline(), 160}},
        {"machineBtn", {level->machineTimeline(), 20}},
    };
    for (const Step& s : steps) {
        tapNode(s.node);
        if (auto it = parked.find(s.node); it != parked.end()) {
            EXPECT_FALSE(it->second.first->isPlaying()) << s.node;
            EXPECT_EQ(it->second.first->currentFrame(), it->second.second) << s.node;
        }
        if (std::string(s.node) == "mainGirl") {
            // The fitting starts from the still pose after the measuring.
            EXPECT_EQ(level->rootTimeline()->currentFrame(), 981);
        }
        advance(s.lasts + 0.1);
    }
    tapNode("ring3");
    EXPECT_EQ(level->btnsTimeline()->currentFrame(), 250);
    EXPECT_FALSE(level->btnsTimeline()->isPlaying());
}

TEST_F(DesignerShopTest, ReopeningTheStoneMenuDisablesTheTickUntilANewStoneReplacesTheOld) {
    playToStones();
    tapNode("ring3");
    EXPECT_TRUE(n("grid")->isVisible());
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(ready().stone[i]) << i;
    tapNode("gridStone2");
    EXPECT_EQ(pictureOf("stoneOnDress"), "designerShop/stones/2.png");
    EXPECT_TRUE(n("stoneOnDress")->isVisible());
    EXPECT_TRUE(n("tickBtn")->isVisible());
    EXPECT_TRUE(ready().tick);
    EXPECT_FALSE(n("grid")->isVisible());
    EXPECT_EQ(effectCount("sounds/tailor-shop/speaking/ilikeit.mp3"), 1);

    tapNode("ring3");  // open again
    EXPECT_FALSE(ready().tick);
    tapNode("tickBtn");
    EXPECT_EQ(level->findDescendant("LevelUp"), nullptr);
    EXPECT_TRUE(n("tickBtn")->isVisible());

    tapNode("gridStone5");
    EXPECT_EQ(pictureOf("stoneOnDress"), "designerShop/stones/5.png");
    EXPECT_EQ(effectCount("sounds/tailor-shop/speaking/cool.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/tailor-shop/stone-apply.mp3"), 2);
    EXPECT_TRUE(ready().tick);
    EXPECT_TRUE(ready().stoneRing);
}

TEST_F(DesignerShopTest, WhileTheMenuIsClosedItsHiddenStonesDoNotReact) {
    playToStones();
    for (const char* stone : {"gridStone1", "gridStone4"}) {  // before the menu was ever opened
        tapNode(stone);
        EXPECT_FALSE(n("stoneOnDress")->isVisible()) << stone;
    }
    tapNode("ring3");
    tapNode("gridStone3");
    const int clicks = effectCount("sounds/selection.mp3");
    for (int i = 1; i <= 6; ++i) tapNode("gridStone" + std::to_string(i));
    EXPECT_EQ(pictureOf("stoneOnDress"), "designerShop/stones/3.png");
    EXPECT_EQ(effectCount("sounds/tailor-shop/stone-apply.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), clicks);
}

TEST_F(DesignerShopTest, TheTickEndsTheLevelWithThePopupAfter1Point3Seconds) {
    playToStones();
    tapNode("ring3");
    tapNode("gridStone6");
    tapNode("tickBtn");
    EXPECT_FALSE(n("tickBtn")->isVisible());
    EXPECT_FALSE(n("ring3")->isVisible());
    EXPECT_FALSE(ready().stoneRing);
    EXPECT_FALSE(ready().tick);
    EXPECT_TRUE(n("dressHanging")->isVisible());
    EXPECT_FALSE(n("cloth4Stitch")->isVisible());
    ASSERT_NE(level->findDescendant("LevelUp"), nullptr);
    const double tapped = now();
    advanceTo(tapped + 1.2);
    EXPECT_EQ(effectCount("sounds/congratulation.mp3"), 0);
    EXPECT_EQ(level->frame().homeBtn->scale(), 1.f);
    advanceTo(tapped + 1.4);
    EXPECT_EQ(effectCount("sounds/congratulation.mp3"), 1);
    EXPECT_EQ(level->frame().homeBtn->scale(), 0.f);
    EXPECT_EQ(level->frame().nextBtn->scale(), 0.f);
    // The menu is gone with the ring.
    tapNode("ring3");
    EXPECT_FALSE(n("grid")->isVisible());
}
