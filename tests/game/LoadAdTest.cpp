// The interstitial's loading screen: what it shows, when it asks the Java side for the ad and
// when it closes, by its own timing or by the host's "onCloseReturn".
#include <gtest/gtest.h>

#include "TestGame.h"
#include "ads/NativeBridge.h"
#include "screen/Animations.h"
#include "screen/loadAd.h"
#include "screen/Screen.h"
#include "settings/SettingsKeys.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;

namespace {

// A level in miniature: asks for the interstitial in its show step, as every level does.
class LevelProbe : public Animations {
public:
    bool init() { return true; }
    void onEnter() override {
        Animations::onEnter();
        ad.loadInterAd(this, menu);
    }
    Menu* menu = nullptr;  // the levels pass none; other screens may
    loadAd ad{*this};      // the interstitial hooks, as a level's frame holds them
};

constexpr double kFrame = 1.0 / 30;

}  // namespace

class LoadAdTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        // The fixture's own assets folder is empty when its library is built without the
        // folder's definition; this file gets it.
        director().files().setDefaultRoot(LUMI_ASSETS_DIR);
        nativeBridge().clear();
        nativeBridge().install();
        keys::writeAll(keys::launchValues());
    }
    void TearDown() override {
        nativeBridge().clear();
        TestGame::TearDown();
    }
    void showLevel() {
        level = createScreen<LevelProbe>("LevelProbe");
        runScene(wrapInScene(level));
        shownAt = now();
    }
    void fromHost(const std::string& name) {
        director().host().deliverFromHost(R"({"calling_method_name":")" + name + R"("})");
    }
    // Seconds after the level was shown at which the game sent each message named `name`.
    std::vector<double> sentAt(const std::string& name) const {
        std::vector<double> out;
        for (const auto& e : events("bridge"))
            if (e["dir"] == "out" && nlohmann::json::parse(e["json"].get<std::string>())["calling_method_name"] == name)
                out.push_back(e["t"].get<double>() - shownAt);
        return out;
    }
    std::vector<std::string> sentNames() const {
        std::vector<std::string> out;
        for (const auto& e : events("bridge"))
            if (e["dir"] == "out")
                out.push_back(nlohmann::json::parse(e["json"].get<std::string>())["calling_method_name"]);
        return out;
    }
    bool logged(std::string_view text) const {
        for (const auto& e : events("log"))
            if (e["text"] == text) return true;
        return false;
    }
    // The first time after `from` (seconds since shown) at which the loading screen is down.
    double closedAt(double from, double until) {
        advanceTo(shownAt + from);
        while (level->ad.isLoadingScreenUp() && now() - shownAt < until) frame();
        return now() - shownAt;
    }

    // Holds the level besides the scene, so a test that wants it destroyed must reset this too.
    Ref<LevelProbe> level;
    double shownAt = 0.0;
};

