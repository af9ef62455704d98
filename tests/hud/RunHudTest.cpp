// The heads-up display over a real run: the map's hero and the map's end-of-run messages.
#include "hud/HudTestSupport.h"

#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/toolkit/CustomNodes.h"
#include "Classes/toolkit/MessageTypes.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/scheduler/KTScheduler.h"

using namespace kite;

namespace {

class RunHudTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure())
            return;
        RunScene::install();
        installHud(); // the display reads the real hero and map
        GameTools::getInstance()->startGame(1);
        run_for(0.7f);
        top = DataCenter::getInstance()->getTopLayer();
        map = DataCenter::getInstance()->getMapLayer();
    }
    void TearDown() override {
        HudTest::TearDown();
        ItemManager::purgeInstance();
        RunScene::clearRunQueues();
    }
    // Escape, as the Linux layer hands it on: the keypad's back message.
    void pressBack() { director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked); }
    GameResultLayer* pauseDialog() {
        return dynamic_cast<GameResultLayer*>(top->getChildByTag(TopLayer::kPauseDialogTag));
    }
    int popupsOnTop(int kind) {
        return top->getChildByTag(hudtest::FakeMenus::kPopupTagBase + kind) ? 1 : 0;
    }

    TopLayer* top = nullptr;
    MapLayer* map = nullptr;
};

TEST_F(RunHudTest, TheDisplayFollowsTheMapsHero) {
    ASSERT_NE(top, nullptr);
    ASSERT_NE(map, nullptr);
    MajorRole* hero = getRunHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(top->getParent(), map->getParent());
    EXPECT_EQ(top->getZOrder(), kRunZOrderTop);
    hero->setRunCoins(33);
    frame();
    EXPECT_EQ(top->getCoinLabel()->getDigitLabel()->getString(), std::string("33"));
    EXPECT_EQ(top->getHpSprites().size(), static_cast<size_t>(std::max(0, hero->getMaxHp())));

    // The map's bonus phase drives the gauge through the display.
    RunHud::get()->setBossChaseProgress(40);
    EXPECT_FLOAT_EQ(top->getBonusTimer()->getPercentage(), 40);
    RunHud::get()->setPhaseFlag(true);
    EXPECT_TRUE(top->getIsBonusFull());
}

// The back key pauses the run with the pause dialog; pressed again it resumes the run as the
// dialog's resume button does, and a third press pauses it again. Two presses within one frame
// leave the run going.
TEST_F(RunHudTest, TheBackKeyPausesTheRunAndPressedAgainResumesIt) {
    ASSERT_NE(map, nullptr);
    MajorRole* hero = getRunHero();
    ASSERT_NE(hero, nullptr);
    // The ready-go countdown.
    for (int i = 0; i < 10 * 60 && !map->isStarted; ++i)
        frame();
    ASSERT_TRUE(map->isStarted);
    KTScheduler* scheduler = director->getScheduler();
    auto expectRunning = [&](bool running, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(scheduler->isTargetPaused(map), !running);
        const float x = hero->getPositionX();
        run_for(0.5f);
        EXPECT_EQ(hero->getPositionX() > x, running) << "the hero runs only while the run goes on";
    };
    expectRunning(true, "before any press");

    for (const char* press : {"first press", "third press"}) {
        SCOPED_TRACE(press);
        pressBack();
        frame();
        GameResultLayer* dialog = pauseDialog();
        ASSERT_NE(dialog, nullptr) << "no pause dialog";
        EXPECT_EQ(dialog->getResultType(), GameResult_Pause);
        expectRunning(false, "paused");

        pressBack();
        frame();
        EXPECT_EQ(pauseDialog(), nullptr) << "the pause dialog stays";
        expectRunning(true, "pressed again");
    }

    pressBack();
    pressBack();
    frame();
    EXPECT_EQ(pauseDialog(), nullptr);
    expectRunning(true, "two presses in one frame");
}

// Deaths 1 and 2 offer the relive, the third the flash sale (whose closing posts the relive
// offer), the fourth the relive again; the count is the save's row 500.
TEST_F(RunHudTest, DeathsOneToFourOpenTheRightOffers) {
    ASSERT_NE(map, nullptr);
    struct Death {
        int kind;
        const char* savedCount;
    };
    const Death deaths[] = {{0, "1"}, {0, "2"}, {1, "0"}, {0, "1"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        menus.popups.clear();
        map->finishRun();
        frame();
        ASSERT_EQ(menus.popups, (std::vector<int>{deaths[i].kind}));
        EXPECT_EQ(rowOnDisk(DB_NO_RECORD_RUN_COUNT), deaths[i].savedCount);
        if (deaths[i].kind == 1) {
            post(TopLayerMsg_OfferRelive); // the flash sale closed
            frame();
            EXPECT_EQ(menus.popups, (std::vector<int>{1, 0}));
        }
    }

    // Refusing the relive ends the run: the map stops and the result opens.
    post(TopLayerMsg_ReliveRefused);
    frame();
    EXPECT_FALSE(map->isRunning());
    int results = 0;
    KTObject* o = nullptr;
    KTARRAY_FOREACH(top->getChildren(), o) {
        if (auto* r = dynamic_cast<GameResultLayer*>(o))
            results += r->getResultType() == GameResult_RunResult ? 1 : 0;
    }
    EXPECT_EQ(results, 1);
}

} // namespace
