/*
 * Drives the economy layer (PlatformFacade, ShopManager, the simulated store and PurchaseLedger)
 * over a save file and over shop and store-product tables written by GameDataWriter. ScreenHooks
 * records the tips, wait boxes, "not for sale" answers and relives that the shop and the wallet
 * ask for. SimulatedStore answers only when it is ticked, so each purchase is started, then
 * settled by a run of frames, and only then handed over through PurchaseLedger. Restarts are
 * modelled by purging every singleton and running startUp again on the same files; a forked child
 * that is killed with SIGKILL checks that a delivered coin pack is never lost or counted twice.
 */
#include <gtest/gtest.h>

#include <json/json.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "Classes/data/EconomyHooks.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/ShopManager.h"
#include "Classes/data/Store.h"
#include "Classes/toolkit/AdAnalytics.h"
#include "DataTestSupport.h"
#include "kite/support/KTUserDefault.h"
#include "tools/dbwriter/GameDataWriter.h"

namespace {

// Records what the wallet and the shop ask of the screens and the run.
class ScreenHooks : public ShopScreens, public ReliveControl {
public:
    // Records the tip key. The return value tells the caller whether the tip could be shown,
    // controlled by readyOpen.
    bool showTextTip(const std::string& key) override {
        tips.push_back(key);
        return readyOpen;
    }
    bool showAwardList(int kind) override {
        tips.push_back("award" + std::to_string(kind));
        return readyOpen;
    }
    void showPurchaseWait(kite::KTNode*) override { ++waitBoxes; }
    void showNotForSale(kite::KTNode*) override { ++notForSale; }
    // Relive rewards consult this, and with no run on screen they do nothing.
    bool isRunOnScreen() override { return runOnScreen; }
    void reliveHero(int sub) override { relives.push_back(sub); }

    std::vector<std::string> tips;
    std::vector<int> relives;
    int waitBoxes = 0;
    int notForSale = 0;
    bool readyOpen = true;
    bool runOnScreen = false;
};

class EconomyTest : public datatest::DataFixture {
protected:
    // The tables must be on disk before startUp loads them. The user defaults are purged so no
    // settings carry over from an earlier test, and the screen hooks are installed before start-up
    // uses them.
    void SetUp() override {
        DataFixture::SetUp();
        writeShopTable();
        writeStoreProducts();
        resetEconomy();
        kite::KTUserDefault::purgeSharedUserDefault();
        ShopScreens::set(&screens);
        ReliveControl::set(&screens);
        startUp();
    }
    // The economy singletons are purged before the base TearDown deletes the temporary folders
    // they were using.
    void TearDown() override {
        resetEconomy();
        ShopScreens::set(nullptr);
        ReliveControl::set(nullptr);
        kite::KTUserDefault::purgeSharedUserDefault();
        DataFixture::TearDown();
    }
    static void resetEconomy() {
        ShopManager::purgeInstance();
        PlatformFacade::purgeInstance();
        SimulatedStore::purgeInstance();
        PurchaseLedger::clear();
    }
    // A fresh process over the same save file.
    void restart() {
        // The save file and the tables stay on disk, so start-up reads the state the previous
        // "process" left behind.
        resetEconomy();
        resetSingletons();
        startUp();
    }