TEST_F(LoadAdTest, TheUseCaseSetsWhenTheInterstitialIsAskedForAndWhenTheScreenCloses) {
    struct Case {
        int useCase, load, show;
        double askAt, showAdAt, goneAt;
        const char* backLine;
    };
    const Case cases[] = {
        {2, 5, 1, 2.0, 6.0, 6.2, "i am back form hell"},  // the start-up values
        {1, 3, 0, 1.0, 4.0, 4.2, "i am back form hell"},
        {1, 1, 4, 5.0, 2.0, 2.2, "i am back form hell"},  // the ad is asked for after the close
        {3, 5, 1, 0.2, 0.4, 0.4, "i am back form another hell"},
        {3, 0, 0, 0.2, 0.4, 0.4, "i am back form another hell"},
        // No timing of its own: taken as use case 2, so the screen still closes.
        {7, 5, 1, 2.0, 6.0, 6.2, "i am back form hell"},
        {0, 2, 2, 3.0, 3.0, 3.2, "i am back form hell"},
        {-1, 5, 1, 2.0, 6.0, 6.2, "i am back form hell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "useCase " << c.useCase << " load " << c.load << " show " << c.show);
        director().reset();
        nativeBridge().clear();
        clearTrace();
        keys::useCase.set(c.useCase);
        keys::load.set(c.load);
        keys::show.set(c.show);
        showLevel();
        ASSERT_TRUE(level->ad.isLoadingScreenUp());
        EXPECT_TRUE(keys::isOnLoading.get());

        EXPECT_NEAR(closedAt(c.goneAt - 2 * kFrame, c.goneAt + 1.0), c.goneAt, 1e-3);
        EXPECT_FALSE(keys::isOnLoading.get());
        advance(c.askAt + 1.0);

        const auto names = sentNames();
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[0], "hideAd");
        EXPECT_EQ(names[1], "requestAdMobInterstitial");
        EXPECT_EQ(sentAt("hideAd"), std::vector<double>{0.0});
        EXPECT_EQ(sentAt("requestAdMobInterstitial"), std::vector<double>{0.0});
        const auto asked = sentAt("loadAdMobInterstitial");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NEAR(asked[0], c.askAt, 1e-3);
        const auto shown = sentAt("showAd");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NEAR(shown[0], c.showAdAt, 1e-3);
        EXPECT_TRUE(logged(c.backLine));
        EXPECT_EQ(logged("loadAd: unknown useCase " + std::to_string(c.useCase) + ", timed as use case 2"),
                  c.useCase < 1 || c.useCase > 3);
    }
}

TEST_F(LoadAdTest, TheLoadingScreenCoversTheLevelWithItsPictures) {
    struct Case { Size design; bool turned; };
    for (const Case c : {Case{{960, 640}, false}, Case{{640, 960}, true}}) {
        SCOPED_TRACE(c.turned ? "portrait" : "landscape");
        director().reset();
        nativeBridge().clear();
        director().setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ExactFit);
        const float w = c.design.width, h = c.design.height;
        level = createScreen<LevelProbe>("LevelProbe");
        level->setScaleY(0.8f);  // shrunk for a banner by an earlier step
        runScene(wrapInScene(level));

        EXPECT_EQ(level->scaleY(), 1.f);
        Sprite* root = level->ad.loadingRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->parent(), level.get());
        EXPECT_EQ(root->localZOrder(), 16);
        EXPECT_EQ(root->pictureName(), "Adloading/bg.png");
        EXPECT_EQ(root->position(), Vec2(0.f, 0.f));
        EXPECT_EQ(root->anchorPoint(), Vec2(0.f, 0.f));

        std::map<std::string, Node*> byPicture;
        for (const auto& child : root->children())
            if (auto* s = dynamic_cast<Sprite*>(child.get())) byPicture[s->pictureName()] = s;
        Node* background = byPicture["Adloading/bg.png"];
        Node* panel = byPicture["Adloading/textBg.png"];
        Node* strip = byPicture["Adloading/strip.png"];
        ASSERT_TRUE(background && panel && strip);
        EXPECT_EQ(background->position(), Vec2(w / 2, h / 2));
        EXPECT_EQ(background->rotation(), c.turned ? 90.f : 0.f);
        EXPECT_EQ(background->localZOrder(), 1);
        EXPECT_NEAR(panel->position().x, w / 2, 1e-3);
        EXPECT_NEAR(panel->position().y, h / 2 + 0.13f * h, 1e-3);
        EXPECT_EQ(panel->localZOrder(), 2);
        EXPECT_NEAR(strip->position().y, h / 2 - 0.34f * h, 1e-3);
        EXPECT_EQ(strip->localZOrder(), 3);

        const Size text = panel->contentSize();
        std::map<std::string, Node*> onPanel;
        for (const auto& child : panel->children())
            if (auto* s = dynamic_cast<Sprite*>(child.get())) onPanel[s->pictureName()] = s;
        ASSERT_TRUE(onPanel["Adloading/pub.png"] && onPanel["Adloading/title.png"]);
        EXPECT_NEAR(onPanel["Adloading/pub.png"]->position().y, text.height / 2 + text.height * 0.257f, 1e-3);
        EXPECT_EQ(onPanel["Adloading/title.png"], level->ad.loadingTitle());

        ProgressBar* bar = level->ad.progressBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->parent(), root);
        EXPECT_EQ(bar->position(), strip->position());
        EXPECT_EQ(bar->percentage(), 0.f);
        ParticleSystem* sparkle = level->ad.titleSparkle();
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->position(), panel->position());
        EXPECT_TRUE(sparkle->isActive());
    }
    for (const auto& e : events("missing")) ADD_FAILURE() << e.dump();
    EXPECT_EQ(missingCount(), 0);
}

