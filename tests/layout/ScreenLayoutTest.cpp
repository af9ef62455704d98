// Every screen a player reaches, each named screen and each popup kind, built over the generated
// bundle: the layout check (texts and figures neither overlap, leave the design area nor are cut
// by a clip; every task's text fits where a screen shows the drawn one), the blank check of its
// screenshot, and no text asked for by a key the string table lacks. The screenshots stay in the
// build's screens/ folder.
#include "menus/ScreenTestSupport.h"

#include <functional>
#include <set>

#include "Classes/data/ScreenHooks.h"
#include "Classes/data/SkyWarDomain.h"
#include "Classes/data/TaskManager.h"
#include "Classes/hud/CGLayer.h"
#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/menus/ActiveLayer.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/menus/TopNode.h"
#include "Classes/run/FlyNpc.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/SkyLayer.h"
#include "Classes/run/TeachFlowManager.h"
#include "Classes/run/TeachMaskLayer.h"
#include "kite/labels/KTLabelTTF.h"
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

    // Both checks on the running scene, and the texts asked for since the last check by a key
    // the string table lacks; the screenshot kept as screens/<screen>.png.
    std::vector<std::string> problemsOf(const std::string& screen) {
        frames(1);
        // The run's world scrolls by under the heads-up display; its signs are not laid out.
        std::vector<KTNode*> scenery;
        if (KTNode* world = DataCenter::getInstance()->getMapLayer())
            scenery.push_back(world);
        std::vector<std::string> found =
            screenchecks::checkRunningScene(screen, SKYRUN_LAYOUT_SHOTS, scenery);
        const std::string& text = logSoFar();
        for (const std::string& line :
             screenchecks::missingTexts(text.substr(std::min(logChecked, text.size())), screen))
            found.push_back(line);
        logChecked = text.size();
        return found;
    }
    void checkScreen(const std::string& screen) {
        SCOPED_TRACE(screen);
        const std::vector<std::string> found = problemsOf(screen);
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

    // The label on show with the text, or null.
    KTLabelTTF* labelShowing(const std::string& text, KTNode* node = nullptr) {
        if (!node)
            node = director->getRunningScene();
        if (!node || !node->isVisible())
            return nullptr;
        if (auto* label = dynamic_cast<KTLabelTTF*>(node); label && text == label->getString())
            return label;
        for (unsigned i = 0; i < node->getChildrenCount(); ++i)
            if (KTLabelTTF* found =
                    labelShowing(text, static_cast<KTNode*>(node->getChildren()->objectAtIndex(i))))
                return found;
        return nullptr;
    }
    // The screen shows the current task, drawn at random from the table: the layout check with
    // every task's text where the drawn one stands, each built as the screen builds its label.
    void checkEveryTask(const std::string& screen,
                        const std::function<KTLabelTTF*(const std::string&)>& build) {
        const auto& current = TaskManager::getInstance()->getCurrentTasks();
        ASSERT_FALSE(current.empty());
        KTLabelTTF* shown = labelShowing(current[0]->description);
        ASSERT_NE(shown, nullptr) << screen;
        KTNode* parent = shown->getParent();
        const int z = shown->getZOrder();
        shown->setVisible(false);
        const std::string* longest = &current[0]->description;
        auto place = [&](const std::string& text) {
            KTLabelTTF* label = build(text);
            if (label) {
                label->setAnchorPoint(shown->getAnchorPoint());
                label->setPosition(shown->getPosition());
                label->setColor(shown->getColor());
                parent->addChild(label, z);
            }
            return label;
        };
        for (const auto& [id, task] : TaskManager::getInstance()->getTasks()) {
            SCOPED_TRACE(task->description);
            KTLabelTTF* label = place(task->description);
            ASSERT_NE(label, nullptr);
            const std::vector<std::string> found = layoutcheck::checkScreen(
                director->getRunningScene(), screen + "-task" + std::to_string(id));
            EXPECT_TRUE(found.empty()) << found.front();
            label->removeFromParent();
            if (task->description.size() > longest->size())
                longest = &task->description;
        }
        // The longest text on show, with its screenshot.
        KTLabelTTF* label = place(*longest);
        ASSERT_NE(label, nullptr);
        checkScreen(screen + "-longest-task");
        label->removeFromParent();
        shown->setVisible(true);
    }

    size_t logChecked = 0;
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
    // The settings folded out over the ready screen, and back.
    tap(ready->getTopBar()->getSettingItem());
    seconds(1.0f);
    ASSERT_TRUE(ready->getTopBar()->getIsSettingOpen());
    checkScreen("settings");
    tap(ready->getTopBar()->getSettingItem());
    seconds(1.0f);
    ASSERT_FALSE(ready->getTopBar()->getIsSettingOpen());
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
    checkEveryTask("boost", ReadyLayer::createTaskLabel);
    tap(ready->getStartItem());
    seconds(6.0f);
    TopLayer* top = DataCenter::getInstance()->getTopLayer();
    ASSERT_NE(top, nullptr);
    checkScreen("run");
    tap(top->getPauseItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<GameResultLayer>(), nullptr);
    checkScreen("pause");
    checkEveryTask("pause", GameResultLayer::createTaskLabel);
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
                                         kind == TipKind_Message ? "tip_string_buysucceed" : "");
        ASSERT_NE(tip, nullptr) << kind;
        director->getRunningScene()->addChild(tip, 100);
        seconds(1.5f);
        checkScreen(std::string("popup-") + names[kind]);
        tip->removeFromParentAndCleanup(true);
        frames(2);
    }
    // Every text the game shows as a message, each on its panel.
    for (const char* key : {"tip_string_proptoplevel", "tip_string_acqedclothes",
                            "tip_string_notforsale", "tip_string_savefailed"}) {
        TipLayer* tip = TipLayer::create(TipKind_Message, true, 0, key);
        ASSERT_NE(tip, nullptr) << key;
        director->getRunningScene()->addChild(tip, 100);
        seconds(1.5f);
        checkScreen(std::string("popup-message-") + (key + std::string("tip_string_").size()));
        tip->removeFromParentAndCleanup(true);
        frames(2);
    }
    // A key the string table lacks fails the check, though the popup shows an empty panel.
    TipLayer* blank = TipLayer::create(TipKind_Message, true, 0, "tip_no_such_text");
    ASSERT_NE(blank, nullptr);
    director->getRunningScene()->addChild(blank, 100);
    seconds(1.5f);
    const std::vector<std::string> found = problemsOf("popup-message-missing");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("\"tip_no_such_text\""), std::string::npos) << found[0];
}

