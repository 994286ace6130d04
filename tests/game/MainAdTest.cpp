// The more-apps panel over a host layer: the entry popup the switches choose, the thumbnail
// cycling, and the back key without a network.

#include <set>

#include "PromoFixture.h"
#include "TinyPng.h"
#include "menus/mainAd.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class MainAdTest : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        keys::isOnMain.set(true);
        auto scene = Scene::create();
        auto layer = Layer::create();
        host = layer.get();
        scene->addChild(layer);
        runScene(scene);
    }
    void TearDown() override {
        EXPECT_EQ(engine::missingCount(), 0);
        PromoFixture::TearDown();
    }
    void build() {
        panel = mainAd::createmainAd(nullptr, host);
        ASSERT_TRUE(panel);
        host->addChild(panel, 30);
        frame();
    }
    // Builds the panel once the feed has everything, and waits for its promotion list answer.
    void buildFed(const std::string& first = "off", const std::string& second = "off") {
        serveEverything(first, second);
        promotion().callForLinks();
        ASSERT_TRUE(pumpUntil([] { return promotion().reportCount() == 3; }));
        const int before = server.hits(std::string(Promotion::kPromotionListPath));
        build();
        ASSERT_TRUE(pumpUntil([&] { return events("http").size() >= 4; }));
        ASSERT_EQ(server.hits(std::string(Promotion::kPromotionListPath)), before + 1);
        clearTrace();
    }
    void back() {
        director().queueInput(KeyInput{KeyCode::Back, true});
        director().queueInput(KeyInput{KeyCode::Back, false});
        frame();
    }
    Node* child(const char* path) const { return panel->findPath(path); }

    Layer* host = nullptr;
    Ref<mainAd> panel;
};

TEST_F(MainAdTest, TheSwitchesChooseThePrivacyButtonAndTheEntryPopup) {
    struct Case {
        const char* first;
        const char* second;
        bool button, adUp, noticeUp, adShowing;
    };
    for (const Case& c : {Case{"off", "off", false, true, false, true}, Case{"off", "on", false, false, true, true},
                          Case{"on", "off", true, true, false, true}, Case{"on", "on", true, false, false, false}}) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        keys::isAdShowing.set(false);
        buildFed(c.first, c.second);
        advance(1.5);
        EXPECT_EQ(child("privacyBtn")->isVisible(), c.button);
        EXPECT_EQ(child("ad")->opacity() >= 251, c.adUp);
        EXPECT_EQ(panel->isPrivacyShown(), c.noticeUp);
        EXPECT_EQ(keys::isAdShowing.get(), c.adShowing);
        if (c.adUp) {
            EXPECT_EQ(static_cast<Sprite*>(child("ad"))->pictureName(), (dataDir() / "adImage.png").string());
        }
        panel->removeFromParent();
        panel.reset();
        dropPromotion();
        keys::writeAll(keys::promotionResetValues());
        clearTrace();
    }
}

