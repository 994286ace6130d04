/*
 * Drives buttons, menus and a progress bar with simulated touches and clock steps, then checks the
 * events, pictures and rectangles that result. The fixture writes plain pictures and shows an
 * empty scene, to which each test adds its own control before touching it. Picture sizes and node
 * positions together fix the touch areas, so the coordinates in the tests depend on both. Touches
 * are fed in as down, move and up, and the checks in between look at the state while a finger is
 * still held.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "TestGame.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;

namespace {

// Every byte is 255, so the picture is opaque white; the tests depend on its size and file name,
// not on its content.
void writePng(const std::filesystem::path& path, int w, int h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 255);
    // A row stride of 0 lets libpng work out tightly packed rows, w * 4 bytes each, which matches
    // the buffer. RGBA needs no colour map, hence the null.
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

}  // namespace

class UiTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        // With the data directory on the search path, the tests can name pictures without a
        // folder.
        director().files().addSearchPath(dataDir().string());
        writePng(dataDir() / "up.png", 40, 30);
        writePng(dataDir() / "down.png", 40, 30);
        writePng(dataDir() / "bar.png", 100, 10);
        screen = Scene::create();
        runScene(screen);
    }
    Ref<Scene> screen;
};

TEST_F(UiTest, ButtonReportsTheTouchesItClaims) {
    auto button = Button::create("up.png", "down.png");
    button->setPosition(200, 200);  // box 180..220 x 185..215
    screen->addChild(button);
    std::vector<Button::TouchEvent> seen;
    button->addTouchEventListener([&](Button* sender, Button::TouchEvent e) {
        EXPECT_EQ(sender, button.get());
        seen.push_back(e);
    });
    // A listener behind the button hears only what the button does not claim.
    int behind = 0;
    auto back = TouchListener::create();
    // Returning false leaves the touch unclaimed, so this listener counts landings and never hears
    // their moves or ends.
    back->onTouchBegan = [&](Touch&) { ++behind; return false; };
    director().eventDispatcher().addListenerWithFixedPriority(back, 1);
    using E = Button::TouchEvent;

    touchDown({210, 200});
    EXPECT_TRUE(button->isHighlighted());
    // x 250 is past the right edge at 220: the highlight goes, but the button still owns the touch
    // and reports the move. Coming back inside makes the release Ended instead of Cancelled.
    touchMove({250, 200});
    EXPECT_FALSE(button->isHighlighted());
    touchMove({205, 195});
    touchUp({205, 195});
    EXPECT_EQ(seen, (std::vector<E>{E::Began, E::Moved, E::Moved, E::Ended}));
    EXPECT_EQ(behind, 0);

    seen.clear();
    touchDown({200, 200});
    touchUp({300, 300});  // let go outside
    EXPECT_EQ(seen, (std::vector<E>{E::Began, E::Cancelled}));

    seen.clear();
    touchDown({300, 300});  // begins outside: not claimed
    touchMove({200, 200});
    touchUp({200, 200});
    button->setEnabled(false);
    tap({200, 200});
    button->setEnabled(true);
    button->setVisible(false);
    tap({200, 200});
    button->setVisible(true);
    EXPECT_TRUE(seen.empty());
    // One landing outside, one tap while disabled and one while hidden each reached the listener
    // behind.
    EXPECT_EQ(behind, 3);

    director().eventDispatcher().removeAllEventListeners();
    tap({200, 200});
    EXPECT_TRUE(seen.empty());
}

TEST_F(UiTest, MenuPressShowsThePressedPictureAndCallsTheActionOnce) {
    int calls = 0;
    auto item = MenuItemImage::create("up.png", "down.png", [&](MenuItemImage*) { ++calls; });
    item->setPosition(100, 100);
    auto menu = Menu::create({item});
    screen->addChild(menu);

    touchDown({100, 100});
    EXPECT_EQ(item->pictureName(), "down.png");
    touchMove({105, 102});
    touchUp({105, 102});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(item->pictureName(), "up.png");

    touchDown({100, 100});
    touchMove({300, 300});
    EXPECT_EQ(item->pictureName(), "up.png");
    touchUp({300, 300});  // released outside: no press
    // A disabled item and a disabled menu each block the press on their own, so they are tried one
    // at a time.
    item->setEnabled(false);
    tap({100, 100});
    item->setEnabled(true);
    menu->setEnabled(false);
    tap({100, 100});
    EXPECT_EQ(calls, 1);
    menu->setEnabled(true);
    tap({100, 100});
    EXPECT_EQ(calls, 2);
}

TEST_F(UiTest, ProgressBarFillsOverTimeFromItsMidpoint) {
    auto bar = ProgressBar::create("bar.png");
    bar->setMidpoint({0.f, 0.5f});
    // Only the width follows the percentage; the height stays at the full 10.
    bar->setBarChangeRate({1.f, 0.f});
    bar->setPercentage(0);
    screen->addChild(bar);
    bar->runAction(act::progressTo(1.0f, 100.f));
    advance(0.5);
    EXPECT_NEAR(bar->percentage(), 50.f, 0.01f);
    EXPECT_NEAR(bar->shownRect().minX(), 0.f, 1e-3);
    EXPECT_NEAR(bar->shownRect().size.width, 50.f, 0.01f);
    EXPECT_FLOAT_EQ(bar->shownRect().size.height, 10.f);
    DrawList list;
    director().buildDrawList(list);
    ASSERT_EQ(list.quads().size(), 1u);
    // The source rectangle is cut to the shown half, so the picture is cropped, not squeezed.
    EXPECT_NEAR(list.quads()[0].source.size.width, 50.f, 0.01f);
    // 1.1 s in total, past the action's one second: the value stops at 100.
    advance(0.6);
    EXPECT_FLOAT_EQ(bar->percentage(), 100.f);

    // From the right edge it grows leftwards.
    bar->setMidpoint({1.f, 0.5f});
    bar->setPercentage(25);
    // A quarter of 100 is 25 wide, so the shown part starts at 100 - 25 = 75.
    EXPECT_FLOAT_EQ(bar->shownRect().minX(), 75.f);
    EXPECT_FLOAT_EQ(bar->shownRect().size.width, 25.f);
}

TEST_F(UiTest, MenuFingersPressTheirOwnItems) {
    std::string log;
    auto a = MenuItemImage::create("up.png", "down.png", [&](MenuItemImage*) { log += "a "; });
    auto b = MenuItemImage::create("up.png", "down.png", [&](MenuItemImage*) { log += "b "; });
    a->setPosition(100, 100);
    b->setPosition(300, 100);
    screen->addChild(Menu::create({a, b}));

    // Finger 1 rests on b while finger 0 taps a, in both orders of landing.
    touchDown({300, 100}, 1);
    touchDown({100, 100}, 0);
    touchUp({100, 100}, 0);
    EXPECT_EQ(log, "a ");
    EXPECT_EQ(b->pictureName(), "down.png");
    touchDown({100, 100}, 0);
    // Finger 1 strays over a, yet a fires once, for finger 0, and b still fires when finger 1
    // lifts over it: a finger stays with the item it landed on.
    touchMove({102, 100}, 1);
    touchUp({100, 100}, 0);
    EXPECT_EQ(log, "a a ");
    touchUp({300, 100}, 1);
    EXPECT_EQ(log, "a a b ");

    // Two fingers on one item: it stays pressed until the last one lifts.
    touchDown({100, 100}, 0);
    touchDown({100, 100}, 1);
    touchUp({100, 100}, 1);
    EXPECT_EQ(a->pictureName(), "down.png");
    touchUp({100, 100}, 0);
    EXPECT_EQ(a->pictureName(), "up.png");
}
