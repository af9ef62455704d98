// Every screen a player reaches, each named screen and each popup kind, built over the generated
// bundle: the layout check (texts neither overlap, leave the design area nor are cut by a clip)
// and the blank check of its screenshot. The screenshots stay in the build's screens/ folder.
#include "menus/ScreenTestSupport.h"

#include <set>

#include "Classes/data/ScreenHooks.h"
#include "Classes/hud/CGLayer.h"
#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/menus/ActiveLayer.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/menus/TopNode.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/TeachFlowManager.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/sprites/KTSprite.h"
#include "layout/ScreenChecks.h"
#include "proj.linux/GameLinks.h"
#include "proj.linux/ScreenScenes.h"

using namespace kite;

namespace {

// Screens whose art is still being redrawn: their problems are printed, not failed. One of them
// that passes fails, so the list only shrinks.
const std::set<std::string> kKnownFailing = {};

class ScreenLayoutTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // As the application joins the game at launch.
        RunScene::install();
        installGameLinks();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        ItemManager::purgeInstance();
        RunScene::clearRunQueues();
    }

    // The story seen and the tutorial over: the main menu leads to the ready screen.
    void storySeen() {
        data.execOnDisk("insert or replace into db_sheet values(401,'1')");
        data.execOnDisk("insert or replace into db_sheet values(400,'1')");
    }

    void waitForPrompt(MainMenuLayer* menu) {
        for (int i = 0; i < 900 && !menu->getTipLabel()->isVisible(); ++i)
            frames(1);
    }
    ReadyLayer* toReady() {
        storySeen();
        MainMenuLayer* menu = openingToMainMenu();
        if (!menu)
            return nullptr;
        waitForPrompt(menu);
        closeDailyLog(menu);
        tap(menu->getTipLabel());
        ReadyLayer* ready = waitFor<ReadyLayer>();
        seconds(1.5f);
        return ready;
    }

    // Both checks on the running scene; the screenshot kept as screens/<screen>.png.
    void checkScreen(const std::string& screen) {
        SCOPED_TRACE(screen);
        frames(1);
        const std::vector<std::string> found =
            screenchecks::checkRunningScene(screen, SKYRUN_LAYOUT_SHOTS);
        std::string all;
        for (const std::string& line : found)
            all += line + "\n";
        if (kKnownFailing.count(screen)) {
            std::printf("[ known ] %s\n%s", screen.c_str(), all.c_str());
            EXPECT_FALSE(found.empty()) << screen << " passes now: take it off the known list";
        } else {
            EXPECT_TRUE(found.empty()) << all;
        }
    }
};

TEST_F(ScreenLayoutTest, TitleDailyLogAndCutScene) {
    MainMenuLayer* menu = openingToMainMenu();
    ASSERT_NE(menu, nullptr);
    hold(menu);
    // A fresh save has the first day's reward due: its board opens over the title.
    DailyLogLayer* daily = nullptr;
    for (int i = 0; i < 900 && !(daily = findOnStage<DailyLogLayer>()); ++i)
        frames(1);
    ASSERT_NE(daily, nullptr);
    seconds(1.0f);
    checkScreen("dailylog");
    closeDailyLog(menu);
    waitForPrompt(menu);
    checkScreen("title");
    tap(menu->getTipLabel());
    CGLayer* cut = waitFor<CGLayer>();
    ASSERT_NE(cut, nullptr);
    // The bubble speaks from the second key frame on.
    for (int i = 0; i < 900 && cut->getStepIndex() < 2; ++i)
        frames(1);
    seconds(0.5f);
    checkScreen("cutscene");
    // Tapped through, the story starts the first run; its pause dialog.
    for (int i = 0; i < 8 && !DataCenter::getInstance()->getTopLayer(); ++i) {
        tapAt(400, 240);
        seconds(0.5f);
    }
    seconds(3.0f);
    TopLayer* top = DataCenter::getInstance()->getTopLayer();
    ASSERT_NE(top, nullptr);
    tap(top->getPauseItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<GameResultLayer>(), nullptr);
    checkScreen("pause-first-run");
}

