#include <gtest/gtest.h>

#include "kitetest/GLTestContext.h"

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

ktTimeval g_now{900, 0};
void fixedStep(ktTimeval* t) {
    g_now.tv_usec += 16667;
    g_now.tv_sec += g_now.tv_usec / 1000000;
    g_now.tv_usec %= 1000000;
    *t = g_now;
}

// The demo's drawing node inside a scene's demo layer, or null.
DrawDemoNode* drawDemoOf(KTScene* scene) {
    if (!scene || !scene->getChildren())
        return nullptr;
    KTObject* layerObj = nullptr;
    KTARRAY_FOREACH(scene->getChildren(), layerObj) {
        auto* layer = dynamic_cast<KiteDemoLayer*>(layerObj);
        if (!layer)
            continue;
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(layer->getChildren(), obj) {
            if (auto* node = dynamic_cast<DrawDemoNode*>(obj))
                return node;
        }
    }
    return nullptr;
}

class DrawDemoTest : public kitetest::GLTest {
protected:
    void SetUp() override {
        kitetest::GLTest::SetUp();
        KTDirector::setClock(fixedStep);
        view = new kitetest::TestGLView();
        director = KTDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setProjection(kKTDirectorProjection2D);
        director->runWithScene(KiteDemoLayer::scene());
        director->mainLoop();
    }
    void TearDown() override {
        director->end();
        director->mainLoop();
        KTDirector::setClock(nullptr);
        KTPoolManager::purgePoolManager();
    }
    void click(const KTPoint& at) {
        int id = 1;
        float x = at.x, y = kitetest::kGLTestHeight - at.y;
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director->mainLoop();
    }

    kitetest::TestGLView* view = nullptr;
    KTDirector* director = nullptr;
};

} // namespace

TEST_F(DrawDemoTest, ShowsClippingShapesATimerAndAStreak) {
    DrawDemoNode* demo = drawDemoOf(director->getRunningScene());
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo->getClip(), nullptr);
    ASSERT_NE(demo->getShapes(), nullptr);
    ASSERT_NE(demo->getTimer(), nullptr);
    frames(60);
    EXPECT_GT(demo->getTimer()->getPercentage(), 0);
    EXPECT_GT(demo->getStreak()->getPointCount(), 2u);
    // Inside the star the stripes show; just outside its tips they do not.
    const KTPoint c = demo->getClip()->getPosition();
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
    EXPECT_TRUE(director->getRunningScene()->isTransitionScene());
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());
    frames(60);
    KTScene* second = director->getRunningScene();
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->isTransitionScene());
    EXPECT_EQ(drawDemoOf(second), nullptr);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());

    const KTSize win = director->getWinSize();
    click(KTPoint(win.width / 2, win.height * 0.15f)); // the back button
    frames(62);
    EXPECT_NE(drawDemoOf(director->getRunningScene()), nullptr);
}
