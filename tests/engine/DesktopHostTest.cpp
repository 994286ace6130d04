// The desktop host's cards: where an opened address would lead and a saved photo, shown over
// the game for a few seconds in the band at the top, and nothing opened for real.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "TestGame.h"
#include "engine/director/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "host/desktop/DesktopHost.h"
#ifdef LUMI_HAVE_GAME
#include "menus/MainMenu.h"
#include "settings/SettingsKeys.h"
#endif

namespace {

TEST(DesktopHostLinks, DescribesWhereEachAddressWouldLead) {
    const struct {
        const char* url;
        const char* said;
    } cases[] = {
        {"market://details?id=com.quorvane.Lumisette", "would open the store page for com.quorvane.Lumisette"},
        {"market://search?q=pub:Quorvane", "would open the store search for pub:Quorvane"},
        {"https://www.quorvane.com/privacy", "would open the privacy page https://www.quorvane.com/privacy"},
        {"http://example.org/x", "would open the web page http://example.org/x"},
        {"mailto:someone", "would open mailto:someone"},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::DesktopHost::linkDescription(c.url), c.said) << c.url;
}

class DesktopHostCard : public TestGame {};

TEST_F(DesktopHostCard, AnOpenedAddressShowsACardForAFewSeconds) {
    desktop::DesktopHost host({100, 1.0, dataDir() / "gallery"});
    director().setUrlOpener([&host](const std::string& url) { host.openUrl(url); });
    runScene(engine::Scene::create());
    engine::DrawList empty;
    host.drawOverlay(empty);
    EXPECT_TRUE(empty.quads().empty());

    director().openURL("market://details?id=com.quorvane.Lumisette");
    EXPECT_EQ(host.linkCard(), "would open the store page for com.quorvane.Lumisette");
    ASSERT_EQ(events("url").size(), 1u);  // the trace still has the address

    // The window's picture: the card and one glyph a character, drawn over the game.
    engine::DrawList list;
    host.drawOverlay(list);
    EXPECT_EQ(list.quads().size(), 1 + host.linkCard().size());
    engine::Compositor plain, withCard;
    for (auto* c : {&plain, &withCard}) c->resize(960, 640);
    plain.draw(empty);
    withCard.draw(list);
    // Below the card's title, the line of text: dark writing where the game showed none.
    auto dark = [](std::uint32_t p) { return ((p >> 16) & 0xff) < 0x80 && (p & 0xff) < 0x90; };
    int before = 0, after = 0;
    for (int y = 40; y < 88; ++y)
        for (int x = 100; x < 860; ++x) {
            before += dark(plain.pixel(x, y));
            after += dark(withCard.pixel(x, y));
        }
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 800);
    if (const char* keep = std::getenv("LUMI_KEEP_CARD")) withCard.writePng(keep);

    // A later address replaces the card; it goes kLinkCardSeconds after the last opening.
    advance(1.0);
    director().openURL("https://www.quorvane.com/privacy");
    EXPECT_EQ(host.linkCard(), "would open the privacy page https://www.quorvane.com/privacy");
    host.poll(now() + desktop::DesktopHost::kLinkCardSeconds - 0.1);
    EXPECT_FALSE(host.linkCard().empty());
    host.poll(now() + desktop::DesktopHost::kLinkCardSeconds);
    EXPECT_TRUE(host.linkCard().empty());
}

TEST_F(DesktopHostCard, ALongAddressTakesTwoLinesAndEndsInDots) {
    desktop::DesktopHost host({100, 1.0, dataDir() / "gallery"});
    director().setUrlOpener([&host](const std::string& url) { host.openUrl(url); });
    runScene(engine::Scene::create());
    director().openURL("market://details?id=" + std::string(200, 'x'));
    engine::DrawList list;
    host.drawOverlay(list);
    EXPECT_EQ(list.quads().size(), 1u + 60u + 60u);  // two full lines, the second cut with "..."
}

