// The demo's effects: a tile map of the bundle along the ground, a fire that keeps burning and a
// scroll view strip.

#include "kitetest/GLTestContext.h"

#include "extensions/scrollview/KTScrollView.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "kite/particles/KTParticleSystemQuad.h"
#include "kite/tilemaps/KTTMXLayer.h"
#include "kite/tilemaps/KTTMXTiledMap.h"
#include "proj.linux/EffectsDemoNode.h"

using namespace kite;

TEST(EffectsDemoTest, MapFireAndScrollViewRun) {
    ASSERT_TRUE(kitetest::ensureGL());
    KTDirector* director = KTDirector::sharedDirector();
    director->setOpenGLView(new kitetest::TestGLView());
    director->setProjection(kKTDirectorProjection2D);
    EffectsDemoNode* effects = EffectsDemoNode::create();
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(effects->getMap(), nullptr);
    ASSERT_NE(effects->getFire(), nullptr);
    ASSERT_NE(effects->getScrollView(), nullptr);
    KTTMXLayer* ground = effects->getMap()->layerNamed("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_GT(ground->getTileCount(), 0u);

    KTScene* scene = KTScene::create();
    scene->addChild(effects);
    director->runWithScene(scene);
    for (int i = 0; i < 30; ++i)
        director->mainLoop();
    EXPECT_GT(effects->getFire()->getParticleCount(), 0u);
    EXPECT_TRUE(effects->getFire()->isActive());
    // The bottom row of the map is dirt (brown): red above blue.
    const ktColor4B dirt = kitetest::readPixel(static_cast<int>(800 * 0.3f) + 20, 4);
    EXPECT_GT(dirt.r, dirt.b);

    director->end();
    director->mainLoop();
    KTPoolManager::purgePoolManager();
}
