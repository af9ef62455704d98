/*
 * Builds a scene of twenty nodes, each with a per-frame update, a 0.05 s timer and a 1000 s custom
 * interval action, and runs it through the shared director under kitetest's fixed-step clock.
 * After 30 warm-up frames, 100 more main-loop iterations must report zero allocations. A last
 * frame that adds one more node must register allocations, which shows the counter sees engine
 * code. The director is then ended and the clock reset to nullptr.
 */
#include <gtest/gtest.h>

#include "kitetest/GLTestContext.h"

#include "kite/actions/KTActionInterval.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTLayerGradient.h"
#include "kite/nodes/KTScene.h"

#include "kitetest/AllocationCounter.h"
#include "kitetest/FixedStepClock.h"

using kitetest::fixedStepClock;
using kitetest::g_allocations;
using kitetest::g_counting;

using namespace kite;

namespace {

// A node with a per-frame update and a timer, like the game's screens.
class Busy : public KTLayerColor {
public:
    // Returned autoreleased, so the scene that adds it must hold the lasting reference.
    static Busy* make(float x) {
        auto* b = new Busy();
        b->initWithColor(ktColor4B{200, 100, 50, 255}, 40, 40);
        b->setPosition(x, 10);
        b->autorelease();
        return b;
    }
    void update(float dt) override {
        setPositionX(getPositionX() + dt);
        // frames % 100 keeps the opacity in 100..199, so the cast to unsigned char does not wrap;
        // frame 150 gives 100 + 50 = 150.
        setOpacity(static_cast<unsigned char>(100 + (frames++ % 100)));
    }
    void tick(float) { setRotation(getRotation() + 1); }
    int frames = 0;
};

// A long interval action that moves its node a little every step.
class Drift : public KTActionInterval {
public:
    static Drift* make(float d) {
        auto* a = new Drift();
        a->initWithDuration(d);
        a->autorelease();
        return a;
    }
    // t runs 0..1 over the duration, so scale goes from 1 to 2; over 1000 s it barely moves during
    // the test, but update still runs each step.
    void update(float t) override { reinterpret_cast<KTNode*>(getTarget())->setScale(1 + t); }
};

} // namespace

TEST(FrameAllocationTest, SteadyFramesAllocateNothing) {
    ASSERT_TRUE(kitetest::ensureGL()) << kitetest::GLTestContext::instance().error();
    KTDirector::setClock(fixedStepClock);
    KTDirector* director = KTDirector::sharedDirector();
    director->setWinSize(KTSize(kitetest::kGLTestWidth, kitetest::kGLTestHeight));
    director->setGLDefaultValues();
    director->setProjection(kKTDirectorProjection2D);

    KTScene* scene = KTScene::create();
    scene->addChild(KTLayerGradient::create(ktColor4B{0, 0, 80, 255}, ktColor4B{0, 80, 0, 255}),
                    -1);
    for (int i = 0; i < 20; ++i) {
        Busy* b = Busy::make(10.0f + 30 * i);
        scene->addChild(b, i % 3);
        b->scheduleUpdateWithPriority(i % 2);
        b->schedule(schedule_selector(Busy::tick), 0.05f);
        b->runAction(Drift::make(1000.0f));
    }
    director->runWithScene(scene);

    for (int i = 0; i < 30; ++i) // warm-up: scene switch, shader and stack growth
        director->mainLoop();

    EXPECT_EQ(kitetest::allocationsDuring([&] {
                  for (int i = 0; i < 100; ++i)
                      director->mainLoop();
              }),
              0);
    // 30 warm-up frames plus the 100 counted ones.
    EXPECT_EQ(director->getTotalFrames(), 130u);

    // The counter itself sees engine allocations: adding work to a frame shows up.
    g_counting = true;
    // Counting is switched on by hand around one frame; creating and adding the node fall inside
    // that window, so the total must end above zero.
    scene->addChild(Busy::make(5));
    director->mainLoop();
    g_counting = false;
    EXPECT_GT(g_allocations.load(), 0);

    // One more mainLoop follows end so the director acts on it before the clock is cleared.
    director->end();
    director->mainLoop();
    KTDirector::setClock(nullptr);
}
