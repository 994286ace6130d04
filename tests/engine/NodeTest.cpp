/*
 * Checks node trees on their own, without a running director: child order, bounding boxes,
 * conversion between spaces, lookup, opacity and draw order. The trees are built by hand and the
 * results compared with values worked out from the transforms. Order is tested by joining the
 * names of the visited nodes into one string.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
// The tolerance absorbs the rounding of float sines and cosines under rotation.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}
}  // namespace

// Nodes with the same z keep the order in which they were added, so a comes before c at z 2.
TEST(NodeTest, ChildrenAreOrderedByZThenArrival) {
    auto root = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    root->addChild(a, 2, "a");
    root->addChild(b, -1, "b");
    root->addChild(c, 2, "c");
    root->addChild(d, 0, "d");
    std::string order;
    for (auto& n : root->children()) order += n->name();
    EXPECT_EQ(order, "bdac");
    // Changing z later must sort the node again: b moves from first place to last.
    b->setLocalZOrder(5);
    order.clear();
    for (auto& n : root->children()) order += n->name();
    EXPECT_EQ(order, "dacb");
}

TEST(NodeTest, BoundingBoxUnderAnchorScaleAndRotation) {
    auto n = Node::create();
    n->setContentSize({100.f, 50.f});
    n->setPosition(200.f, 100.f);
    expectRect(n->boundingBox(), 200.f, 100.f, 100.f, 50.f);
    n->setAnchorPoint({0.5f, 0.5f});
    // The position is where the anchor sits. With the anchor in the middle the corner moves back
    // by half the size: 200 - 50 = 150 and 100 - 25 = 75.
    expectRect(n->boundingBox(), 150.f, 75.f, 100.f, 50.f);
    n->setScale(2.f, 0.5f);
    // Scaling also works around the anchor: the box is 200 by 25, so its corner is at 200 - 100
    // and 100 - 12.5.
    expectRect(n->boundingBox(), 100.f, 87.5f, 200.f, 25.f);
    n->setScale(1.f);
    n->setRotation(90.f);
    expectRect(n->boundingBox(), 175.f, 50.f, 50.f, 100.f);
    n->setRotation(45.f);
    // At 45 degrees both sides add equally to width and height, (100 + 50) / 1.414, about 106.07,
    // so the box is a square around the anchor.
    const float side = (100.f + 50.f) / std::sqrt(2.f);
    expectRect(n->boundingBox(), 200.f - side / 2, 100.f - side / 2, side, side);
    n->setVisible(false);  // visibility is not consulted
    expectRect(n->boundingBox(), 200.f - side / 2, 100.f - side / 2, side, side);
}

TEST(NodeTest, ClockwiseRotationAndSpaceConversionsRoundTrip) {
    auto parent = Node::create();
    parent->setPosition(100.f, 100.f);
    parent->setRotation(90.f);  // clockwise: the child's +x points down
    parent->setScale(2.f);
    auto child = Node::create();
    parent->addChild(child);
    child->setPosition(10.f, 0.f);
    // The child's offset (10, 0) is doubled to (20, 0), turned clockwise to (0, -20) and moved by
    // (100, 100), which gives (100, 80).
    const Vec2 w = child->convertToWorldSpace({0.f, 0.f});
    EXPECT_NEAR(w.x, 100.f, 1e-3);
    EXPECT_NEAR(w.y, 80.f, 1e-3);
    const Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0.f, 1e-3);
    EXPECT_NEAR(back.y, 0.f, 1e-3);
}

TEST(NodeTest, LookupByNameAndPath) {
    auto root = Node::create();
    auto girl = Node::create(), face = Node::create(), lens = Node::create(), other = Node::create();
    root->addChild(other, 0, "lens");  // same name elsewhere, found first depth-first at top
    root->addChild(girl, 0, "girl");
    girl->addChild(face, 0, "faceBone");
    face->addChild(lens, 0, "lens");
    // getChildByName looks at direct children, while findDescendant goes to any depth.
    EXPECT_EQ(root->getChildByName("faceBone"), nullptr);
    EXPECT_EQ(root->findDescendant("faceBone"), face.get());
    // A step of the path may skip levels: "lens" is found under "girl" although "faceBone" lies
    // between them. The search stays inside "girl", so the other "lens" at the top is not
    // returned.
    EXPECT_EQ(root->findPath("girl/lens"), lens.get());
    EXPECT_EQ(root->findPath("girl/faceBone/lens"), lens.get());
    EXPECT_EQ(root->findPath("girl/nothing"), nullptr);
}

TEST(NodeTest, OpacityCascadesToChildren) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // The opacities multiply as fractions of 255, giving about 64.25, and the fraction is not
    // rounded away.
    EXPECT_NEAR(child->displayedOpacity(), 128.f * 128.f / 255.f, 1e-3);
}

TEST(NodeTest, DrawOrderPutsNegativeZBeneathTheParent) {
    auto root = Node::create();
    root->setName("root");
    auto back = Node::create(), front = Node::create();
    root->addChild(front, 1, "front");
    root->addChild(back, -1, "back");
    std::string order;
    // Children below zero are visited before their parent and the others after it, whatever the
    // order in which they were added.
    root->visitInDrawOrder([&](Node& n, const Affine&) { order += n.name() + " "; });
    EXPECT_EQ(order, "back root front ");
}
