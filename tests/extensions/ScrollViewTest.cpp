// The scroll view over a running director: touches through the GL view, drags, glides,
// bounces, zoom limits and nested scissor clipping read back from real pixels.

#include "kitetest/GLTestContext.h"

#include <cmath>

#include "extensions/scrollview/KTScrollView.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTDevice.h"

using namespace kite;
using kite::extension::KTScrollView;

namespace {

// Runs a real director with a test GL view, so touches travel the same route as the platform's and
// drawing can be read back.
class ScrollViewTest : public kitetest::GLTest {
protected:
    void SetUp() override {
        kitetest::GLTest::SetUp();
        // The test view replaces the director's view; touches are injected into it, and its scale
        // sets the threshold below.
        view = new kitetest::TestGLView();
        KTDirector* director = KTDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setProjection(kKTDirectorProjection2D);
        scene = KTScene::create();
        // A 200 x 200 view at (100, 100) over 400 x 400 content, so the content can move 200 each
        // way.
        scroll = KTScrollView::create(KTSize(200, 200));
        ASSERT_NE(scroll, nullptr);
        scroll->setPosition(KTPoint(100, 100));
        scroll->setContentSize(KTSize(400, 400));
        scene->addChild(scroll);
        director->runWithScene(scene);
        // One pass of the main loop runs the scene before the first touch. At 160 DPI and scale 1,
        // the threshold comes to 0.04375 x 160 = 7 points.
        director->mainLoop();
        // The drag threshold, 7/160 inch, in points.
        threshold = 0.04375f * static_cast<float>(KTDevice::getDPI()) / view->getScaleX();
    }
    // The director is ended and the loop run once more, then the pool is purged, so autoreleased
    // nodes are freed before the next test.
    void TearDown() override {
        // The view's touch slots outlive it: free every finger a test left down.
        for (int id = 1; id <= 3; id++)
            touch('e', 0, 0, id);
        KTDirector::sharedDirector()->end();
        KTDirector::sharedDirector()->mainLoop();
        KTPoolManager::purgePoolManager();
    }

    // Touches in GL points (origin bottom left), sent as the platform would.
    void touch(char phase, float x, float y, int id = 1) {
        // The platform measures y from the top, so y is flipped against the window height. Phase
        // 'b' begins a touch, 'm' moves it and any other letter ends it; each call sends one touch
        // as arrays of length one.
        float vy = kitetest::kGLTestHeight - y;
        if (phase == 'b')
            view->handleTouchesBegin(1, &id, &x, &vy);
        else if (phase == 'm')
            view->handleTouchesMove(1, &id, &x, &vy);
        else
            view->handleTouchesEnd(1, &id, &x, &vy);
    }
    KTPoint offset() { return scroll->getContentOffset(); }