// The box, in design points, of everything the host draws.
engine::Rect drawnBox(const engine::DrawList& list) {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (const auto& q : list.quads()) {
        const engine::Rect r = q.world.applyToRect({0.f, 0.f, q.size.width, q.size.height});
        left = std::min(left, r.minX());
        bottom = std::min(bottom, r.minY());
        right = std::max(right, r.maxX());
        top = std::max(top, r.maxY());
    }
    return {left, bottom, right - left, top - bottom};
}

TEST_F(DesktopHostCard, ASavedPhotoShowsACardBelowTheLinkCardInTheTopBand) {
    desktop::DesktopHost host({100, 1.0, dataDir() / "gallery"});
    director().setUrlOpener([&host](const std::string& url) { host.openUrl(url); });
    runScene(engine::Scene::create());
    director().openURL("market://search?q=pub:Quorvane");
    engine::DrawList linkOnly;
    host.drawOverlay(linkOnly);
    const double opened = now();
    advance(2.0);

    // The game captured a picture and asks for it to be saved.
    std::ofstream(dataDir() / "GalleryImageName.png", std::ios::binary) << "a picture";
    host.receive(R"({"calling_method_name":"savePhoto"})");
    EXPECT_EQ(host.photoCard(), "in the gallery: photo-0001.png");
    engine::DrawList both;
    host.drawOverlay(both);
    ASSERT_EQ(both.quads().size(), linkOnly.quads().size() + 1 + host.photoCard().size());

    // The link card at the top, the photo card under it, both in the band where the banner is
    // (the top 100 points); nothing below it is covered.
    const engine::Rect link = drawnBox(linkOnly);
    const engine::Rect all = drawnBox(both);
    EXPECT_GT(link.maxY(), 630.f);
    EXPECT_GE(link.minY(), 540.f);
    EXPECT_LT(all.minY(), link.minY() - 60.f);  // the photo card's place when the link's is taken

    // The photo card alone takes the top place, and goes after kPhotoCardSeconds.
    host.poll(opened + desktop::DesktopHost::kLinkCardSeconds);
    EXPECT_TRUE(host.linkCard().empty());
    EXPECT_FALSE(host.photoCard().empty());
    engine::DrawList photo;
    host.drawOverlay(photo);
    EXPECT_GE(drawnBox(photo).minY(), 540.f);
    host.poll(now() + desktop::DesktopHost::kPhotoCardSeconds);
    EXPECT_TRUE(host.photoCard().empty());
}

#ifdef LUMI_HAVE_GAME
// The main menu is where most links open (more fun, the thumbnails, the privacy link): with a
// link card and a photo card up, every button it has can still be seen and tapped.
TEST_F(DesktopHostCard, TheCardsHideNoneOfTheMainMenusButtons) {
    keys::writeAll(keys::launchValues());
    director().files().setDefaultRoot(LUMI_ASSETS_DIR);
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) director().files().addSearchPath(path);
    desktop::DesktopHost host({100, 1.0, dataDir() / "gallery"});
    director().setUrlOpener([&host](const std::string& url) { host.openUrl(url); });
    runScene(MainMenu::createScene());
    advance(1.0);
    director().openURL("market://details?id=" + std::string(200, 'x'));  // the tallest link card
    std::ofstream(dataDir() / "GalleryImageName.png", std::ios::binary) << "a picture";
    host.receive(R"({"calling_method_name":"savePhoto"})");
    engine::DrawList list;
    host.drawOverlay(list);
    const engine::Rect cards = drawnBox(list);
    for (const char* name : {"playBtn", "morefun", "privacyBtn", "newImg", "soundButton"}) {
        const engine::Node* node = director().runningScene()->findPath(name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Affine toWorld = node->parent()->nodeToWorldTransform();
        EXPECT_FALSE(toWorld.applyToRect(node->boundingBox()).intersectsRect(cards)) << name;
    }
}
#endif

}  // namespace
