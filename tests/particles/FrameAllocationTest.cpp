// Steady frames of particle systems, a scrolled tile map and a scroll view allocate nothing.

#include <gtest/gtest.h>

#include "kitetest/GLTestContext.h"

#include "extensions/scrollview/KTScrollView.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"
#include "kite/particles/KTParticleSystemQuad.h"
#include "kite/tilemaps/KTTMXTiledMap.h"

#include "kitetest/AllocationCounter.h"
#include "kitetest/FixedStepClock.h"

using namespace kite;
using kite::extension::KTScrollView;

namespace {

// Moves the map and the scroll view's content every frame.
class Mover : public KTLayer {
public:
    // Stores the map and scroll view as raw pointers without retaining them, so they must be kept
    // alive elsewhere, here by being children of the same scene.
    static Mover* make(KTNode* map, KTScrollView* scroll) {
        auto* m = new Mover();
        m->init();
        m->autorelease();
        m->m_map = map;
        m->m_scroll = scroll;
        m->scheduleUpdate();
        return m;
    }
    void update(float) override {
        ++m_frame;
        // The map's x cycles through 0 to -199 and the scroll offset through 0 to -99, so every
        // frame moves both without growing values.
        m_map->setPosition(KTPoint(-static_cast<float>(m_frame % 200), 0));
        m_scroll->setContentOffset(KTPoint(-static_cast<float>(m_frame % 100), 0));
    }

private:
    KTNode* m_map = nullptr;
    KTScrollView* m_scroll = nullptr;
    int m_frame = 0;
};

TEST(ParticleFrameAllocationTest, SteadyFramesOfParticlesMapsAndScrollViewsAllocateNothing) {
    ASSERT_TRUE(kitetest::ensureGL()) << kitetest::GLTestContext::instance().error();
    // A fixed-step clock makes each main loop advance by the same amount, so the particle counts
    // after warm-up are repeatable.
    KTDirector::setClock(kitetest::fixedStepClock);
    KTDirector* director = KTDirector::sharedDirector();
    director->setOpenGLView(new kitetest::TestGLView());
    director->setProjection(kKTDirectorProjection2D);

    KTScene* scene = KTScene::create();
    KTParticleSystemQuad* fire = KTParticleSystemQuad::create("demo/fire.plist");
    ASSERT_NE(fire, nullptr);
    fire->setPosition(KTPoint(400, 100));
    scene->addChild(fire);
    KTParticleSystemQuad* swirl = KTParticleSystemQuad::createWithTotalParticles(200);
    // Sharing fire's texture gives the second system a texture without loading another file.
    swirl->setTexture(fire->getTexture());
    swirl->setEmitterMode(kKTParticleModeRadius);
    swirl->setStartRadius(80);
    swirl->setEndRadius(0);
    swirl->setRotatePerSecond(180);
    swirl->setLife(1);
    swirl->setEmissionRate(200);
    swirl->setDuration(-1);
    swirl->setStartSize(10);
    swirl->setEndSize(-1);
    swirl->setStartColor(ktColor4F{1, 1, 1, 1});
    swirl->setEndColor(ktColor4F{1, 0, 0, 0});
    swirl->setPosition(KTPoint(200, 300));
    scene->addChild(swirl);
    KTTMXTiledMap* map = KTTMXTiledMap::create("demo/ground.tmx");
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    KTScrollView* scroll = KTScrollView::create(KTSize(200, 100));
    scroll->setContentSize(KTSize(600, 100));
    scroll->addChild(KTLayerColor::create(ktColor4B{0, 200, 0, 255}, 600, 100));
    scene->addChild(scroll);
    scene->addChild(Mover::make(map, scroll));
    director->runWithScene(scene);

    // Allocations during the first frames are expected; the counts checked next show both systems
    // have filled up before measuring.
    for (int i = 0; i < 90; ++i) // warm-up: scene switch, shaders, particles up to their rate
        director->mainLoop();
    EXPECT_GT(fire->getParticleCount(), 50u);
    EXPECT_GT(swirl->getParticleCount(), 100u);

    // allocationsDuring counts allocations made while the lambda runs; all 100 steady frames must
    // make none.
    EXPECT_EQ(kitetest::allocationsDuring([&] {
                  for (int i = 0; i < 100; ++i)
                      director->mainLoop();
              }),
              0);

    // Ends the director, runs one more loop so the end is processed, restores the normal clock and
    // purges the pools.
    director->end();
    director->mainLoop();
    KTDirector::setClock(nullptr);
    KTPoolManager::purgePoolManager();
}

} // namespace
