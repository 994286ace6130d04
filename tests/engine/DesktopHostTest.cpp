// The desktop host's link card: where an opened address would lead, shown over the game for a
// few seconds, and nothing opened for real.

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestGame.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "host/desktop/DesktopHost.h"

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
    for (int y = 440; y < 480; ++y)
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
    EXPECT_EQ(list.quads().size(), 1u + 64u + 64u);  // two full lines, the second cut with "..."
}

}  // namespace
