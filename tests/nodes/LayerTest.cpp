/*
 * Tests for layers and scenes without rendering: default geometry, how touch, keypad and
 * accelerometer registration follows onEnter and onExit, colour layer vertex and colour arrays,
 * gradient corner colours and opacity cascading. Registration is checked through the director's
 * dispatchers, which are shared across tests, so each test that enters a layer also exits it to
 * leave the dispatchers empty. The fixture sets an 800x480 window, and layers and scenes take that
 * size as their content size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/base/KTSet.h"
#include "kite/input/AccelerometerDispatcher.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/input/KTTouchHandler.h"
#include "kite/input/KTTargetedTouchHandler.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTLayerGradient.h"
#include "kite/nodes/KTScene.h"

using namespace kite;

namespace {

class LayerTest : public ::testing::Test {
protected:
    // The window size set here is what new layers and scenes report as their content size in the
    // first test.
    void SetUp() override {
        director = KTDirector::sharedDirector();
        director->setWinSize(KTSize(800, 480));
        touch = director->getTouchDispatcher();
    }
    void TearDown() override { KTPoolManager::sharedPoolManager()->pop(); }
    KTDirector* director = nullptr;
    KTTouchDispatcher* touch = nullptr;
};

// Compares all four float channels within 1e-5, which leaves room for byte to float conversion
// such as 128 / 255.
void expectColor(const ktColor4F& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 1e-5f);
    EXPECT_NEAR(c.g, g, 1e-5f);
    EXPECT_NEAR(c.b, b, 1e-5f);
    EXPECT_NEAR(c.a, a, 1e-5f);
}

} // namespace

TEST_F(LayerTest, NewLayerAndSceneHaveWindowSizeAndIgnoreAnchor) {
    KTLayer* layer = KTLayer::create();
    KTScene* scene = KTScene::create();
    for (KTNode* n : {static_cast<KTNode*>(layer), static_cast<KTNode*>(scene)}) {
        EXPECT_FLOAT_EQ(n->getContentSize().width, 800);
        EXPECT_FLOAT_EQ(n->getContentSize().height, 480);
        EXPECT_FLOAT_EQ(n->getAnchorPoint().x, 0.5f);
        // Ignoring the anchor means the bounding box origin equals the position even though the
        // anchor is 0.5.
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
        n->setPosition(10, 20);
        EXPECT_FLOAT_EQ(n->boundingBox().origin.x, 10);
    }
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isAccelerometerEnabled());
    EXPECT_FALSE(layer->isKeypadEnabled());
}

TEST_F(LayerTest, TouchRegistrationFollowsRunningState) {
    KTLayer* layer = KTLayer::create();
    layer->setTouchMode(kKTTouchesOneByOne);
    layer->setTouchPriority(-10);
    layer->setTouchEnabled(true);
    // Enabling touch only records the wish; nothing is registered until the layer is running.
    EXPECT_EQ(touch->findHandler(layer), nullptr);
    layer->onEnter();
    auto* h = dynamic_cast<KTTargetedTouchHandler*>(touch->findHandler(layer));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getPriority(), -10);
    EXPECT_TRUE(h->isSwallowsTouches());

    // While running, a priority change takes effect in the dispatcher right away instead of
    // waiting for the next onEnter.
    layer->setTouchPriority(-20); // re-registers at once
    EXPECT_EQ(touch->findHandler(layer)->getPriority(), -20);

    // Switching mode replaces the targeted handler with a standard one, and the test expects
    // priority 0 there despite the -20 set above.
    layer->setTouchMode(kKTTouchesAllAtOnce);
    KTTouchHandler* std = touch->findHandler(layer);
    ASSERT_NE(std, nullptr);
    EXPECT_EQ(dynamic_cast<KTTargetedTouchHandler*>(std), nullptr);
    EXPECT_EQ(std->getPriority(), 0);

    layer->onExit();
    EXPECT_EQ(touch->findHandler(layer), nullptr);
}

TEST_F(LayerTest, ChildLayerOfEqualPriorityIsAskedFirst) {
    KTLayer* parent = KTLayer::create();
    KTLayer* child = KTLayer::create();
    parent->addChild(child);
    for (KTLayer* l : {parent, child}) {
        l->setTouchMode(kKTTouchesOneByOne);
        l->setTouchEnabled(true);
    }
    parent->onEnter();
    // Both layers registered with equal priority during the single onEnter of the parent.
    EXPECT_EQ(touch->targetedHandlerCount(), 2u);
    // The child registered last, so it sits first among equals.
    KTTouch* t = new KTTouch();
    t->setTouchInfo(0, 1, 1);
    KTSet* set = new KTSet();
    set->addObject(t);
    // The touch goes to the child's handler first; because a one-by-one layer swallows what it
    // claims, the parent never sees it.
    touch->touchesBegan(set, nullptr);
    auto* childHandler = static_cast<KTTargetedTouchHandler*>(touch->findHandler(child));
    auto* parentHandler = static_cast<KTTargetedTouchHandler*>(touch->findHandler(parent));
    EXPECT_EQ(childHandler->getClaimedTouches()->count(), 1);
    EXPECT_EQ(parentHandler->getClaimedTouches()->count(), 0); // swallowed by the child
    // Cancelling releases the claimed touch before the handlers are removed; set and t were made
    // with new, so they are released by hand at the end.
    touch->touchesCancelled(set, nullptr);
    parent->onExit();
    set->release();
    t->release();
}

TEST_F(LayerTest, KeypadAndAccelerometerFollowRunningState) {
    KTLayer* layer = KTLayer::create();
    KTKeypadDispatcher* keypad = director->getKeypadDispatcher();
    AccelerometerDispatcher* acc = AccelerometerDispatcher::sharedAccelerometerDispather();
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    // As with touch, enabling keypad and accelerometer before onEnter registers nothing.
    EXPECT_EQ(keypad->delegateCount(), 0u);
    layer->onEnter();
    EXPECT_EQ(keypad->delegateCount(), 1u);
    EXPECT_EQ(acc->delegate(), layer);
    // The interval is forwarded to the shared accelerometer dispatcher while the layer is its
    // delegate.
    layer->setAccelerometerInterval(0.5);
    EXPECT_DOUBLE_EQ(acc->accelerometerInterval(), 0.5);
    layer->onExit();
    EXPECT_EQ(keypad->delegateCount(), 0u);
    EXPECT_EQ(acc->delegate(), nullptr);
}

TEST_F(LayerTest, ColorLayerGeometryAndColours) {
    KTLayerColor* layer = KTLayerColor::create(ktColor4B{255, 0, 0, 128}, 100, 50);
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 100);
    // Vertex order is lower-left, lower-right, upper-left, upper-right, built from the 100x50
    // content size.
    const ktVertex2F* v = layer->getSquareVertices();
    EXPECT_FLOAT_EQ(v[0].x, 0);
    EXPECT_FLOAT_EQ(v[1].x, 100);
    EXPECT_FLOAT_EQ(v[2].y, 50);
    EXPECT_FLOAT_EQ(v[3].x, 100);
    EXPECT_FLOAT_EQ(v[3].y, 50);
    for (int i = 0; i < 4; ++i)
        expectColor(layer->getSquareColors()[i], 1, 0, 0, 128 / 255.0f);
    EXPECT_EQ(layer->getBlendFunc().src, 770u);
    EXPECT_EQ(layer->getBlendFunc().dst, 771u);
    EXPECT_FALSE(layer->isCascadeOpacityEnabled());

    layer->setOpacity(255);
    // Setting opacity and colour rebuilds the corner colours, so corner 2 now reads opaque green.
    layer->setColor(ktColor3B{0, 255, 0});
    expectColor(layer->getSquareColors()[2], 0, 1, 0, 1);
}

TEST_F(LayerTest, GradientCorners) {
    KTLayerGradient* g =
        KTLayerGradient::create(ktColor4B{255, 255, 255, 255}, ktColor4B{0, 0, 0, 0});
    // The pointer is taken once and read after each setVector, so the colour array is updated in
    // place.
    const ktColor4F* c = g->getSquareColors();
    expectColor(c[2], 1, 1, 1, 1); // upper corners: start
    expectColor(c[3], 1, 1, 1, 1);
    expectColor(c[0], 0, 0, 0, 0); // lower corners: end
    expectColor(c[1], 0, 0, 0, 0);

    // With the diagonal vector and compressed interpolation the lower-left corner takes the start
    // and the upper-right the end.
    g->setVector(KTPoint(1, 1));
    // Compressed: corner 0 is fully the start, corner 3 fully the end.
    expectColor(c[0], 1, 1, 1, 1);
    expectColor(c[3], 0, 0, 0, 0);

    // A zero vector leaves corners 0 and 3 at the start colour rather than dividing by a zero
    // length.
    g->setVector(KTPoint(0, 0));
    expectColor(c[0], 1, 1, 1, 1);
    expectColor(c[3], 1, 1, 1, 1);

    KTLayerGradient* plain = KTLayerGradient::create();
    EXPECT_FLOAT_EQ(plain->getVector().y, -1);
    EXPECT_TRUE(plain->isCompressedInterpolation());
    EXPECT_EQ(plain->getStartOpacity(), 255);
}

TEST_F(LayerTest, LayerColourCascadesIntoChildren) {
    KTLayerColor* parent = KTLayerColor::create(ktColor4B{255, 255, 255, 255}, 10, 10);
    KTLayerColor* child = KTLayerColor::create(ktColor4B{255, 255, 255, 255}, 10, 10);
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // Cascading changes only the child's displayed opacity; its own opacity stays 255.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 255);
}
