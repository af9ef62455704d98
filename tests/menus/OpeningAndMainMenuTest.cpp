// The opening scene and the main menu, from a fresh save to the next screen.
#include "menus/ScreenTestSupport.h"

#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/ScreenLinks.h"
#include "Classes/data/SaveDatabase.h"
#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/sprites/KTSprite.h"
#include "kite/transitions/KTTransitionFade.h"

using namespace kite;

namespace {

kite::KTScene* s_storyScene = nullptr;

// Stands in for the cut-scene: an empty scene the test can recognise.
KTScene* storyScene() {
    s_storyScene = KTScene::create();
    return s_storyScene;
}

class OpeningTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        s_storyScene = nullptr;
        ScreenLinks::setCutSceneCreator(&storyScene);
    }
    void TearDown() override {
        ScreenLinks::setCutSceneCreator(nullptr);
        ScreenTest::TearDown();
    }

    // Runs the opening until the main menu is on, answering the opening layer.
    OpenGameLayer* runOpening() {
        KTScene* scene = OpenGameLayer::scene();
        EXPECT_NE(scene, nullptr);
        opening = hold(static_cast<OpenGameLayer*>(scene->getChildren()->objectAtIndex(0)));
        director->runWithScene(scene);
        return opening;
    }

    OpenGameLayer* opening = nullptr;
};

TEST_F(OpeningTest, FreshSaveLoadsInElevenStepsThenFadesToTheMainMenu) {
    runOpening();
    // The save was read in init, before any step ran.
    EXPECT_EQ(opening->getLoadStep(), 0);
    EXPECT_TRUE(SaveDatabase::getInstance()->hasBeenRead());
    int ticks = 0;
    for (int i = 0; i < 40 && opening->getLoadStep() < 110; ++i) {
        const int before = opening->getLoadStep();
        frames(1);
        ticks += (opening->getLoadStep() - before) / 10;
    }
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(opening->getLoadStep(), 110);
    // The fade to the main menu is under way; no twelfth step follows.
    EXPECT_NE(dynamic_cast<KTTransitionFade*>(director->getRunningScene()), nullptr);
    frames(60);
    EXPECT_EQ(opening->getLoadStep(), 110);
    MainMenuLayer* menu = running<MainMenuLayer>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(DataCenter::getInstance()->getMainMenuLayer(), menu);
    // A fresh save registers the cut-scene's armature.
    EXPECT_NE(extension::KTArmature::create("zuizhong"), nullptr);
    EXPECT_EQ(missingResourceLines(), 0) << logSoFar();
    EXPECT_EQ(data.hooks.count("Show_Toast"), 0);
}

TEST_F(OpeningTest, TitleStartsOncePastFrame44AndTheTouchLeadsToTheCutSceneOnAFreshSave) {
    runOpening();
    MainMenuLayer* menu = waitFor<MainMenuLayer>();
    ASSERT_NE(menu, nullptr);
    hold(menu);
    ASSERT_NE(menu->getMenuArmature(), nullptr);
    extension::KTArmatureAnimation* intro = menu->getMenuArmature()->getAnimation();
    bool seenHidden = false;
    for (int i = 0; i < 600 && !menu->getTitleArmature()->isVisible(); ++i) {
        EXPECT_LE(intro->getCurrentFrameIndex(), 46);
        seenHidden = true;
        frames(1);
    }
    EXPECT_TRUE(seenHidden);
    ASSERT_TRUE(menu->getTitleArmature()->isVisible());
    EXPECT_GT(intro->getCurrentFrameIndex(), 44);
    EXPECT_EQ(menu->getTitleArmature()->getTag(), 999);
    const std::string titleMovement =
        menu->getTitleArmature()->getAnimation()->getCurrentMovementID();
    frames(5);
    // Started once: the same movement plays on rather than starting again.
    EXPECT_EQ(menu->getTitleArmature()->getAnimation()->getCurrentMovementID(), titleMovement);

    // The intro ends and the prompt shows; a touch now leaves after 1 s through a 0.8 s fade.
    for (int i = 0; i < 600 && !menu->getTipLabel()->isVisible(); ++i)
        frames(1);
    ASSERT_TRUE(menu->getTipLabel()->isVisible());
    EXPECT_TRUE(menu->isDailyLogDone());
    // A fresh save has the first day's reward due: its dialog opened past frame 79.
    EXPECT_TRUE(closeDailyLog(menu));
    tap(menu);
    seconds(0.9f);
    EXPECT_EQ(s_storyScene, nullptr);
    seconds(0.2f);
    ASSERT_NE(s_storyScene, nullptr);
    auto* fade = dynamic_cast<KTTransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.8f);
    seconds(1.0f);
    EXPECT_EQ(director->getRunningScene(), s_storyScene);
}

TEST_F(OpeningTest, WithTheCutSceneSeenTheTouchGoesStraightToTheReadyScreen) {
    data.execOnDisk("insert or replace into db_sheet values (401, '1')");
    runOpening();
    MainMenuLayer* menu = waitFor<MainMenuLayer>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(DataCenter::getInstance()->getStorySeen(), 1);
    // The cut-scene's armature is not registered once it has been seen.
    EXPECT_EQ(extension::KTArmature::create("zuizhong"), nullptr);

    // A touch in the intro before frame 80 runs the daily check and stays on the menu.
    ASSERT_EQ(menu->getMenuArmature()->getAnimation()->getCurrentMovementID(), "menuloading");
    ASSERT_FALSE(menu->isDailyLogDone());
    tap(menu);
    EXPECT_TRUE(menu->isDailyLogDone());
    seconds(1.5f);
    EXPECT_EQ(running<MainMenuLayer>(), menu);
    // The reward's dialog took the touches until it was closed.
    EXPECT_TRUE(closeDailyLog(menu));
    EXPECT_EQ(running<MainMenuLayer>(), menu);
    // The next touch leaves, straight to the ready screen, without a transition.
    tap(menu);
    seconds(1.1f);
    EXPECT_NE(running<ReadyLayer>(), nullptr);
    EXPECT_EQ(s_storyScene, nullptr);
}

TEST_F(OpeningTest, WithoutTheIntroArmatureThePromptShowsAtOnceAndATouchLeaves) {
    extension::KTArmatureDataManager::purge();
    DataStartup::readSaveData();
    KTScene* scene = MainMenuLayer::scene();
    ASSERT_NE(scene, nullptr);
    auto* menu = hold(static_cast<MainMenuLayer*>(scene->getChildren()->objectAtIndex(0)));
    director->runWithScene(scene);
    EXPECT_EQ(menu->getMenuArmature(), nullptr);
    EXPECT_TRUE(menu->getTipLabel()->isVisible());
    frames(10);
    tap(menu);
    seconds(1.1f);
    // Fresh save, and the cut-scene link answers: the fade to it is under way.
    EXPECT_NE(s_storyScene, nullptr);
}

TEST_F(OpeningTest, BackKeyOnTheMainMenuEndsTheProgram) {
    DataStartup::readSaveData();
    KTScene* scene = MainMenuLayer::scene();
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    frames(2);
    pressBack();
    director->mainLoop();
    EXPECT_FALSE(KTDirector::hasSharedDirector());
}

} // namespace