TEST_F(LoadAdTest, TheBarFillsAfterASecondAndTheTitleBobsAndSwaysTogether) {
    showLevel();
    Sprite* title = level->ad.loadingTitle();
    ASSERT_NE(title, nullptr);
    const Vec2 rest = title->position();

    advanceTo(shownAt + 1.0);
    EXPECT_NEAR(level->ad.progressBar()->percentage(), 0.f, 1e-3);
    EXPECT_NEAR(title->position().y, rest.y + 10.f, 1e-3);
    EXPECT_NEAR(title->position().x, rest.x + 5.f / 2.1f, 1e-3);
    advanceTo(shownAt + 3.5);
    EXPECT_NEAR(level->ad.progressBar()->percentage(), 50.f, 0.5f);
    advanceTo(shownAt + 4.2);
    // Both motions are back at their start (4.2 s: two bobs and one sway).
    EXPECT_NEAR(title->position().x, rest.x, 1e-3);
    EXPECT_NEAR(title->position().y, rest.y + 10.f * 0.2f, 1e-3);
    advanceTo(shownAt + 6.0);
    EXPECT_EQ(level->ad.progressBar()->percentage(), 100.f);
}

TEST_F(LoadAdTest, OnCloseReturnClosesTheScreenAtOnceAndStopsItsTiming) {
    keys::scaleY.set(true);  // a banner already reported
    keys::adData.set(100);
    showLevel();
    advanceTo(shownAt + 3.0);
    ASSERT_EQ(sentAt("loadAdMobInterstitial").size(), 1u);
    clearTrace();
    fromHost("onCloseReturn");
    EXPECT_TRUE(level->ad.isLoadingScreenUp()) << "the callback runs on a following frame";
    frame();
    EXPECT_FALSE(level->ad.isLoadingScreenUp());
    EXPECT_FALSE(keys::isOnLoading.get());
    EXPECT_TRUE(logged("i am called onCloseReturn"));
    EXPECT_FLOAT_EQ(level->scaleY(), 1.f - 100.f / 640);
    EXPECT_EQ(sentNames(), std::vector<std::string>{"showAd"});

    clearTrace();
    advance(5.0);
    EXPECT_FALSE(logged("i am back form hell"));
    EXPECT_TRUE(sentNames().empty());
}

TEST_F(LoadAdTest, OnCloseReturnAfterTheScreenClosedOnlyShrinksTheLevelAgain) {
    keys::scaleY.set(true);
    keys::adData.set(100);
    showLevel();
    advanceTo(shownAt + 7.0);
    ASSERT_FALSE(level->ad.isLoadingScreenUp());
    const size_t children = level->children().size();
    level->setScaleY(1.f);
    keys::isOnLoading.set(true);
    clearTrace();
    fromHost("onCloseReturn");
    advance(0.2);
    EXPECT_EQ(level->children().size(), children);
    EXPECT_FLOAT_EQ(level->scaleY(), 1.f - 100.f / 640);
    EXPECT_FALSE(keys::isOnLoading.get());
    EXPECT_EQ(sentNames(), std::vector<std::string>{"showAd"});
}

TEST_F(LoadAdTest, OnCloseReturnBetweenTheAskAndTheCloseOfUseCase3) {
    keys::useCase.set(3);
    showLevel();
    advanceTo(shownAt + 0.3);
    fromHost("onCloseReturn");
    frame();
    EXPECT_FALSE(level->ad.isLoadingScreenUp());
    advance(0.5);  // the timed close finds nothing left to remove
    EXPECT_FALSE(keys::isOnLoading.get());
    EXPECT_TRUE(logged("i am back form another hell"));
}

