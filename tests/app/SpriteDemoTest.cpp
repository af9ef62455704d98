#include <gtest/gtest.h>

#include "kitetest/GLTestContext.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "proj.linux/KiteDemoLayer.h"
#include "proj.linux/SpriteDemoNode.h"

using namespace kite;

namespace {

ktTimeval g_now{500, 0};
void fixedStep(ktTimeval* t) {
    g_now.tv_usec += 16667;
    g_now.tv_sec += g_now.tv_usec / 1000000;
    g_now.tv_usec %= 1000000;
    *t = g_now;
}

class SpriteDemoTest : public kitetest::GLTest {
protected:
    void SetUp() override {
        kitetest::GLTest::SetUp();
        KTDirector::setClock(fixedStep);
        view = new kitetest::TestGLView();
        KTDirector* director = KTDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setProjection(kKTDirectorProjection2D);
        layer = KiteDemoLayer::create();
        ASSERT_NE(layer, nullptr);
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(layer->getChildren(), obj) {
            if (auto* node = dynamic_cast<SpriteDemoNode*>(obj))
                demo = node;
        }
        KTScene* scene = KTScene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override {
        KTDirector::sharedDirector()->end();
        KTDirector::sharedDirector()->mainLoop();
        KTDirector::setClock(nullptr);
        KTPoolManager::purgePoolManager();
    }
    void click(const KTPoint& at) {
        int id = 1;
        float x = at.x, y = kitetest::kGLTestHeight - at.y;
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    kitetest::TestGLView* view = nullptr;
    KiteDemoLayer* layer = nullptr;
    SpriteDemoNode* demo = nullptr;
};

} // namespace

TEST_F(SpriteDemoTest, WalkersPaceAndAnimateInOneBatch) {
    ASSERT_NE(demo, nullptr);
    if (!demo->getBatch())
        GTEST_SKIP() << "no generated bundle";
    KTArray* walkers = demo->getBatch()->getChildren();
    ASSERT_EQ(walkers->count(), static_cast<unsigned int>(SpriteDemoNode::kWalkerCount));
    auto* walker = static_cast<KTSprite*>(walkers->objectAtIndex(0));
    KTPoint start = walker->getPosition();
    KTRect frame = walker->getTextureRect();
    for (int i = 0; i < 20; ++i)
        KTDirector::sharedDirector()->mainLoop();
    EXPECT_FALSE(walker->getPosition().equals(start));
    EXPECT_FALSE(walker->getTextureRect().equals(frame));
    EXPECT_EQ(walker->getBatchNode(), demo->getBatch());
}

TEST_F(SpriteDemoTest, ButtonCountsClicksAndMakesTheWalkersJump) {
    ASSERT_NE(demo, nullptr);
    if (!demo->getMenu())
        GTEST_SKIP() << "no generated bundle";
    const ktColor3B sky = layer->getSky()->getStartColor();
    click(demo->getButtonCentre());
    EXPECT_EQ(demo->getClicks(), 1);
    // The menu swallows the touch: the sky behind it keeps its colours.
    EXPECT_TRUE(ktc3BEqual(layer->getSky()->getStartColor(), sky));
    auto* walker = static_cast<KTSprite*>(demo->getBatch()->getChildren()->objectAtIndex(0));
    EXPECT_EQ(walker->numberOfRunningActions(), 3u);
    click(KTPoint(400, 460));
    EXPECT_EQ(demo->getClicks(), 1);
}
