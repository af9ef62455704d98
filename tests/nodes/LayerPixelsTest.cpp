/*
 * Pixel tests that render layers into the test GL context and read back single pixels to check
 * placement, blending, gradient direction, child draw order and a full director frame. Each test
 * builds nodes with create(), calls visit() or mainLoop() to draw, then samples with readPixel and
 * compares with colorNear. The fixture sizes the director's window to the test surface, selects
 * the 2D projection and clears to opaque black, so any pixel no layer covers reads as kBlack.
 */
#include <gtest/gtest.h>

#include "kitetest/GLTestContext.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTLayerGradient.h"
#include "kite/nodes/KTScene.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::readPixel;

namespace {

class LayerPixelsTest : public kitetest::GLTest {
protected:
    void SetUp() override {
        kitetest::GLTest::SetUp();
        director = KTDirector::sharedDirector();
        director->setWinSize(KTSize(kitetest::kGLTestWidth, kitetest::kGLTestHeight));
        director->setGLDefaultValues();
        director->setProjection(kKTDirectorProjection2D);
        kitetest::clearColor(0, 0, 0, 1);
    }
    // Pops the autorelease pool so every node made by create() in the test is released before the
    // next test.
    void TearDown() override { KTPoolManager::sharedPoolManager()->pop(); }
    KTDirector* director = nullptr;
};

const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kGreen{0, 255, 0, 255};
const ktColor4B kBlue{0, 0, 255, 255};
const ktColor4B kBlack{0, 0, 0, 255};

} // namespace

TEST_F(LayerPixelsTest, ColourLayersDrawWhereTheyArePlaced) {
    KTScene* scene = KTScene::create();
    // Red covers x 10..109 and y 20..69: (11,21) and (108,68) sit inside, (111,21) is just past
    // the right edge and (11,71) just past the top.
    KTLayerColor* red = KTLayerColor::create(kRed, 100, 50);
    red->setPosition(10, 20);
    // Blue covers x 400..599 and y 300..399, so (399,350) is one pixel left of it.
    KTLayerColor* blue = KTLayerColor::create(kBlue, 200, 100);
    blue->setPosition(400, 300);
    scene->addChild(red);
    scene->addChild(blue);
    scene->visit();

    EXPECT_TRUE(colorNear(readPixel(11, 21), kRed));
    EXPECT_TRUE(colorNear(readPixel(108, 68), kRed));
    EXPECT_TRUE(colorNear(readPixel(111, 21), kBlack)); // right of it
    EXPECT_TRUE(colorNear(readPixel(11, 71), kBlack));  // above it
    EXPECT_TRUE(colorNear(readPixel(500, 350), kBlue));
    EXPECT_TRUE(colorNear(readPixel(399, 350), kBlack));
}

TEST_F(LayerPixelsTest, TranslucentLayerBlendsOverWhatIsBelow) {
    KTScene* scene = KTScene::create();
    scene->addChild(KTLayerColor::create(kBlue, 100, 100));
    // Alpha 128 is about 0.5, so red is 255 x 0.5 = 128 over blue's 255 x 0.5 = 127, matching the
    // expected colour within a tolerance of 3.
    scene->addChild(KTLayerColor::create(ktColor4B{255, 0, 0, 128}, 100, 100));
    scene->visit();
    // Plain alpha blending also blends the alpha channel: 0.5 x 0.5 + 1 x 0.5.
    EXPECT_TRUE(colorNear(readPixel(50, 50), ktColor4B{128, 0, 127, 191}, 3));
}

TEST_F(LayerPixelsTest, GradientShadesFromStartAtTopToEndAtBottom) {
    KTLayerGradient* g = KTLayerGradient::create(ktColor4B{255, 255, 255, 255}, kBlack);
    g->setContentSize(KTSize(200, 256));
    // With the default vertical vector the start colour (white) is at the top row y = 255 and the
    // end (black) at y = 0; halfway at y = 128 gives red of about 128, and equal red and green
    // show both channels are interpolated together.
    g->visit();
    ktColor4B top = readPixel(100, 255);
    ktColor4B mid = readPixel(100, 128);
    ktColor4B bottom = readPixel(100, 0);
    EXPECT_GE(top.r, 250);
    EXPECT_LE(bottom.r, 5);
    EXPECT_NEAR(mid.r, 128, 3);
    EXPECT_EQ(mid.r, mid.g);

    // Along x with start red and end green: left red, right green.
    KTLayerGradient* h = KTLayerGradient::create(kRed, kGreen, KTPoint(1, 0));
    h->setContentSize(KTSize(256, 50));
    // This layer spans x 300..555, so x 301 is its left edge (start red) and x 555 its right edge
    // (end green).
    h->setPosition(300, 0);
    h->visit();
    EXPECT_GE(readPixel(301, 25).r, 250);
    EXPECT_GE(readPixel(555, 25).g, 250);
    EXPECT_LE(readPixel(555, 25).r, 5);
}

TEST_F(LayerPixelsTest, TreeVisitsNegativeZUnderParentAndPositiveOver) {
    KTLayerColor* parent = KTLayerColor::create(kRed, 100, 100);
    KTLayerColor* below = KTLayerColor::create(kGreen, 200, 50);
    KTLayerColor* over = KTLayerColor::create(kBlue, 50, 200);
    parent->addChild(over, 1);
    parent->addChild(below, -1);
    parent->setPosition(100, 100);
    // World rectangles: parent 100..199 square, below x 100..299 by y 100..149, over x 100..149 by
    // y 100..299; (150,125) lies in parent and below only, (125,125) in all three, and the z = 1
    // child wins because it is drawn last.
    parent->visit();
    // Overlap of parent and below: parent is drawn over the negative child.
    EXPECT_TRUE(colorNear(readPixel(150, 125), kRed));
    // Below sticks out to the right of the parent.
    EXPECT_TRUE(colorNear(readPixel(250, 125), kGreen));
    // Over covers the parent.
    EXPECT_TRUE(colorNear(readPixel(125, 125), kBlue));
    EXPECT_TRUE(colorNear(readPixel(125, 250), kBlue));
    // The child inherits the parent's transform: nothing at the origin.
    EXPECT_TRUE(colorNear(readPixel(50, 50), kBlack));
}

TEST_F(LayerPixelsTest, DirectorFrameDrawsTheRunningScene) {
    KTScene* scene = KTScene::create();
    KTLayerColor* layer = KTLayerColor::create(kGreen, 300, 200);
    layer->setPosition(50, 60);
    scene->addChild(layer);
    director->runWithScene(scene);
    // One main loop draws a frame of the running scene; the layer at (50,60) with size 300x200
    // covers (60,70) but not x = 40.
    director->mainLoop();
    EXPECT_TRUE(colorNear(readPixel(60, 70), kGreen));
    EXPECT_TRUE(colorNear(readPixel(40, 70), kBlack));
    EXPECT_EQ(director->getRunningScene(), scene);
    director->end();
    // Runs one more loop after end() so the director acts on the end request before the next test.
    director->mainLoop();
}
