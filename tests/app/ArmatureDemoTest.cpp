#include <gtest/gtest.h>

#include "app/DemoSceneTest.h"
#include "kitetest/DirectorGLTest.h"

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/director/KTDirector.h"
#include "proj.linux/ArmatureDemoNode.h"

using namespace kite;

namespace {

// The director reads the test's clock, so every frame is 1/60 s however busy the machine is.
class ArmatureDemoTest : public apptest::DemoSceneTest<ArmatureDemoNode> {
protected:
    void SetUp() override {
        kitetest::g_directorTestNow = ktTimeval{1000, 0};
        KTDirector::setClock(kitetest::directorTestClock);
        apptest::DemoSceneTest<ArmatureDemoNode>::SetUp();
    }
    void TearDown() override {
        apptest::DemoSceneTest<ArmatureDemoNode>::TearDown();
        KTDirector::setClock(nullptr);
        extension::KTArmatureDataManager::purge();
    }
    static void frame() {
        kitetest::g_directorTestNow.tv_usec += 1000000 / 60;
        kitetest::g_directorTestNow.tv_sec += kitetest::g_directorTestNow.tv_usec / 1000000;
        kitetest::g_directorTestNow.tv_usec %= 1000000;
        KTDirector::sharedDirector()->mainLoop();
    }
};

} // namespace

TEST_F(ArmatureDemoTest, TheHeroRunsInTheDemoScene) {
    ASSERT_NE(demo, nullptr);
    extension::KTArmature* hero = demo->getHero();
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "run01");
    extension::KTBone* leg = hero->getBone("zuodatui");
    ASSERT_NE(leg, nullptr);
    float before = leg->getNodeToArmatureTransform().b;
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_NE(leg->getNodeToArmatureTransform().b, before) << "the leg swings";
}