    kitetest::TestGLView* view = nullptr;
    KTScene* scene = nullptr;
    KTScrollView* scroll = nullptr;
    // Replaced in SetUp by the DPI-based value.
    float threshold = 7;
};

// A move of 0.8 of the threshold stays under it, so lifting the finger neither scrolls nor starts
// a glide.
TEST_F(ScrollViewTest, SmallDragsLeaveTheContentStill) {
    touch('b', 200, 200);
    touch('m', 200 - threshold * 0.8f, 200);
    touch('e', 200 - threshold * 0.8f, 200);
    EXPECT_EQ(offset().x, 0);
    EXPECT_FALSE(scroll->isGliding());
}

// Horizontal only: the vertical move of three thresholds does not count toward the drag, and the
// later y change of 20 leaves y at 0.
TEST_F(ScrollViewTest, DragMovesTheContentAfterTheThresholdStep) {
    scroll->setDirection(kite::extension::kKTScrollViewDirectionHorizontal);
    touch('b', 250, 200);
    touch('m', 250, 200 - 3 * threshold); // vertical only: ignored
    EXPECT_FALSE(scroll->isTouchMoved());
    touch('m', 250 - 2 * threshold, 200);
    EXPECT_TRUE(scroll->isTouchMoved());
    EXPECT_EQ(offset().x, 0); // the passing step only marks the drag
    touch('m', 250 - 2 * threshold - 30, 180);
    EXPECT_NEAR(offset().x, -30, 1e-3);
    EXPECT_EQ(offset().y, 0);
}

// From offset -100 the drag moves 20 to the left, to -120. The release glides on from that last
// step of 20 per frame, each frame keeping 0.95 of the speed: steps of 20, 19 and 18.05 give -140,
// -159 and -177.05.
TEST_F(ScrollViewTest, FlickGlidesSlowingDownThenSettles) {
    scroll->setContentOffset(KTPoint(-100, -100));
    touch('b', 250, 200);
    EXPECT_TRUE(scroll->isDragging());
    touch('m', 250 - 2 * threshold, 200);
    EXPECT_TRUE(scroll->isTouchMoved());
    touch('m', 250 - 2 * threshold - 20, 200);
    EXPECT_NEAR(offset().x, -120, 1e-3);
    touch('e', 250 - 2 * threshold - 20, 200);
    ASSERT_TRUE(scroll->isGliding());
    const float expected[] = {-140, -159, -177.05f};
    for (float x : expected) {
        scroll->glideStep(1 / 60.0f);
        EXPECT_NEAR(offset().x, x, 1e-2);
    }
    int frames = 0;
    // The count caps the loop at 200 steps in case the glide does not end.
    while (scroll->isGliding() && frames++ < 200)
        scroll->glideStep(1 / 60.0f);
    EXPECT_FALSE(scroll->isGliding());
    // Past the left edge (-200) but within the margin: pulled back, animated.
    for (int i = 0; i < 30; i++)
        KTDirector::sharedDirector()->getScheduler()->update(1 / 60.0f);
    // The lowest offset is view width minus content width, 200 - 400 = -200; y was never moved
    // from -100.
    EXPECT_NEAR(offset().x, -200, 1e-3);
    EXPECT_NEAR(offset().y, -100, 1e-3);
}

TEST_F(ScrollViewTest, DraggingPastTheMarginEndsTheGlideAtOnce) {
    touch('b', 150, 200);
    touch('m', 150 + 2 * threshold, 200);
    touch('m', 150 + 2 * threshold + 60, 200); // 60 past the right edge, margin 40
    EXPECT_NEAR(offset().x, 60, 1e-3);
    touch('e', 150 + 2 * threshold + 60, 200);
    // Because the offset was past the margin at release, one glide step ends the glide; the
    // scheduler then brings x back to 0.
    scroll->glideStep(1 / 60.0f);
    EXPECT_FALSE(scroll->isGliding());
    for (int i = 0; i < 30; i++)
        KTDirector::sharedDirector()->getScheduler()->update(1 / 60.0f);
    EXPECT_NEAR(offset().x, 0, 1e-3);
}

// Content of 100 x 100 is smaller than the 200 x 200 view, so after a small drag, gliding and the
// scheduler settle it at x 0 and y 200 - 100 = 100.
TEST_F(ScrollViewTest, SmallContentRestsAtTheTopLeft) {
    scroll->setContentSize(KTSize(100, 100));
    scroll->setContentOffset(KTPoint(30, 5));
    touch('b', 150, 150);
    touch('m', 150 + 2 * threshold, 150);
    touch('m', 150 + 2 * threshold + 2, 150);
    touch('e', 150 + 2 * threshold + 2, 150);
    for (int i = 0; i < 60; i++) {
        if (scroll->isGliding())
            scroll->glideStep(1 / 60.0f);
        KTDirector::sharedDirector()->getScheduler()->update(1 / 60.0f);
    }
    EXPECT_NEAR(offset().x, 0, 1e-3);
    EXPECT_NEAR(offset().y, 100, 1e-3); // top aligned with the view's top
}

// With three fingers down the view claims them but does not drag, and moving one of them leaves
// the zoom at 1.
TEST_F(ScrollViewTest, ThirdFingerIsClaimedButPinchKeepsTheLimits) {
    touch('b', 150, 150, 1);
    touch('b', 250, 250, 2);
    touch('b', 200, 200, 3);
    EXPECT_FALSE(scroll->isDragging());
    touch('m', 100, 100, 1);
    EXPECT_EQ(scroll->getZoom(), 1.0f);
    touch('e', 100, 100, 1);
    touch('e', 250, 250, 2);
    touch('e', 200, 200, 3);

    // Fingers 40 apart move to 60 apart, a zoom of 60 / 40 = 1.5. Moving to 120 apart would give
    // 3, which is held at the maximum of 2.
    scroll->setMaxScale(2);
    touch('b', 180, 200, 1);
    touch('b', 220, 200, 2);
    touch('m', 160, 200, 1);
    EXPECT_NEAR(scroll->getZoom(), 1.5f, 1e-3);
    touch('m', 100, 200, 1);
    EXPECT_EQ(scroll->getZoom(), 2.0f);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotClaimed) {
    // The container reaches to 500 but the view ends at 300.
    touch('b', 400, 200);
    // The move into the view does not start a drag either, since the touch was never claimed.
    touch('m', 300, 200);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(offset().x, 0);
}

// The inner view lies at (100, 50) in the outer content, so on screen it spans x 200..400, y
// 150..250. The outer view covers x 100..300, y 100..300, so only x 200..300 of the inner view can
// show.
TEST_F(ScrollViewTest, NestedViewsDrawOnlyInTheIntersection) {
    KTLayerColor* outerFill = KTLayerColor::create(ktColor4B{255, 0, 0, 255}, 400, 400);
    scroll->addChild(outerFill);
    KTScrollView* inner = KTScrollView::create(KTSize(200, 100));
    inner->setPosition(KTPoint(100, 50)); // the view at (200..400, 150..250)
    inner->setContentSize(KTSize(400, 400));
    inner->addChild(KTLayerColor::create(ktColor4B{0, 255, 0, 255}, 400, 400));
    scroll->addChild(inner);
    kitetest::clearColor(0, 0, 0, 1);
    // The checks read the outer-only area, the intersection, the inner area past the outer view,
    // the outer area above the inner view, and a point outside both.
    scene->visit();
    using kitetest::colorNear;
    using kitetest::readPixel;
    EXPECT_TRUE(colorNear(readPixel(150, 200), ktColor4B{255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(readPixel(250, 200), ktColor4B{0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(readPixel(350, 200), ktColor4B{0, 0, 0, 255}));   // inner beyond outer
    EXPECT_TRUE(colorNear(readPixel(250, 275), ktColor4B{255, 0, 0, 255})); // outer box restored
    EXPECT_TRUE(colorNear(readPixel(50, 50), ktColor4B{0, 0, 0, 255}));
    // After the visit the scissor test is off again.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

} // namespace
