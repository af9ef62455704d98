/*
 * Runs the armature demo node in the demo scene. It checks that the hero's current movement is
 * "run01" and that one leg bone's transform changes over six fixed-step frames. TearDown runs the
 * shared scene teardown first and only then purges the armature data manager.
 */
#include <gtest/gtest.h>

#include "app/DemoSceneTest.h"
#include "kitetest/FixedStepClock.h"

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/director/KTDirector.h"
#include "proj.linux/ArmatureDemoNode.h"

using namespace kite;

namespace {

class ArmatureDemoTest : public apptest::DemoSceneTest<ArmatureDemoNode> {
protected:
    void TearDown() override {
        apptest::DemoSceneTest<ArmatureDemoNode>::TearDown();
        // The purge comes after the scene has been ended, so the armatures are gone before the
        // data they were built from.
        extension::KTArmatureDataManager::purge();
    }
};

} // namespace

TEST_F(ArmatureDemoTest, TheHeroRunsInTheDemoScene) {
    ASSERT_NE(demo, nullptr);
    extension::KTArmature* hero = demo->getHero();
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "run01");
    extension::KTBone* leg = hero->getBone("zuodatui");
    ASSERT_NE(leg, nullptr);
    // The b entry of the bone's transform relative to the armature is sampled before the frames
    // run, so the later value can be compared.
    float before = leg->getNodeToArmatureTransform().b;
    // Whole 1/60 s steps: on the real clock six quick frames may all fall in the movement's
    // still start.
    KTDirector::setClock(kitetest::fixedStepClock);
    for (int i = 0; i < 6; ++i)
        KTDirector::sharedDirector()->mainLoop();
    // Resetting the clock to null puts the director back on the real clock for later tests.
    KTDirector::setClock(nullptr);
    EXPECT_NE(leg->getNodeToArmatureTransform().b, before) << "the leg swings";
}