    // One shop row. The fields are written in this order except for the image name, which is
    // inserted after prop, and priceKind, which follows it.
    struct Row {
        int id, category, cloth, prop, priceKind;
        std::string value;
        int rewardType, rewardValue;
    };
    // Props 0 (prices 100,200,300) and 1; clothes 9 and a clothes row not sold; the free coins
    // 23; coin packs 24-27 for real money; a row of an unknown category; ticket pack 28.
    void writeShopTable() {
        const Row rows[] = {
            {0, 0, 0, 1, 0, "100,200,300", 2, 1}, {1, 0, 0, 2, 0, "50", 2, 1},
            {9, 1, 2, 0, 0, "3000", 1, 999},      {15, 1, 8, 0, 2, "9000", 1, 999},
            {23, 2, 0, 0, 0, "0", 0, 100},        {24, 2, 0, 0, 1, "6", 0, 6000},
            {25, 2, 0, 0, 1, "12", 0, 13000},     {26, 2, 0, 0, 1, "30", 0, 35000},
            {27, 2, 0, 0, 1, "68", 0, 80000},     {40, 7, 0, 0, 0, "1", 0, 1},
            {28, 3, 0, 0, 0, "500", 3, 1},
        };
        writeShopTable(rows);
    }
    template <size_t N>
    void writeShopTable(const Row (&rows)[N]) {
        GameDataWriter w;
        // The row count is a 2-byte prefix, and each row after it uses the layout given in the
        // struct's comment.
        w.writeShort(static_cast<int16_t>(N));
        for (const Row& r : rows) {
            w.writeShort(r.id).writeShort(r.category).writeShort(r.cloth).writeShort(r.prop);
            w.writeString("goods.png").writeShort(r.priceKind).writeString(r.value);
            w.writeShort(r.rewardType).writeInt(r.rewardValue);
        }
        ASSERT_TRUE(w.saveTo(resources + "data/db/shopDate.dat"));
    }
    void writeStoreProducts() {
        GameDataWriter w;
        // Every product the game names, the props' eight top levels among them.
        const int count = ShopManager::kTopLevelFirstProduct + 8;
        w.writeShort(static_cast<int16_t>(count));
        for (int i = 0; i < count; ++i) {
            // Identifier, title, description and price, all as strings.
            w.writeString(C_IAP_Bridge::productIdentifier(i)).writeString("t").writeString("d");
            w.writeString("1.00");
        }
        ASSERT_TRUE(w.saveTo(resources + "data/db/storeProducts.dat"));
    }

    // The user settings file as it stands on disk ("" when there is none).
    static std::string settingsText() {
        // When the file is missing the stream fails, the iterator range is empty, and the result
        // is "".
        std::ifstream in(kite::KTUserDefault::getSettingsFilePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    DataCenter* dc() { return DataCenter::getInstance(); }
    UserDomain& user() { return dc()->getUserDomain(); }
    SimulatedStore* store() { return SimulatedStore::getInstance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            store()->tick();
    }
    // Four times the store's answer delay, enough frames for every pending answer in these tests
    // to arrive.
    void settle() { frames(4 * SimulatedStore::kAnswerDelayFrames); }

    // Every JSON line of the platform log.
    std::vector<Json::Value> platformLog() {
        std::vector<Json::Value> entries;
        std::ifstream in(PlatformLog::path());
        std::string line;
        while (std::getline(in, line)) {
            Json::Value v;
            // Each line of the platform log must be one JSON object; a line that does not parse
            // fails the test but is still collected.
            EXPECT_TRUE(parseJsonText(line, v)) << line;
            entries.push_back(v);
        }
        return entries;
    }
    std::vector<std::pair<std::string, std::string>> events() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : platformLog()) {
            // Only event entries count. Each one has a single parameter keyed by the event's own
            // name, and its value is the bucket text compared below.
            if (e["kind"].asString() == "event") {
                std::string name = e["event"].asString();
                EXPECT_EQ(e["parameters"].size(), 1u);
                out.emplace_back(name, e["parameters"][name].asString());
            }
        }
        return out;
    }