TEST_F(LoadAdTest, TheHostMenuIsDisabledExactlyWhileTheScreenIsUp) {
    for (const bool hostCloses : {false, true}) {
        SCOPED_TRACE(hostCloses ? "closed by the host" : "closed by its timing");
        director().reset();
        nativeBridge().clear();
        level = createScreen<LevelProbe>("LevelProbe");
        const auto menu = Menu::create();
        level->addChild(menu);
        level->menu = menu.get();
        runScene(wrapInScene(level));
        shownAt = now();
        EXPECT_FALSE(menu->isEnabled());
        if (hostCloses) {
            advanceTo(shownAt + 2.5);
            fromHost("onCloseReturn");
            frame();
        } else {
            advanceTo(shownAt + 6.2);
        }
        EXPECT_FALSE(level->ad.isLoadingScreenUp());
        EXPECT_TRUE(menu->isEnabled());
    }
}

TEST_F(LoadAdTest, ASecondLoadingScreenReplacesTheFirstAndItsTiming) {
    showLevel();
    advanceTo(shownAt + 1.0);
    level->ad.loadInterAd(level.get(), nullptr);
    int roots = 0;
    for (const auto& child : level->children())
        if (auto* s = dynamic_cast<Sprite*>(child.get()); s && s->pictureName() == "Adloading/bg.png") ++roots;
    EXPECT_EQ(roots, 1);
    EXPECT_NEAR(closedAt(7.0, 9.0), 7.2, 1e-3);
    const auto asked = sentAt("loadAdMobInterstitial");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0], 3.0, 1e-3);
}

TEST_F(LoadAdTest, AskingForTheInterstitialReplacesReturnFromAD) {
    showLevel();
    advanceTo(shownAt + 1.0);
    fromHost("returnFromAD");
    frame();
    EXPECT_TRUE(logged("i am called returnFromAD"));

    advanceTo(shownAt + 2.5);
    EXPECT_TRUE(nativeBridge().hasCallback("onCloseReturn"));
    EXPECT_FALSE(nativeBridge().hasCallback("returnFromAD"));
    clearTrace();
    fromHost("returnFromAD");
    frame();
    EXPECT_FALSE(logged("i am called returnFromAD"));
    EXPECT_TRUE(level->ad.isLoadingScreenUp());
}

TEST_F(LoadAdTest, AnAnswerForALevelThatIsGoneIsDropped) {
    showLevel();
    advanceTo(shownAt + 2.5);
    fromHost("onCloseReturn");  // queued on the level ...
    level->removeFromParent();  // ... which goes before the action's frame
    // Both references have to go for the level to be destroyed: the scene's above and the test's
    // here.
    level.reset();
    advance(0.2);
    fromHost("onCloseReturn");
    // Long enough to pass 6.2, when the timed close would have run.
    advance(5.0);
    EXPECT_FALSE(logged("i am called onCloseReturn"));
    EXPECT_FALSE(logged("i am back form hell"));
}

TEST_F(LoadAdTest, AtTheCloseTheLevelIsShrunkForAKnownBannerOrAsksForOne) {
    // After the main menu, banners are allowed: with none reported yet the close asks for one.
    keys::bannerAllowed.set(true);
    showLevel();
    advanceTo(shownAt + 6.2);
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"hideAd", "requestAdMobInterstitial",
                                                     "loadAdMobInterstitial", "showAd", "loadAdMobBanner"}));
    director().host().deliverFromHost(
        R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})");
    // No frame has been stepped since the message was delivered: unlike onCloseReturn, this answer
    // takes effect at once. The text "100" is stored as the number 100.
    EXPECT_EQ(keys::adData.get(), 100);
    EXPECT_TRUE(keys::scaleY.get());
    EXPECT_EQ(sentNames().back(), "hideAd");
}
