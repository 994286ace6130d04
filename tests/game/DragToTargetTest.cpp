// Dragging items onto a target: what is picked up at the touch's start, following, landing on
// the first move whose boxes meet, and going home on a release elsewhere.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "levels/DragToTarget.h"

using namespace engine;

namespace {

Ref<Node> box(Vec2 centre, Size size) {
    auto n = Node::create();
    n->setContentSize(size);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(centre);
    return n;
}

}  // namespace

class DragToTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = drag.add(itemA.get(), target.get());
        b = drag.add(itemB.get(), target.get(), {300, 100});
        drag.setAllLive(true);
    }

    // Two 40 x 40 items side by side, the target well to the right of both.
    Ref<Node> itemA = box({100, 100}, {40, 40});
    Ref<Node> itemB = box({160, 100}, {40, 40});
    Ref<Node> target = box({500, 100}, {100, 100});
    DragToTarget drag;
    int a = -1, b = -1;
};

TEST_F(DragToTargetTest, OnlyALiveItemUnderTheFingerAtTheStartIsPickedUp) {
    struct Case {
        Vec2 down;
        bool aLive;
        std::vector<int> picked;
    };
    const Case cases[] = {
        {{100, 100}, true, {0}},
        {{120, 120}, true, {0}},   // the box's edge counts as inside
        {{130, 100}, true, {}},    // between the two
        {{100, 100}, false, {}},   // not live
        {{160, 100}, false, {1}},
    };
    for (const auto& c : cases) {
        DragToTarget d;
        d.add(itemA.get(), target.get());
        d.add(itemB.get(), target.get());
        d.setAllLive(true);
        d.setLive(0, c.aLive);
        EXPECT_EQ(d.pickUp(c.down), c.picked) << c.down.x << "," << c.down.y;
        for (int i = 0; i < 2; ++i) {
            const bool picked = std::find(c.picked.begin(), c.picked.end(), i) != c.picked.end();
            EXPECT_EQ(d.isDragging(i), picked);
        }
    }
}

TEST_F(DragToTargetTest, AnItemTheFingerPassesOverLaterDoesNotFollow) {
    EXPECT_TRUE(drag.pickUp({130, 300}).empty());
    EXPECT_TRUE(drag.follow({100, 100}).empty());  // now right over item A
    EXPECT_TRUE(drag.follow({200, 100}).empty());
    EXPECT_EQ(itemA->position(), Vec2(100, 100));
    EXPECT_EQ(itemB->position(), Vec2(160, 100));
    EXPECT_TRUE(drag.release().empty());
}

TEST_F(DragToTargetTest, ADraggedItemFollowsAndLandsOnTheFirstMoveWhoseBoxesMeet) {
    ASSERT_EQ(drag.pickUp({100, 100}), std::vector<int>{a});
    EXPECT_TRUE(drag.follow({300, 150}).empty());
    EXPECT_EQ(itemA->position(), Vec2(300, 150));
    EXPECT_EQ(drag.dragging(), std::vector<int>{a});
    // The target's box starts at x 450; the item's reaches 20 beyond its centre.
    EXPECT_TRUE(drag.follow({429, 100}).empty());
    EXPECT_EQ(drag.follow({430, 100}), std::vector<int>{a});
    EXPECT_FALSE(drag.isLive(a));
    EXPECT_FALSE(drag.isDragging(a));
    // Later moves and the release leave the landed item where the level puts it.
    itemA->setPosition(500, 100);
    EXPECT_TRUE(drag.follow({0, 0}).empty());
    EXPECT_TRUE(drag.release().empty());
    EXPECT_EQ(itemA->position(), Vec2(500, 100));
    // It cannot be picked up again.
    EXPECT_TRUE(drag.pickUp({500, 100}).empty());
}

TEST_F(DragToTargetTest, ReleasedElsewhereAnItemGoesHomeAndCanBeTakenAgain) {
    ASSERT_EQ(drag.pickUp({160, 100}), std::vector<int>{b});
    drag.follow({250, 400});
    EXPECT_EQ(drag.release(), std::vector<int>{b});
    EXPECT_EQ(itemB->position(), Vec2(300, 100));  // its given home, not where it started
    EXPECT_TRUE(drag.isLive(b));
    EXPECT_FALSE(drag.anyDragging());
    EXPECT_EQ(drag.pickUp({300, 100}), std::vector<int>{b});
}

TEST_F(DragToTargetTest, MissingNodesAreLeftOutAndBadIndicesChangeNothing) {
    DragToTarget d;
    const int noItem = d.add(nullptr, target.get());
    const int noTarget = d.add(itemA.get(), nullptr);
    d.setAllLive(true);
    EXPECT_EQ(d.pickUp({100, 100}), std::vector<int>{noTarget});
    EXPECT_TRUE(d.follow({500, 100}).empty());  // no target: it never lands
    EXPECT_EQ(d.release(), std::vector<int>{noTarget});
    EXPECT_FALSE(d.isLive(noItem + 5));
    d.setLive(-1, true);
    EXPECT_EQ(d.item(7), nullptr);
}