TEST_F(MainAdTest, TheThumbnailShownAndTheIdOpenedAlwaysBelongTogether) {
    buildFed("on", "on");  // no popup in the way
    auto* thumbnail = static_cast<Sprite*>(child("newImg"));
    ASSERT_TRUE(thumbnail->isVisible());
    const std::array<std::string, 4> ids{"com.a.one", "com.a.two", "com.a.three", "com.a.four"};
    const std::array<Vec2, 4> tiles{Vec2(0, 0), Vec2(150, 0), Vec2(0, 150), Vec2(150, 150)};
    advance(1.0);
    std::set<int> seen;
    for (int step = 0; step < 12; ++step) {
        advance(0.35);
        const int index = panel->thumbnailIndex();
        seen.insert(index);
        EXPECT_EQ(thumbnail->textureRect().origin, tiles[static_cast<size_t>(index)]);
        clearTrace();
        tap(centreOf(thumbnail));
        const auto urls = events("url");
        ASSERT_EQ(urls.size(), 1u) << step;
        // The tile on screen when the finger came down is the one whose page opens.
        EXPECT_EQ(urls[0]["url"], "market://details?id=" + ids[static_cast<size_t>(index)]);
        advance(0.5);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MainAdTest, AThumbnailDeclaringAHugeSizeIsRefusedAndThePanelKeepsItsBuiltInLook) {
    serveEverything("on", "on");
    // A few KB that declare 8192 x 8192 pixels: 256 MB once decoded.
    server.route("/new.png", Route(200, tinypng::blank(8192, 8192)));
    promotion().callForLinks();
    ASSERT_TRUE(pumpUntil([] { return promotion().reportCount() == 3; }));
    EXPECT_FALSE(keys::downloadThumbImageComplete.get());
    // The other pictures still arrive. (Their flags are not looked at: the feed's error report
    // clears a flag by the order the downloads happen to finish in.)
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "adImage.png"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "newImage.png"));
    const size_t asked = events("http").size();
    build();
    // The panel asks for the promotion list itself, and shows what it has when it comes.
    ASSERT_TRUE(pumpUntil([&] { return events("http").size() > asked; }));
    pumpFor(0.2);
    EXPECT_FALSE(child("newImg")->isVisible());
    EXPECT_FALSE(director().textureCache().contains(keys::newImagePath.get()));
}

TEST_F(MainAdTest, ADownloadedPictureIsDecodedOnceAndShownWithoutReadingItAgain) {
    serveEverything("on", "on");
    promotion().callForLinks();
    ASSERT_TRUE(pumpUntil([] { return promotion().reportCount() == 3; }));
    // The file is gone by the time a later screen shows the picture: it was decoded when it came.
    const std::string path = keys::newImagePath.get();
    std::filesystem::remove(path);
    director().textureCache().removeAll();
    const size_t asked = events("http").size();
    build();
    ASSERT_TRUE(pumpUntil([&] { return events("http").size() > asked; }));
    pumpFor(0.2);
    auto* thumbnail = static_cast<Sprite*>(child("newImg"));
    ASSERT_TRUE(thumbnail->isVisible());
    ASSERT_TRUE(thumbnail->texture());
    EXPECT_EQ(thumbnail->texture()->width(), 300);
}

TEST_F(MainAdTest, WithoutANetworkTheNoticeShowsAndTheBackKeyClosesItThenTogglesTheExitDialog) {
    Promotion::setServer("");
    build();
    advance(1.0);
    EXPECT_TRUE(panel->isPrivacyShown());
    EXPECT_FALSE(child("privacyBtn")->isVisible());
    EXPECT_FALSE(child("newImg")->isVisible());
    ASSERT_TRUE(panel->exitDialog().root);
    EXPECT_FALSE(panel->exitDialog().hasTiles());
    back();
    EXPECT_FALSE(panel->isPrivacyShown());
    EXPECT_FALSE(panel->exitDialog().shown);
    back();
    EXPECT_TRUE(panel->exitDialog().shown);
    advance(1.0);
    clearTrace();
    tap(centreOf(panel->exitDialog().no));
    EXPECT_FALSE(panel->exitDialog().shown);
    ASSERT_FALSE(events("bridge").empty());
    EXPECT_NE(events("bridge").back()["json"].get<std::string>().find("hideAd"), std::string::npos);
    advance(0.5);
    EXPECT_TRUE(keys::touchState.get(false));
}

TEST_F(MainAdTest, ThePrivacyLinkOpensThePageAndClosesTheNotice) {
    Promotion::setServer("");
    build();
    advance(1.0);
    clearTrace();
    tap(centreOf(child("modal/link")));
    ASSERT_EQ(events("url").size(), 1u);
    EXPECT_EQ(events("url")[0]["url"], std::string(Promotion::kPrivacyPage));
    EXPECT_FALSE(panel->isPrivacyShown());
}

}  // namespace
