// The exit dialog over a host layer: the back key, the banner and scaling around it, its
// buttons, and the tiles of the downloaded exit picture.

#include <set>

#include "PromoFixture.h"
#include "screen/exitMenu.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class ExitMenuTest : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        keys::scaleY.set(true);  // a banner of 100 pixels is known
        keys::adData.set(100);
        keys::isOnMain.set(false);
        keys::isOnLoading.set(false);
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
        dialog = exitMenu::createExitMenu(nullptr, host);
        ASSERT_TRUE(dialog);
        host->addChild(dialog, 30);
        frame();
    }
    void back() {
        director().queueInput(KeyInput{KeyCode::Back, true});
        director().queueInput(KeyInput{KeyCode::Back, false});
        frame();
    }
    std::vector<std::string> sent() const {
        std::vector<std::string> names;
        for (const auto& e : events("bridge"))
            if (e["dir"] == "out") names.push_back(nlohmann::json::parse(e["json"].get<std::string>())["calling_method_name"]);
        return names;
    }
    // Downloads the exit picture and caches the exit list, as a launch would.
    void feedExit() {
        serveEverything();
        promotion().callForLinks();
        ASSERT_TRUE(pumpUntil([] { return keys::downloadExitImageComplete.get(); }));
        ASSERT_TRUE(pumpUntil([] { return promotion().reportCount() == 3; }));
        clearTrace();
    }

    // Not owned: the running scene keeps the layer alive once SetUp's local reference is gone.
    Layer* host = nullptr;
    Ref<exitMenu> dialog;
};

TEST_F(ExitMenuTest, TheBackKeyUnshrinksTheLevelAndClosingShrinksItAgainUnlessLoading) {
    build();
    const float shrunk = host->scaleY();
    // Without a shrink to begin with, the later comparison with 1 would prove nothing.
    ASSERT_LT(shrunk, 1.f);
    EXPECT_FALSE(dialog->dialog().hasTiles());
    // The round without loading must come first: it ends with the level shrunk again, so the
    // second opening has a shrink to undo. After the loading round the scale stays at 1.
    for (bool loading : {false, true}) {
        clearTrace();
        back();
        EXPECT_TRUE(dialog->dialog().shown);
        EXPECT_EQ(host->scaleY(), 1.f);
        // The value passed to get() is the opposite of the one expected, so merely getting it back
        // would fail the check.
        EXPECT_FALSE(keys::touchState.get(true));
        EXPECT_EQ(sent(), std::vector<std::string>{"hideAd"});
        // Set between opening and closing, so only the closing sees the flag.
        keys::isOnLoading.set(loading);
        clearTrace();
        back();
        EXPECT_FALSE(dialog->dialog().shown);
        EXPECT_FALSE(keys::touchState.get(true));
        advance(0.5);
        EXPECT_TRUE(keys::touchState.get(false));
        if (loading) {
            EXPECT_EQ(host->scaleY(), 1.f);
            EXPECT_EQ(sent().back(), "hideAd");
        } else {
            EXPECT_FLOAT_EQ(host->scaleY(), shrunk);
            EXPECT_EQ(sent().back(), "showAd");
        }
    }
}

TEST_F(ExitMenuTest, YesQuitsAtOnceWithNoMessage) {
    build();
    back();
    advance(1.0);
    clearTrace();
    tap(centreOf(dialog->dialog().yes));
    EXPECT_TRUE(director().hasEnded());
    // Quitting sends nothing at all, not even the "showAd" of an ordinary closing.
    EXPECT_TRUE(events("bridge").empty());
}

TEST_F(ExitMenuTest, AHiddenDialogAnswersNoTouch) {
    build();
    back();
    advance(1.0);
    // Both centres are taken while the dialog is up, so the later taps land exactly where its
    // buttons stood.
    const Vec2 yes = centreOf(dialog->dialog().yes), no = centreOf(dialog->dialog().no);
    tap(no);
    advance(1.0);
    clearTrace();
    tap(yes);
    tap(no);
    EXPECT_FALSE(director().hasEnded());
    EXPECT_TRUE(events("bridge").empty());
}

TEST_F(ExitMenuTest, ATileOpensTheStorePageOfItsRowAtOnce) {
    feedExit();
    build();
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isNotReady(); }));
    ASSERT_TRUE(dialog->dialog().hasTiles());
    // Row by row, two ids to a row: row 1, tile 0 is index 1 * 2 + 0 = 2, "com.e.three", and its
    // picture area starts at (0, 200).
    const std::array<std::string, 4> ids{"com.e.one", "com.e.two", "com.e.three", "com.e.four"};
    std::set<int> rows;
    for (int i = 0; i < 8; ++i) {
        back();
        advance(1.0);
        const auto& d = dialog->dialog();
        rows.insert(d.row);
        const int tile = i % 2;
        Sprite* sprite = tile ? d.tile1 : d.tile0;
        // The picture area shown and the id opened come from the same row.
        EXPECT_EQ(sprite->textureRect().origin, Vec2(tile * 200.f, d.row * 200.f));
        clearTrace();
        tap(centreOf(sprite));
        const auto urls = events("url");
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0]["url"], "market://details?id=" + ids[static_cast<size_t>(d.row * 2 + tile)]);
        EXPECT_FALSE(d.shown);
        EXPECT_FALSE(keys::touchState.get(true));
        advance(0.5);
        EXPECT_TRUE(keys::touchState.get(false));
    }
    // No order of rows is assumed, only that both turn up within the eight openings.
    EXPECT_EQ(rows.size(), 2u);
    back();
    advance(1.0);
    clearTrace();
    tap(centreOf(dialog->dialog().rateUs));
    ASSERT_EQ(events("url").size(), 1u);
    EXPECT_EQ(events("url")[0]["url"], "market://details?id=com.quorvane.Lumisette");
}

TEST_F(ExitMenuTest, AnIdWithASlashOrASchemeOpensNothing) {
    serveEverything();
    server.route(std::string(Promotion::kExitListPath),
                 Route(200, "<ids>com/evil,market://x,com.ok.three,a b</ids><img>" + server.url("/exit.png") + "</img>"));
    promotion().callForLinks();
    ASSERT_TRUE(pumpUntil([] { return keys::downloadExitImageComplete.get(); }));
    build();
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isNotReady(); }));
    for (int i = 0; i < 6; ++i) {
        back();
        advance(1.0);
        const bool row1tile0 = dialog->dialog().row == 1;
        clearTrace();
        tap(centreOf(i % 2 ? dialog->dialog().tile1 : dialog->dialog().tile0));
        const bool shouldOpen = row1tile0 && i % 2 == 0;
        EXPECT_EQ(events("url").size(), shouldOpen ? 1u : 0u);
        advance(0.5);
    }
}

TEST_F(ExitMenuTest, WithoutTheExitListAnswerTheDialogIsPlain) {
    keys::downloadExitImageComplete.set(true);  // ready, but the server is gone
    Promotion::setServer("http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()));
    build();
    // The dialog still becomes ready when the list cannot be fetched; it only goes without tiles.
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isNotReady(); }));
    EXPECT_FALSE(dialog->dialog().hasTiles());
    back();
    EXPECT_TRUE(dialog->dialog().shown);
}

}  // namespace