    ScreenHooks screens;
};

using Events = std::vector<std::pair<std::string, std::string>>;

TEST_F(EconomyTest, AnalyticsBucketsGiveTheirTexts) {
    struct Case {
        int kind, value, count;
        Events expected;
    } cases[] = {
        {0, 2, 49, {{"c_xiJianCui", "playCount45---50"}}},
        {0, 2, 50, {{"c_xiJianCui", "playCount>50"}}},
        {1, 0, 20, {{"d_congFeng", "playCount20---25"}}},
        {2, 0, 0, {{"dieMeter", "meter0---500"}, {"dieGold", "Gold0---500"}}},
        {2, 3, 1, {{"dieMeter", "meter1500---2000"}, {"dieGold", "Gold500---1000"}}},
        {3, 1, 12, {{"gold2", "playCount10---15"}}},
        {5, 57, 0, {{"qianggou_buy", "playcount55"}}},
        {6, 1, 0, {{"fuhuo_buy", "meter500---1000"}}},
        {8, 0, 7, {{"s_suiji", "playCount5---10"}}},
        {9, 57, 0, {{"full_level", "playcount>50"}}},
        {9, 12, 0, {{"full_level", "playCount10---15"}}},
        {3, 9, 1, {}},  // outside the table: nothing
        {11, 1, 1, {}}, // unknown kind: nothing
    };
    for (const Case& c : cases) {
        // The log is removed before each case, so events() sees only that case's entries.
        std::filesystem::remove(PlatformLog::path());
        PlatformFacade::getInstance()->logEvent(c.kind, c.value, c.count);
        EXPECT_EQ(events(), c.expected) << "kind " << c.kind << " value " << c.value;
    }
}

TEST_F(EconomyTest, InterstitialsAndNativeCommands) {
    PlatformFacade* facade = PlatformFacade::getInstance();
    // Only locations 0-2 have a name; 3 and -1 log nothing.
    for (int location : {0, 1, 2, 3, -1})
        facade->showInterstitialAd(location);
    std::vector<std::string> shown;
    for (const auto& e : platformLog())
        shown.push_back(e["interstitial"].asString());
    EXPECT_EQ(shown, (std::vector<std::string>{"Main Menu", "Pause", "Game Over"}));

    // These answers come from the facade itself, not from the hooks' "2.0" and "7".
    EXPECT_EQ(facade->callNative("Get_Version", ""), "V1.0<testChannel>");
    EXPECT_EQ(facade->callNative("Get_VersionNumber", ""), "1.0");
    for (const char* empty : {"Pay", "Show_Dialog", "Get_GameId", "Get_Channel", "x"})
        EXPECT_EQ(facade->callNative(empty, ""), "") << empty;
    // A toast is passed on to the platform bridge unchanged and answers "".
    EXPECT_EQ(facade->callNative("Show_Toast", "a.png is not found!"), "");
    EXPECT_EQ(hooks.calls.back(), "Show_Toast:a.png is not found!");

    // No device id of any kind: the address and the device number answer empty, and nothing is
    // kept in the settings for them.
    const std::string settingsBefore = settingsText();
    EXPECT_EQ(facade->callNative("Get_Mac", ""), "");
    EXPECT_EQ(facade->callNative("Get_Imei", ""), "");
    EXPECT_EQ(settingsText(), settingsBefore);
}

// The purchase flags for each answer of the store; nothing is answered inside the call.
TEST_F(EconomyTest, PurchaseFlagSequences) {
    struct Case {
        const char* name;
        StoreAnswer answer;
        int index;
        bool succeeds;
    } cases[] = {
        {"success", StoreAnswer::Success, 3, true},
        {"fail", StoreAnswer::Fail, 3, false},
        {"cancel", StoreAnswer::Cancel, 1, false},
        {"request error", StoreAnswer::RequestError, 5, false},
        {"product missing", StoreAnswer::ProductMissing, 2, false},
        {"index outside 0-16", StoreAnswer::Success, 17, false},
        {"negative index", StoreAnswer::Success, -1, false},
    };
    for (const Case& c : cases) {
        // Left set on purpose: pay must clear it before any answer arrives.
        dc()->setIsPaySucceed(true); // left over from an earlier purchase
        store()->setAnswer(c.answer);
        PlatformFacade::getInstance()->pay(c.index);
        // The index is recorded even when it is out of range, but busy is set only for 0-7.
        EXPECT_EQ(dc()->getPayProductIndex(), c.index) << c.name;
        EXPECT_FALSE(dc()->getIsRestorePay()) << c.name;
        EXPECT_FALSE(dc()->getIsPaySucceed()) << c.name;
        bool validIndex = c.index >= 0 && c.index <= 7;
        EXPECT_EQ(dc()->getIsPayBusy(), validIndex) << c.name;
        settle();
        EXPECT_FALSE(dc()->getIsPayBusy()) << c.name;
        EXPECT_EQ(dc()->getIsPaySucceed(), c.succeeds) << c.name;
        // Whatever the answer, the store's queue must be empty once everything is settled.
        EXPECT_EQ(store()->transactionCount(), 0u) << c.name << ": every transaction finished";
    }
    // Only the successful purchase waits to be handed over.
    EXPECT_EQ(PurchaseLedger::pending(), std::vector<int>{3});
}

TEST_F(EconomyTest, RestoreHandsOverOnlyWhatWasRestored) {
    // The store already owns product 0, and the pay index left at 2 must be reset to -1 by the
    // restore.
    store()->addOwned(C_IAP_Bridge::productIdentifier(0));
    dc()->setPayProductIndex(2);
    PlatformFacade::getInstance()->restorePurchases();
    EXPECT_TRUE(dc()->getIsRestorePay());
    EXPECT_TRUE(dc()->getIsPayBusy());
    settle();
    EXPECT_FALSE(dc()->getIsPayBusy());
    EXPECT_TRUE(dc()->getIsPaySucceed());
    EXPECT_EQ(dc()->getPayProductIndex(), -1);
    // Restoring product 0 raises props 1 and 2 to level 20 but adds no coins, and it leaves
    // nothing pending in the ledger.
    for (PropType type : {static_cast<PropType>(1), static_cast<PropType>(2)})
        EXPECT_EQ(user().getPropLevel(type), 20);
    EXPECT_EQ(user().getGoldCount(), 0) << "no coin pack is handed over by a restore";
    EXPECT_TRUE(PurchaseLedger::pending().empty());

    // A failed restore clears busy and leaves success false.
    store()->setRestoreFails(true);
    PlatformFacade::getInstance()->restorePurchases();
    settle();
    EXPECT_FALSE(dc()->getIsPayBusy());
    EXPECT_FALSE(dc()->getIsPaySucceed());
}

TEST_F(EconomyTest, PurchasingTransactionDoesNotHideTheRestOfTheBatch) {
    PlatformFacade::getInstance()->pay(1);
    IOSiAP* wrapper = PlatformFacade::getInstance()->getBridge()->getStore();
    // A batch where a still-purchasing transaction comes before a finished one. The finished one
    // must still be processed, and its own product (4) replaces the index 1 passed to pay.
    StoreTransaction purchasing{90, C_IAP_Bridge::productIdentifier(2), 1,
                                StoreTransactionState::Purchasing, ""};
    StoreTransaction purchased{91, C_IAP_Bridge::productIdentifier(4), 1,
                               StoreTransactionState::Purchased, ""};
    wrapper->updatedTransactions({purchasing, purchased});
    EXPECT_TRUE(dc()->getIsPaySucceed());
    EXPECT_EQ(dc()->getPayProductIndex(), 4) << "the transaction's own product";
    // Product 4 delivers goods 27's 80000 coins on the first hand-over; the second finds nothing
    // pending and adds nothing.
    EXPECT_TRUE(PurchaseLedger::handOver(4));
    EXPECT_EQ(user().getGoldCount(), 80000);
    EXPECT_FALSE(PurchaseLedger::handOver(4)) << "handed over once";
    EXPECT_EQ(user().getGoldCount(), 80000);
}

TEST_F(EconomyTest, ShopTableLoadsAndSkipsRows) {
    ShopManager* shop = ShopManager::getInstance();
    // Each prop row is also offered at its top level as goods 1000 + its index. Row 15 (price kind
    // 2) and row 40 (unknown category 7) are left out of every list.
    EXPECT_EQ(shop->propGoodsIds, (std::vector<int>{0, 1}));
    EXPECT_EQ(shop->propTopLevelIds, (std::vector<int>{1000, 1001}));
    EXPECT_EQ(shop->clothesGoodsIds, std::vector<int>{9});
    EXPECT_EQ(shop->coinGoodsIds, (std::vector<int>{24, 25, 26, 27}));
    EXPECT_EQ(shop->ticketGoodsIds, std::vector<int>{28});
    // Goods 2001 is in category 5 with no row of its own, and its index is 0.
    EXPECT_EQ(shop->getGoodsCategory(2001), 5);
    EXPECT_EQ(shop->getGoodsCategory(40), -1);
    EXPECT_EQ(shop->getGoodsIndex(2001), 0);
    EXPECT_EQ(shop->getGoodsIndex(1001), 1);
    EXPECT_EQ(shop->getPriceKind(1000), 1);
    EXPECT_EQ(shop->getPriceKind(77), -1);

    // Prop prices by the current level.
    PropType prop = static_cast<PropType>(1);
    // The price list "100,200,300" is indexed by the current level. Level 2 costs 300, and level 3
    // is past the end, so the price is -1. changePropLevel takes a difference, so the current
    // level is subtracted first.
    for (auto [level, price] : {std::pair{0, 100}, {2, 300}, {3, -1}}) {
        user().changePropLevel(prop, level - user().getPropLevel(prop), false);
        EXPECT_EQ(shop->getGoodsPrice(0), price) << "level " << level;
    }
    user().addGoldCount(1000);
    // At level 3 there is no price, so the purchase is refused and the 1000 coins stay.
    shop->buyGoods(0, nullptr);
    EXPECT_EQ(user().getGoldCount(), 1000) << "no price at level 3: nothing bought";
}

TEST_F(EconomyTest, BuyingWithCoinsAndThroughTheStore) {
    ShopManager* shop = ShopManager::getInstance();
    user().addGoldCount(3500);
    // 3500 - 3000 leaves 500, and the costume's reward value 999 becomes its count.
    shop->buyGoods(9, nullptr);
    EXPECT_EQ(user().getGoldCount(), 500);
    EXPECT_EQ(user().getClothesCount(static_cast<ClothType>(2)), 999);
    screens.tips.clear();
    // A costume already owned is refused with a tip and charges nothing.
    shop->buyGoods(9, nullptr);
    EXPECT_EQ(screens.tips, std::vector<std::string>{"tip_string_acqedclothes"});
    EXPECT_EQ(user().getGoldCount(), 500);

    // 500 coins for the ticket pack leaves 0 coins and a ticket count of 4; with no coins left,
    // the next purchase changes nothing.
    shop->buyGoods(28, nullptr); // 500 coins for a ticket
    EXPECT_EQ(user().getGoldCount(), 0);
    EXPECT_EQ(user().getTicket(), 4);
    shop->buyGoods(28, nullptr); // not enough coins: nothing
    EXPECT_EQ(user().getTicket(), 4);

    // A real-money coin pack: the store product, the wait box, the goods once.
    shop->buyGoods(26, nullptr);
    // Goods 26 is store product 3. Its 35000 coins arrive only through the ledger's hand-over
    // after settling, and only once.
    EXPECT_EQ(dc()->getPayProductIndex(), 3);
    EXPECT_EQ(screens.waitBoxes, 1);
    EXPECT_TRUE(dc()->getIsPayBusy());
    settle();
    ASSERT_TRUE(dc()->getIsPaySucceed());
    EXPECT_TRUE(PurchaseLedger::handOver(dc()->getPayProductIndex()));
    EXPECT_EQ(user().getGoldCount(), 35000);
    EXPECT_FALSE(PurchaseLedger::handOver(3));
    EXPECT_EQ(user().getGoldCount(), 35000);

    // A paid coin pack keeps what it gives, however often it is handed over.
    shop->deliverGoods(24);
    shop->deliverGoods(24);
    // Each delivery of goods 24 adds its 6000 coins, so two deliveries add 12000.
    EXPECT_EQ(user().getGoldCount(), 35000 + 12000);

    // Goods 2001: all props to 20; then nothing left to buy, without a tip.
    shop->deliverGoods(2001);
    EXPECT_EQ(user().getPropLevel(static_cast<PropType>(2)), 20);
    screens.tips.clear();
    // Once every prop is at the top, goods 2001 is refused without a tip, while a single prop's
    // top level is refused with the top-level tip.
    EXPECT_FALSE(shop->canBuyGoods(2001));
    EXPECT_TRUE(screens.tips.empty());
    EXPECT_FALSE(shop->canBuyGoods(1000));
    EXPECT_EQ(screens.tips, std::vector<std::string>{"tip_string_proptoplevel"});
}

// Goods for real money without a row of their own: a prop's top level is sold through the store
// as a product of its own and handed over once; what the store has no product or price for
// answers "not for sale" and charges nothing.
TEST_F(EconomyTest, EveryRealMoneyGoodsIsSoldOnceOrSaidNotForSale) {
    // Nine props: the ninth has no top-level price. A costume for real money, no product sells.
    const Row rows[] = {
        {0, 0, 0, 1, 0, "100", 2, 1}, {1, 0, 0, 2, 0, "100", 2, 1}, {2, 0, 0, 3, 0, "100", 2, 1},
        {3, 0, 0, 4, 0, "100", 2, 1}, {4, 0, 0, 5, 0, "100", 2, 1}, {5, 0, 0, 6, 0, "100", 2, 1},
        {6, 0, 0, 7, 0, "100", 2, 1}, {7, 0, 0, 8, 0, "100", 2, 1}, {8, 0, 0, 9, 0, "100", 2, 1},
        {9, 1, 2, 0, 1, "6", 1, 999},
    };
    // The table is rewritten and the ShopManager purged, so the next getInstance loads the
    // nine-prop rows.
    writeShopTable(rows);
    ShopManager::purgeInstance();
    ShopManager* shop = ShopManager::getInstance();
    struct Case {
        int id;
        int product; // -1: not for sale
        PropType prop;
    } cases[] = {
        {1000, ShopManager::kTopLevelFirstProduct, static_cast<PropType>(1)},
        {1007, ShopManager::kTopLevelFirstProduct + 7, static_cast<PropType>(8)},
        {1008, -1, static_cast<PropType>(9)},
        {9, -1, static_cast<PropType>(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int waitBoxes = screens.waitBoxes, notForSale = screens.notForSale;
        // The flags are reset for each case, so one case's purchase cannot make the next look
        // busy.
        dc()->setPayProductIndex(-1);
        dc()->setIsPayBusy(false);
        shop->buyGoods(c.id, nullptr);
        if (c.product < 0) {
            EXPECT_EQ(screens.notForSale, notForSale + 1);
            EXPECT_EQ(screens.waitBoxes, waitBoxes);
            EXPECT_FALSE(dc()->getIsPayBusy());
            EXPECT_EQ(dc()->getPayProductIndex(), -1);
            // A refused costume must not be delivered.
            EXPECT_EQ(user().getClothesCount(static_cast<ClothType>(2)), 0);
            continue;
        }
        EXPECT_EQ(dc()->getPayProductIndex(), c.product);
        EXPECT_EQ(screens.waitBoxes, waitBoxes + 1);
        EXPECT_EQ(screens.notForSale, notForSale);
        settle();
        ASSERT_TRUE(dc()->getIsPaySucceed());
        EXPECT_TRUE(PurchaseLedger::handOver(c.product));
        EXPECT_EQ(user().getPropLevel(c.prop), 20);
        EXPECT_FALSE(PurchaseLedger::handOver(c.product));
        // At the top: the next press is refused with the tip, nothing is paid.
        dc()->setIsPaySucceed(false);
        shop->buyGoods(c.id, nullptr);
        EXPECT_EQ(screens.tips.back(), "tip_string_proptoplevel");
        EXPECT_EQ(screens.waitBoxes, waitBoxes + 1);
    }
}

TEST_F(EconomyTest, RewardsPackagesAndRelive) {
    // Reward type 0 adds coins. With its last argument true it shows the success tip; with false
    // it shows none. The running total is saved right away as "200".
    dc()->grantReward(0, 100, 0, true);
    EXPECT_EQ(user().getGoldCount(), 100);
    EXPECT_EQ(screens.tips, std::vector<std::string>{"tip_string_buysucceed"});
    dc()->grantReward(0, 100, 0, false);
    EXPECT_EQ(screens.tips.size(), 1u);
    EXPECT_EQ(rowsOnDisk()[DB_GOLD_COUNT], "200");

    // Type 4 is a package chosen by its sub value. Sub 0 adds 10000 coins, items 12 and 14 and one
    // costume 6; sub 1 adds 3000 coins and item 13 and shows award list 3. Sub 2, like type 9,
    // adds no coins.
    dc()->grantReward(4, 0, 0, true);
    EXPECT_EQ(user().getGoldCount(), 10200);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(12), 10);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(14), 10);
    EXPECT_EQ(user().getClothesCount(static_cast<ClothType>(6)), 1);
    dc()->grantReward(4, 0, 1, true);
    EXPECT_EQ(user().getGoldCount(), 13200);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(13), 1);
    EXPECT_EQ(screens.tips.back(), "award3");
    dc()->grantReward(4, 0, 2, true);
    dc()->grantReward(9, 5, 0, true);
    EXPECT_EQ(user().getGoldCount(), 13200);