TEST_F(ScreenLayoutTest, ReadyAndItsCoinAndTicketShop) {
    ReadyLayer* ready = toReady();
    ASSERT_NE(ready, nullptr);
    checkScreen("ready");
    user().addGoldCount(20000);
    tap(ready->getTopBar()->getTicketAddItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<CoinTicketShopLayer>(), nullptr);
    checkScreen("coinshop");
}

TEST_F(ScreenLayoutTest, Activities) {
    ReadyLayer* ready = toReady();
    ASSERT_NE(ready, nullptr);
    tap(ready->getTopBar()->getActiveItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<ActiveLayer>(), nullptr);
    checkScreen("activities");
}

TEST_F(ScreenLayoutTest, BoostViewAndTheRunsPauseDialog) {
    ReadyLayer* ready = toReady();
    ASSERT_NE(ready, nullptr);
    tap(ready->getStartItem());
    seconds(1.0f);
    checkScreen("boost");
    tap(ready->getStartItem());
    seconds(6.0f);
    TopLayer* top = DataCenter::getInstance()->getTopLayer();
    ASSERT_NE(top, nullptr);
    checkScreen("run");
    tap(top->getPauseItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<GameResultLayer>(), nullptr);
    checkScreen("pause");
}

TEST_F(ScreenLayoutTest, NamedScreens) {
    for (const char* name : {"shop", "packages"}) {
        startData();
        KTScene* scene = createNamedScreen(name);
        ASSERT_NE(scene, nullptr) << name;
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        seconds(1.5f);
        checkScreen(name);
    }
}

// Each popup kind over the ready screen, as the screens open them.
TEST_F(ScreenLayoutTest, EveryPopupKind) {
    ReadyLayer* ready = toReady();
    ASSERT_NE(ready, nullptr);
    const char* names[] = {"relive", "flashsale", "awardbig", "awardsmall", "noticket",
                           "nocoin", "message",   "lottery",  "wait"};
    for (int kind = TipKind_Relive; kind <= TipKind_PurchaseWait; ++kind) {
        TipLayer* tip = TipLayer::create(kind, true, kind == TipKind_LotteryResult ? 1 : 0,
                                         kind == TipKind_Message ? "tip_net_error" : "");
        ASSERT_NE(tip, nullptr) << kind;
        director->getRunningScene()->addChild(tip, 100);
        seconds(1.5f);
        checkScreen(std::string("popup-") + names[kind]);
        tip->removeFromParentAndCleanup(true);
        frames(2);
    }
}

// The end of a run: the relive offer at a death (the first one guided by the tutorial's mask),
// then, refused, the run's result.
class RunEndLayoutTest : public ScreenLayoutTest {
protected:
    void SetUp() override {
        ScreenLayoutTest::SetUp();
        startData();
        TeachFlowManager::getInstance()->setTeachOver(1);
        director->runWithScene(KTScene::create());
        GameTools::getInstance()->startGame(1);
        seconds(3.0f);
    }
};

TEST_F(RunEndLayoutTest, ReliveOfferAndResult) {
    MapLayer* map = DataCenter::getInstance()->getMapLayer();
    ASSERT_NE(map, nullptr);
    map->finishRun();
    seconds(1.5f);
    TipLayer* offer = findOnStage<TipLayer>();
    ASSERT_NE(offer, nullptr);
    checkScreen("relive");
    offer->onReliveContinue(nullptr);
    seconds(1.0f);
    map->finishRun();
    seconds(1.5f);
    for (int i = 0; i < 4 && !findOnStage<GameResultLayer>(); ++i) {
        if (TipLayer* tip = findOnStage<TipLayer>())
            tip->onClose(nullptr);
        seconds(1.0f);
    }
    ASSERT_NE(findOnStage<GameResultLayer>(), nullptr);
    seconds(2.5f);
    checkScreen("result");
}

} // namespace
