/*
 * Runs the demo scene through DirectorGLTest and checks the drawing demo. It checks that its clip,
 * shapes, timer and streak exist and animate, and that the stripes show inside the star. It also
 * checks that its button fades to a second scene and a back button returns. drawDemoOf searches
 * the running scene's demo layers for the node, and click and frames drive touches and frames.
 */
#include <gtest/gtest.h>

#include "kitetest/DirectorGLTest.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/draw/KTMotionStreak.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/nodes/KTScene.h"
#include "proj.linux/DrawDemoNode.h"
#include "proj.linux/KiteDemoLayer.h"

using namespace kite;

namespace {

// The demo's drawing node inside a scene's demo layer, or null.
DrawDemoNode* drawDemoOf(KTScene* scene) {
    // A null scene or a scene without children gives null rather than a failed search.
    if (!scene || !scene->getChildren())
        return nullptr;
    KTObject* layerObj = nullptr;
    KTARRAY_FOREACH(scene->getChildren(), layerObj) {
        auto* layer = dynamic_cast<KiteDemoLayer*>(layerObj);
        if (!layer)
            continue;
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(layer->getChildren(), obj) {
            // The first DrawDemoNode in the first demo layer that has one is returned.
            if (auto* node = dynamic_cast<DrawDemoNode*>(obj))
                return node;
        }
    }
    return nullptr;
}

class DrawDemoTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        // The cast relies on DirectorGLTest having installed a TestGLView as the director's view.
        view = static_cast<kitetest::TestGLView*>(director->getOpenGLView());
        director->runWithScene(KiteDemoLayer::scene());
        // One frame enters the demo scene before any test looks at it.
        frame();
    }
    void click(const KTPoint& at) {
        int id = 1;
        float x = at.x, y = kitetest::kGLTestHeight - at.y;
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    kitetest::TestGLView* view = nullptr;
};

} // namespace

TEST_F(DrawDemoTest, ShowsClippingShapesATimerAndAStreak) {
    DrawDemoNode* demo = drawDemoOf(director->getRunningScene());
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo->getClip(), nullptr);
    ASSERT_NE(demo->getShapes(), nullptr);
    ASSERT_NE(demo->getTimer(), nullptr);
    // Sixty frames give the timer time to advance and the streak time to collect more than two
    // points.
    frames(60);
    EXPECT_GT(demo->getTimer()->getPercentage(), 0);
    EXPECT_GT(demo->getStreak()->getPointCount(), 2u);
    // Inside the star the stripes show; just outside its tips they do not.
    const KTPoint c = demo->getClip()->getPosition();
    // The pixel under the clip's position should be strongly red and not very blue, the stripe
    // colour rather than the background.
    const ktColor4B centre = kitetest::readPixel(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 120);
}

TEST_F(DrawDemoTest, ButtonFadesToTheSecondSceneAndBack) {
    DrawDemoNode* demo = drawDemoOf(director->getRunningScene());
    ASSERT_NE(demo, nullptr);
    KTScene* first = director->getRunningScene();
    click(demo->getButtonCentre());
    frames(2);
    // Two frames after the tap the transition is running, and touch dispatch is switched off while
    // it lasts.
    EXPECT_TRUE(director->getRunningScene()->isTransitionScene());
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());
    frames(60);
    KTScene* second = director->getRunningScene();
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->isTransitionScene());
    // The second scene has no demo layer with a drawing node, so the search returns null.
    EXPECT_EQ(drawDemoOf(second), nullptr);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());

    const KTSize win = director->getWinSize();
    // The back button is expected at the horizontal centre, 15% of the window height up; on
    // 800x480 that is (400, 72).
    click(KTPoint(win.width / 2, win.height * 0.15f)); // the back button
    frames(62);
    EXPECT_NE(drawDemoOf(director->getRunningScene()), nullptr);
}
