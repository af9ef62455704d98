/*
 * Tests the demo layer on a test GL view. It checks that it draws a sky gradient with coloured
 * squares, that a touch picks up a square which then follows the moves, and that a tap on the sky
 * swaps the gradient's colours. SetUp runs the scene for one frame, and touch feeds begin, move or
 * end events to the view in the platform's top-left pixel coordinates.
 */
#include "kitetest/GLTestContext.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "proj.linux/KiteDemoLayer.h"

using namespace kite;

namespace {

class KiteDemoLayerTest : public kitetest::GLTest {
protected:
    void SetUp() override {
        kitetest::GLTest::SetUp();
        view = new kitetest::TestGLView();
        KTDirector* director = KTDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setProjection(kKTDirectorProjection2D);
        layer = KiteDemoLayer::create();
        ASSERT_NE(layer, nullptr);
        KTScene* scene = KTScene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        director->mainLoop(); // enters the scene and draws the first frame
    }
    void TearDown() override {
        KTDirector::sharedDirector()->end();
        KTDirector::sharedDirector()->mainLoop();
        KTPoolManager::purgePoolManager();
    }

    // Touch positions as the platform gives them: pixels from the top left.
    void touch(char phase, float x, float y) {
        int id = 1;
        if (phase == 'b')
            view->handleTouchesBegin(1, &id, &x, &y);
        else if (phase == 'm')
            view->handleTouchesMove(1, &id, &x, &y);
        else
            view->handleTouchesEnd(1, &id, &x, &y);
    }

    kitetest::TestGLView* view = nullptr;
    KiteDemoLayer* layer = nullptr;
};

TEST_F(KiteDemoLayerTest, DrawsTheSkyAndTheSquares) {
    // On 800x480 the squares are 96 points wide, the first centred at (131.2, 192).
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(131, 192), {230, 60, 60, 255}, 2));
    // Row 475 is near the top of the 480-pixel window and row 5 near the bottom.
    const ktColor4B top = kitetest::readPixel(5, 475);
    const ktColor4B bottom = kitetest::readPixel(5, 5);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(bottom.g, top.g); // lighter towards the bottom
}

TEST_F(KiteDemoLayerTest, ASquareFollowsTheTouchThatPicksItUp) {
    KTLayerColor* first = layer->getSquare(0);
    // The window point (131, 192) becomes 480 - 192 = 288 from the top, the first square's centre.
    touch('b', 131, 480 - 192);
    EXPECT_EQ(layer->getHeldSquare(), first);
    // A picked-up square is scaled to 1.2, and it goes back to 1 when the touch ends.
    EXPECT_FLOAT_EQ(first->getScale(), 1.2f);

    touch('m', 400, 100); // 269 right, 188 up
    // The square moves by the touch's change, so 131.2 + 269 = 400.2 and 192 + 188 = 380.
    EXPECT_NEAR(first->getPosition().x, 131.2f + 269, 0.5f);
    EXPECT_NEAR(first->getPosition().y, 192 + 188, 0.5f);
    touch('e', 400, 100);
    EXPECT_EQ(layer->getHeldSquare(), nullptr);
    EXPECT_FLOAT_EQ(first->getScale(), 1.f);

    // One more frame redraws the scene before pixels are read at the square's new and old places.
    KTDirector::sharedDirector()->mainLoop();
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(400, 380), {230, 60, 60, 255}, 2));
    const ktColor4B old = kitetest::readPixel(131, 192);
    EXPECT_GT(old.b, old.r); // sky where the square was
}

TEST_F(KiteDemoLayerTest, ATouchOnTheSkySwapsItsColours) {
    const ktColor3B start = layer->getSky()->getStartColor();
    const ktColor3B end = layer->getSky()->getEndColor();
    // A point 20 pixels from the top, which is y 460 from the bottom, lies on the sky and away
    // from any square.
    touch('b', 400, 20);
    touch('e', 400, 20);
    // A tap on the sky picks up no square.
    EXPECT_EQ(layer->getHeldSquare(), nullptr);
    EXPECT_TRUE(ktc3BEqual(layer->getSky()->getStartColor(), end));
    EXPECT_TRUE(ktc3BEqual(layer->getSky()->getEndColor(), start));
}

} // namespace