// A launch over a save the game cannot write: the notice on the first menu screen.
TEST_F(ScreenLayoutTest, ReadOnlySaveNotice) {
    makeSaveReadOnly();
    MainMenuLayer* menu = openingToMainMenu();
    ASSERT_NE(menu, nullptr);
    TipLayer* notice = nullptr;
    for (int i = 0; i < 120 && !(notice = findOnStage<TipLayer>()); ++i)
        frames(1);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getTipText(), "tip_string_savefailed");
    seconds(0.6f);
    checkScreen("savenotice");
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
    // The first relive is guided: the tutorial's mask points at the continue button, its tip
    // over the offer.
    ASSERT_NE(findOnStage<TeachMaskLayer>(), nullptr);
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

// The sky duel of a run's fourth flying hero: the enemy has the most hearts the table gives; then
// hits put their crosses on the hearts.
TEST_F(RunEndLayoutTest, SkyDuelBarWithAFullRowOfHearts) {
    MapLayer* map = DataCenter::getInstance()->getMapLayer();
    SkyLayer* sky = DataCenter::getInstance()->getSkyLayer();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(sky, nullptr);
    // Carried up to the top by the fourth flying hero: the map starts the duel.
    seconds(5.0f); // the run's own ready-go first
    map->superManCount = 4;
    map->isCarried = true;
    map->superManState = 1;
    seconds(4.0f);
    ASSERT_EQ(map->getSkyState(), 3);
    FlyNpc* enemy = sky->flyNpc;
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->heartsLeft,
              static_cast<int>(DataCenter::getInstance()->getSkyWarDomain()->getEnemyMaxHp()));
    checkScreen("skyduel");
    for (int hit = 0; hit < 3; ++hit) {
        enemy->changeState(3);
        seconds(0.5f);
    }
    checkScreen("skyduel-hits");
}
