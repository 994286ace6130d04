// The parental gate: with the stored key on, every address the game opens waits for a grown-up
// to pick the right answer; a wrong answer or the cross opens nothing. Off, addresses open at
// the tap.

#include "PromoFixture.h"
#include "ads/ParentalGate.h"
#include "menus/MainMenu.h"
#include "menus/mainAd.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Settings.h"

using namespace engine;

namespace {

class ParentalGateTest : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        Promotion::setServer("");  // no network: the menu's panel shows the privacy notice
        keys::writeAll(keys::launchValues());
        engine::settings().setBool(ParentalGate::kKey, true);
    }
    void TearDown() override {
        EXPECT_EQ(engine::missingCount(), 0);
        PromoFixture::TearDown();
    }
    void showMenu() {
        runScene(MainMenu::createScene());
        menu = dynamic_cast<MainMenu*>(director().runningScene()->children().front().get());
        ASSERT_NE(menu, nullptr);
        advanceTo(1.5);
        clearTrace();
    }
    ParentalGate* gate() {
        return dynamic_cast<ParentalGate*>(director().runningScene()->getChildByName("ParentalGate"));
    }
    size_t urls() const { return events("url").size(); }
    MainMenu* menu = nullptr;
};

TEST_F(ParentalGateTest, MoreFunOpensNothingUntilTheRightAnswerIsPicked) {
    showMenu();
    tap(centreOf(menu->moreFunButton()));
    EXPECT_EQ(urls(), 0u);
    ParentalGate* g = gate();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->url(), "market://search?q=pub:Quorvane");

    // The question and its answers: the sum in words, the right one among three different ones.
    EXPECT_GE(g->first(), 2);
    EXPECT_LE(g->second(), 9);
    const int right = g->rightButton();
    ASSERT_GE(right, 0);
    ASSERT_LT(right, 3);
    EXPECT_NE(g->answer(0), g->answer(1));
    EXPECT_NE(g->answer(1), g->answer(2));
    EXPECT_NE(g->answer(0), g->answer(2));
    auto* first = dynamic_cast<Sprite*>(g->findPath("panel/first"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pictureName(), "parentalGate/words/" + std::to_string(g->first()) + ".png");
    auto* shown = dynamic_cast<Sprite*>(g->answerButton(right));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pictureName(), "parentalGate/numbers/" + std::to_string(g->first() + g->second()) + ".png");

    // While it is up the screen below hears nothing: not more-fun, not a touch off the panel.
    tap(centreOf(menu->moreFunButton()));
    tap({60.f, 600.f});
    advance(2.0);
    EXPECT_EQ(urls(), 0u);
    EXPECT_EQ(director().runningScene()->displayName(), "MainMenu");
    EXPECT_EQ(gate(), g);

    tap(centreOf(g->answerButton(right)));
    ASSERT_EQ(urls(), 1u);
    EXPECT_EQ(events("url")[0]["url"], "market://search?q=pub:Quorvane");
    frame();
    EXPECT_EQ(gate(), nullptr);
    // The menu answers again; the next link asks again.
    tap(centreOf(menu->moreFunButton()));
    EXPECT_EQ(urls(), 1u);
    EXPECT_NE(gate(), nullptr);
}

TEST_F(ParentalGateTest, AWrongAnswerOrTheCrossOpensNothing) {
    showMenu();
    for (const bool cancel : {false, true}) {
        tap(centreOf(menu->moreFunButton()));
        ParentalGate* g = gate();
        ASSERT_NE(g, nullptr);
        tap(centreOf(cancel ? g->cancelButton() : g->answerButton((g->rightButton() + 1) % 3)));
        frame();
        EXPECT_EQ(gate(), nullptr) << cancel;
        advance(1.0);
        EXPECT_EQ(urls(), 0u) << cancel;
    }
}

TEST_F(ParentalGateTest, StorePagesAndThePrivacyPageAskToo) {
    showMenu();
    Promotion::openStorePage(Promotion::kGameStoreId);  // rate-us, the tiles, the promotion picture
    EXPECT_EQ(urls(), 0u);
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(gate()->url(), "market://details?id=com.quorvane.Lumisette");
    tap(centreOf(gate()->cancelButton()));
    frame();

    Node* privacy = director().runningScene()->findPath("mainAd/modal/link");
    ASSERT_NE(privacy, nullptr);
    tap(centreOf(privacy));
    EXPECT_EQ(urls(), 0u);
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(gate()->url(), std::string(Promotion::kPrivacyPage));
    tap(centreOf(gate()->answerButton(gate()->rightButton())));
    ASSERT_EQ(urls(), 1u);
    EXPECT_EQ(events("url")[0]["url"], std::string(Promotion::kPrivacyPage));
}

TEST_F(ParentalGateTest, OffTheAddressOpensAtTheTapAndNoGateIsBuilt) {
    engine::settings().setBool(ParentalGate::kKey, false);
    showMenu();
    tap(centreOf(menu->moreFunButton()));
    ASSERT_EQ(urls(), 1u);
    EXPECT_EQ(events("url")[0]["url"], "market://search?q=pub:Quorvane");
    EXPECT_EQ(gate(), nullptr);
}

}  // namespace