    // A relive with no run on screen does nothing, not even spend the free relive.
    dc()->grantReward(5, 1, 0, true);
    EXPECT_TRUE(screens.relives.empty());
    EXPECT_EQ(user().getIsCostFirstRelive(), 0);
    screens.runOnScreen = true;
    // The first relive with a run uses sub 0 and saves the spent flag. Sub 1 relives as well, but
    // sub 2 does not.
    dc()->grantReward(5, 1, 0, true);
    EXPECT_EQ(screens.relives, std::vector<int>{0});
    EXPECT_EQ(rowsOnDisk()[DB_COST_FIRST_RELIVE], "1");
    dc()->grantReward(5, 1, 1, true);
    dc()->grantReward(5, 1, 2, true);
    EXPECT_EQ(screens.relives, (std::vector<int>{0, 1}));
}

TEST_F(EconomyTest, PendingPurchaseSurvivesARestartOnce) {
    // The purchase succeeds but is never handed over before the restart.
    PlatformFacade::getInstance()->pay(1);
    settle();
    ASSERT_TRUE(dc()->getIsPaySucceed());
    // The process ends before the screen hands the coins over.
    restart();
    // Start-up hands the pending coins over and saves the pending row as "", so a second restart
    // adds nothing.
    EXPECT_EQ(user().getGoldCount(), 6000);
    EXPECT_EQ(rowsOnDisk()[DB_PENDING_PURCHASE], "");
    restart();
    EXPECT_EQ(user().getGoldCount(), 6000);
}

