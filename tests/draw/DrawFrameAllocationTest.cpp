/*
 * Checks that progress timers, a motion streak moved by a scheduled node, a clipped draw node and
 * scene transitions cause no heap allocations once they are running. The director's clock is
 * swapped for kitetest::fixedStepClock and reset to nullptr at the end. busyScene builds a fresh
 * scene on each call, so every transition gets a new incoming scene. countFrames brackets a run of
 * mainLoop calls with the global counter. After warm-up, steady frames, the middle of a 3 s fade
 * and the sweep of a radial wipe must each allocate nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kitetest/AllocationCounter.h"
#include "kitetest/FixedStepClock.h"
#include "kitetest/GLTestContext.h"

#include "kite/actions/KTProgressFromTo.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/draw/KTDrawNode.h"
#include "kite/draw/KTMotionStreak.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/transitions/KTTransitionFade.h"
#include "kite/transitions/KTTransitionProgress.h"

using kitetest::g_allocations;
using kitetest::g_counting;

using namespace kite;

namespace {

KTTexture2D* whiteTexture(unsigned int side) {
    // side * side * 4 bytes of 255 give an opaque white RGBA texture; side 64 needs 16384 bytes.
    std::vector<unsigned char> texels(static_cast<size_t>(side) * side * 4, 255);
    KTTexture2D* texture = new KTTexture2D();
    texture->initWithData(texels.data(), kKTTexture2DPixelFormat_RGBA8888, side, side,
                          KTSize(static_cast<float>(side), static_cast<float>(side)));
    texture->autorelease();
    return texture;
}

// Moves a streak's head along a circle every frame.
class StreakMover : public KTNode {
public:
    static StreakMover* make(KTMotionStreak* streak) {
        auto* m = new StreakMover();
        m->init();
        m->streak = streak;
        m->autorelease();
        return m;
    }
    void update(float dt) override {
        // angle grows by 3 per unit of dt, and the head moves on a circle of radius 100 around
        // (400, 240). The streak therefore keeps taking in new points every frame.
        angle += dt * 3;
        streak->setPosition(KTPoint(400 + 100 * std::cos(angle), 240 + 100 * std::sin(angle)));
    }
    KTMotionStreak* streak = nullptr;
    float angle = 0;
};

KTScene* busyScene() {
    KTScene* scene = KTScene::create();
    KTProgressTimer* radial =
        KTProgressTimer::create(KTSprite::createWithTexture(whiteTexture(64)));
    radial->setPosition(KTPoint(100, 100));
    // A 100 s run from 0 to 100 percent outlasts every measured frame, so the timer rebuilds its
    // vertices on each frame counted.
    radial->runAction(KTProgressFromTo::create(100, 0, 100));
    scene->addChild(radial);
    KTProgressTimer* bar = KTProgressTimer::create(KTSprite::createWithTexture(whiteTexture(64)));
    bar->setType(kKTProgressTimerTypeBar);
    // The bar runs reversed, which exercises a different vertex layout from the radial timer.
    bar->setReverseDirection(true);
    bar->setPosition(KTPoint(200, 100));
    bar->runAction(KTProgressFromTo::create(100, 0, 100));
    scene->addChild(bar);

    KTMotionStreak* streak =
        KTMotionStreak::create(0.5f, 2, 8, ktColor3B{255, 200, 0}, whiteTexture(8));
    scene->addChild(streak);
    StreakMover* mover = StreakMover::make(streak);
    scene->addChild(mover);
    mover->scheduleUpdate();

    KTDrawNode* shape = KTDrawNode::create();
    const KTPoint pts[4] = {KTPoint(0, 0), KTPoint(200, 0), KTPoint(200, 200), KTPoint(0, 200)};
    // A width-1 red border gives the stencil shape an outline as well as its fill.
    shape->drawPolygon(pts, 4, ktColor4F{1, 1, 1, 1}, 1, ktColor4F{1, 0, 0, 1});
    KTClippingNode* clip = KTClippingNode::create(shape);
    clip->addChild(KTLayerColor::create(ktColor4B{0, 0, 255, 255}));
    clip->setPosition(KTPoint(500, 200));
    scene->addChild(clip);
    return scene;
}

long countFrames(KTDirector* director, int frames) {
    // Resets and enables the counter, so only allocations during these frames are counted.
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < frames; ++i)
        director->mainLoop();
    g_counting = false;
    return g_allocations;
}

} // namespace

TEST(DrawFrameAllocationTest, TimersStreaksClippingAndTransitionsAllocateNothingPerFrame) {
    ASSERT_TRUE(kitetest::ensureGL()) << kitetest::GLTestContext::instance().error();
    KTDirector::setClock(kitetest::fixedStepClock);
    KTDirector* director = KTDirector::sharedDirector();
    director->setOpenGLView(new kitetest::TestGLView());
    director->setProjection(kKTDirectorProjection2D);

    director->runWithScene(busyScene());
    // Warm-up runs before the first count, so the streak's point buffer and other working storage
    // reach full size first.
    for (int i = 0; i < 40; ++i) // warm-up: the streak fills up, stacks grow
        director->mainLoop();
    EXPECT_EQ(countFrames(director, 120), 0);

    // A fade through black of 3 s, measured across its middle (the scene swap included).
    director->replaceScene(KTTransitionFade::create(3, busyScene()));
    for (int i = 0; i < 40; ++i)
        director->mainLoop();
    EXPECT_EQ(countFrames(director, 100), 0);
    // The rest of the fade is played out before the next transition starts.
    for (int i = 0; i < 100; ++i)
        director->mainLoop();

    // A radial wipe: the picture is taken at the start; the sweep itself allocates nothing.
    director->replaceScene(KTTransitionProgressRadialCCW::create(3, busyScene()));
    // Ten frames pass the transition's start, when the picture is taken, before counting begins.
    for (int i = 0; i < 10; ++i)
        director->mainLoop();
    EXPECT_EQ(countFrames(director, 120), 0);

    director->end();
    // One more mainLoop follows end so the director acts on it before the clock is reset.
    director->mainLoop();
    KTDirector::setClock(nullptr);
}
