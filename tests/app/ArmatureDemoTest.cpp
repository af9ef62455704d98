#include <gtest/gtest.h>

#include "kitetest/FixedStepClock.h"
#include "kitetest/GLTestContext.h"

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "proj.linux/ArmatureDemoNode.h"
#include "proj.linux/KiteDemoLayer.h"

using namespace kite;

namespace {

TEST(ArmatureDemo, TheHeroRunsInTheDemoScene) {
    ASSERT_TRUE(kitetest::ensureGL());
    KTDirector::setClock(kitetest::fixedStepClock);
    KTDirector* director = KTDirector::sharedDirector();
    director->setOpenGLView(new kitetest::TestGLView());
    director->setProjection(kKTDirectorProjection2D);
    KiteDemoLayer* layer = KiteDemoLayer::create();
    ASSERT_NE(layer, nullptr);
    ArmatureDemoNode* demo = nullptr;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(layer->getChildren(), obj) {
        if (auto* node = dynamic_cast<ArmatureDemoNode*>(obj))
            demo = node;
    }
    ASSERT_NE(demo, nullptr);
    extension::KTArmature* hero = demo->getHero();
    KTScene* scene = KTScene::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->mainLoop();

    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "run01");
    extension::KTBone* leg = hero->getBone("zuodatui");
    ASSERT_NE(leg, nullptr);
    float before = leg->getNodeToArmatureTransform().b;
    for (int i = 0; i < 6; ++i)
        director->mainLoop();
    EXPECT_NE(leg->getNodeToArmatureTransform().b, before) << "the leg swings";

    director->end();
    director->mainLoop();
    KTDirector::setClock(nullptr);
    extension::KTArmatureDataManager::purge();
    KTPoolManager::purgePoolManager();
}

} // namespace