// A SIGKILL at any moment after the store delivered a coin pack: on the next start the coins are
// there exactly once.
TEST_F(EconomyTest, KillAfterPurchaseNeverLosesOrDoublesIt) {
    constexpr int kTrials = 20;
    int killedBeforeHandOver = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        resetEconomy();
        resetSingletons();
        // Each trial starts from a fresh save file.
        std::filesystem::remove(savePath());
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child starts up, buys coin pack 1, and writes one byte on the pipe as soon as the
        // store has answered. It then hands the pack over and waits forever. The _exit codes 3 and
        // 4 end the child without a signal, which the WIFSIGNALED check below reports.
        if (child == 0) {
            close(ready[0]);
            startUp();
            PlatformFacade::getInstance()->pay(1);
            for (int i = 0; i < 20 && !dc()->getIsPaySucceed(); ++i)
                store()->tick();
            if (!dc()->getIsPaySucceed())
                _exit(3);
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1)
                _exit(4);
            // The selling screen's poll hands it over.
            PurchaseLedger::handOver(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "trial " << trial;
        close(ready[0]);
        // The delay grows by 1.5 ms per trial (0 to 28.5 ms), so the kill lands at different
        // points before, during or after the hand-over.
        std::this_thread::sleep_for(std::chrono::microseconds(trial * 1500));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial;

        auto rows = rowsOnDisk();
        // A pending row of "1" on disk means the kill came before the hand-over was saved.
        killedBeforeHandOver += rows[DB_PENDING_PURCHASE] == std::optional<std::string>("1");
        // The parent now starts up on the file the child left. Whether the coins were handed over
        // before the kill or are handed over now, they must appear exactly once, and they must
        // stay at that amount after another start.
        startUp();
        EXPECT_EQ(user().getGoldCount(), 6000) << "trial " << trial;
        EXPECT_TRUE(PurchaseLedger::pending().empty()) << "trial " << trial;
        resetEconomy();
        resetSingletons();
        startUp();
        EXPECT_EQ(user().getGoldCount(), 6000) << "trial " << trial << " after a second start";
    }
    // Some kills did land before the hand-over was saved.
    EXPECT_GT(killedBeforeHandOver, 0);
}

} // namespace
