// Menu sessions headless with touches at the buttons' own places: the opening, the main menu,
// the ready screen, the boost view and into a run. They start from a save past the story and the
// tutorial (its rows are written first), so they check the menus, not a new player's path: that
// is the player bot's (tests/playthrough). Each step finds its button through the screen that
// owns it and waits for the next screen.
#include "menus/ScreenTestSupport.h"

#include "Classes/menus/ActiveLayer.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/PackageLotteryLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/PromoteLayer.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/menus/TopNode.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/sprites/KTSprite.h"
#include "proj.linux/GameLinks.h"

#include <map>
#include <optional>

using namespace kite;

namespace {

class MenuSessionTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        installGameLinks();
        // The story was seen: the main menu leads to the ready screen; the tutorial is over.
        data.execOnDisk("insert or replace into db_sheet values(401,'1')");
        data.execOnDisk("insert or replace into db_sheet values(400,'1')");
    }

    // Waits for the prompt, then touches the screen; the cut-scene on a fresh save when it is
    // there, else the ready screen.
    ReadyLayer* mainMenuToReady(MainMenuLayer* menu) {
        for (int i = 0; i < 900 && !menu->getTipLabel()->isVisible(); ++i)
            frames(1);
        EXPECT_TRUE(menu->getTipLabel()->isVisible());
        // The day's reward, when due, is collected first.
        closeDailyLog(menu);
        tap(menu->getTipLabel());
        return waitFor<ReadyLayer>();
    }

    void readyToBoostView(ReadyLayer* ready) {
        seconds(1.0f);
        tap(ready->getStartItem());
        seconds(0.5f);
        EXPECT_TRUE(ready->getIsPromoteShown());
    }

    // The second press of the start button: a ticket is spent and the run scene replaces the
    // ready screen.
    void boostViewToRun(ReadyLayer* ready) {
        const int tickets = user().getTicket();
        tap(ready->getStartItem());
        EXPECT_EQ(user().getTicket(), tickets - 1);
        seconds(2.5f);
        EXPECT_EQ(running<ReadyLayer>(), nullptr);
        EXPECT_EQ(DataCenter::getInstance()->getReadyLayer(), nullptr);
    }

    // One whole session on a fresh save.
    void playSession() {
        MainMenuLayer* menu = openingToMainMenu();
        ASSERT_NE(menu, nullptr);
        ReadyLayer* ready = mainMenuToReady(menu);
        ASSERT_NE(ready, nullptr);
        readyToBoostView(ready);
        boostViewToRun(ready);
    }

    void expectNoFallbacks() {
        EXPECT_EQ(missingResourceLines(), 0) << logSoFar();
        EXPECT_EQ(data.hooks.count("Show_Toast"), 0);
    }
};

TEST_F(MenuSessionTest, FromTheOpeningThroughTheMenusIntoARun) {
    playSession();
    expectNoFallbacks();
    // The run was counted and the ticket's row saved.
    EXPECT_EQ(DataCenter::getInstance()->getPlayCount(), 1);
    EXPECT_EQ(data.rowsOnDisk()[DB_TICKET], std::to_string(user().getTicket()));
}

TEST_F(MenuSessionTest, BackKeyWalksFromTheBoostViewToTheMainMenu) {
    MainMenuLayer* menu = openingToMainMenu();
    ASSERT_NE(menu, nullptr);
    // The first menu is freed on the way: a new one may stand at its address, its id never.
    const unsigned int firstMenu = menu->m_objectId;
    ReadyLayer* ready = mainMenuToReady(menu);
    ASSERT_NE(ready, nullptr);
    readyToBoostView(ready);
    pressBack();
    MainMenuLayer* again = waitFor<MainMenuLayer>(120);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->m_objectId, firstMenu);
    // And on into the ready screen once more.
    ASSERT_NE(mainMenuToReady(again), nullptr);
    expectNoFallbacks();
}

TEST_F(MenuSessionTest, TheSameSessionTwiceSavesTheSameRows) {
    playSession();
    const std::map<int, std::optional<std::string>> first = data.rowsOnDisk();
    ASSERT_FALSE(first.empty());
    TearDown();
    SetUp();
    playSession();
    const std::map<int, std::optional<std::string>> second = data.rowsOnDisk();
    EXPECT_EQ(first, second);
    for (const auto& [id, value] : first)
        EXPECT_EQ(second.count(id) ? second.at(id) : std::nullopt, value) << "row " << id;
}

} // namespace

// From the ready screen's top bar: the coin and ticket shop sells a ticket for coins; the
// activities open the gift-box lottery, whose single draw shows its result.
TEST_F(MenuSessionTest, TheReadyScreensTicketShopSellsATicketForCoins) {
    MainMenuLayer* menu = openingToMainMenu();
    ASSERT_NE(menu, nullptr);
    ReadyLayer* ready = mainMenuToReady(menu);
    ASSERT_NE(ready, nullptr);
    seconds(1.0f);
    user().addGoldCount(20000);

    tap(ready->getTopBar()->getTicketAddItem());
    seconds(0.5f);
    CoinTicketShopLayer* shop = findOnStage<CoinTicketShopLayer>();
    ASSERT_NE(shop, nullptr);
    const int tickets = user().getTicket();
    const int gold = user().getGoldCount();
    tap(static_cast<KTNode*>(shop->getTicketButtons()->objectAtIndex(0)));
    seconds(0.5f);
    EXPECT_EQ(user().getTicket(), tickets + 1);
    EXPECT_LT(user().getGoldCount(), gold);
    expectNoFallbacks();
}

TEST_F(MenuSessionTest, TheReadyScreensActivitiesDrawTheLottery) {
    MainMenuLayer* menu = openingToMainMenu();
    ASSERT_NE(menu, nullptr);
    ReadyLayer* ready = mainMenuToReady(menu);
    ASSERT_NE(ready, nullptr);
    seconds(1.0f);
    user().addGoldCount(20000);

    tap(ready->getTopBar()->getActiveItem());
    seconds(0.5f);
    ActiveLayer* activities = findOnStage<ActiveLayer>();
    ASSERT_NE(activities, nullptr);
    activities->openActivity(0);
    seconds(0.5f);
    PackageLotteryLayer* lottery = findOnStage<PackageLotteryLayer>();
    ASSERT_NE(lottery, nullptr);
    tap(lottery->getBuyItem(0));
    seconds(4.0f);
    EXPECT_GE(lottery->getOpenedBox(), 0);
    EXPECT_NE(findOnStage<TipLayer>(), nullptr) << "the draw shows its result";
    expectNoFallbacks();
}
