/*
 * Tests the player's wallet kept by the data center's UserDomain. It checks the starting values,
 * the table that maps prop level to effect, the save texts written to numbered rows (which the
 * fixture exposes through rowsOnDisk) and read back, the floor and cap on each counter, and the
 * notices sent to WalletListener screens. WalletScreen objects are scoped so that only the screens
 * alive at a change are expected to log it. It also checks how CurRankDomain resets between
 * initData and endInitData, and the plain fields of ItemDomain.
 */
#include <gtest/gtest.h>

#include "kitetest/LogCapture.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/WalletListener.h"
#include "DataTestSupport.h"

using datatest::DataFixture;

namespace {

class UserDomainTest : public DataFixture {
protected:
    // The singleton's load messages are captured and thrown away so they do not reach the test
    // output.
    void SetUp() override {
        DataFixture::SetUp();
        ::kitetest::captureLog();
        dc = DataCenter::getInstance();
        ::kitetest::capturedLog();
    }
    UserDomain& user() { return dc->getUserDomain(); }
    DataCenter* dc = nullptr;
};

TEST_F(UserDomainTest, NewPlayerHoldsTheConstructionValues) {
    EXPECT_EQ(user().getTicket(), 3);
    EXPECT_EQ(user().getGoldCount(), 0);
    EXPECT_EQ(user().getNowClothType(), ClothType_Default);
    EXPECT_EQ(user().getStartFlag(), 1);
    // Reading the count of an unowned cloth type gives zero and also inserts a zero entry, as the
    // map count on the next line shows.
    EXPECT_EQ(user().getClothesCount(static_cast<ClothType>(2)), 0);
    EXPECT_EQ(user().getOwnedClothes().count(static_cast<ClothType>(2)), 1u);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(40), 0);
    EXPECT_EQ(user().getPromoteItems().count(40), 1u);
}

TEST_F(UserDomainTest, PropEffectTable) {
    struct Case {
        int prop;
        int level;
        float effect;
    };
    // Each row is prop, level, expected effect. Prop 1 grows by 800 per level (7 gives 5600, 20
    // gives 16000) and prop 8 by 0.5 per level. Prop 3 steps up: levels 4, 5, 19 and 20 give 1, 2,
    // 3 and 4.
    const Case cases[] = {{1, 0, 0},  {1, 7, 5600}, {1, 20, 16000}, {2, 10, 5.0f},
                          {3, 4, 1},  {3, 5, 2},    {3, 19, 3},     {3, 20, 4},
                          {4, 8, 2},  {4, 9, 3},    {4, 20, 5},     {5, 3, 1},
                          {6, 14, 4}, {7, 12, 3},   {8, 20, 10.0f}, {8, 1, 0.5f}};
    for (const Case& c : cases) {
        // Each case is saved as a single row [null,prop,level] and restored, so the effect depends
        // only on that prop's level.
        dc->setPropsSaveText("[[null," + std::to_string(c.prop) + "," + std::to_string(c.level) +
                             "]]");
        user().restoreProps();
        EXPECT_FLOAT_EQ(user().getPropEffectValue(static_cast<PropType>(c.prop)), c.effect)
            << "prop " << c.prop << " level " << c.level;
    }
}

TEST_F(UserDomainTest, SavesNewPlayerClothesAsSeventeenCompactRows) {
    user().saveClothes();
    std::string expected = "[";
    // Types 2 through 18 make the seventeen rows, each with count 0; the first two are [null,2,0]
    // and [null,3,0].
    for (int type = 2; type <= 18; ++type) {
        expected += (type > 2 ? ",[null," : "[null,") + std::to_string(type) + ",0]";
    }
    expected += "]";
    // Row 305 holds the clothes text, and the data center keeps the same text in memory; promote
    // items go to row 307 and start with ids 0 and 1 at zero.
    EXPECT_EQ(*rowsOnDisk()[305], expected);
    EXPECT_EQ(dc->getClothesSaveText(), expected);
    user().savePromoteItems();
    EXPECT_EQ(rowsOnDisk()[307]->rfind("[[null,0,0],[null,1,0],", 0), 0u);
}

TEST_F(UserDomainTest, RestoreReplacesTheMapAndEmptyTextLeavesIt) {
    user().getClothesCount(static_cast<ClothType>(3));
    // An empty save text leaves the map as it is, still holding the one entry that getClothesCount
    // created.
    dc->setClothesSaveText("");
    user().restoreClothes();
    EXPECT_EQ(user().getOwnedClothes().size(), 1u);

    // A non-empty text replaces the whole map: the type 3 entry is gone and only type 6 remains.
    dc->setClothesSaveText("[[null,6,999]]");
    user().restoreClothes();
    EXPECT_EQ(user().getOwnedClothes().size(), 1u);
    EXPECT_EQ(user().getClothesCount(static_cast<ClothType>(6)), 999);
    EXPECT_EQ(user().getClothesCount(static_cast<ClothType>(7)), 0);
}

TEST_F(UserDomainTest, ChangeNowClothTypeWritesItsRow) {
    user().changeNowClothType(static_cast<ClothType>(5));
    EXPECT_EQ(user().getNowClothType(), 5);
    EXPECT_EQ(*rowsOnDisk()[309], "5");
}

TEST_F(UserDomainTest, WalletRefusesNegativeHoldingsAndCapsTheRest) {
    // A change that would go below zero is refused and writes nothing to row 301.
    EXPECT_FALSE(user().addGoldCount(-1));
    EXPECT_EQ(rowsOnDisk().count(301), 0u);
    EXPECT_TRUE(user().addGoldCount(10));
    EXPECT_TRUE(user().addGoldCount(-10)); // exactly 0 is allowed
    EXPECT_EQ(*rowsOnDisk()[301], "0");

    // The new player's 3 tickets drop to 2 and row 310 is written; removing 3 more would go below
    // zero, so it is refused.
    EXPECT_TRUE(user().useTicket());
    EXPECT_EQ(*rowsOnDisk()[310], "2");
    EXPECT_FALSE(user().addTicket(-3));
    EXPECT_EQ(user().getTicket(), 2);

    ClothType coat = static_cast<ClothType>(4);
    user().changeClothesCount(coat, -2, false); // new entry, refused amount -> 0
    EXPECT_EQ(user().getClothesCount(coat), 0);
    // 990 + 50 = 1040, which is held at the clothes cap of 999.
    user().changeClothesCount(coat, 990, false);
    user().changeClothesCount(coat, 50, false);
    EXPECT_EQ(user().getClothesCount(coat), 999);
    user().changeClothesCount(coat, -1, false); // owned for good stays
    EXPECT_EQ(user().getClothesCount(coat), 999);

    PropType prop = static_cast<PropType>(2);
    // Prop levels cap at 20: 15 + 15 gives 20 and the call still returns true, while -21 would go
    // below zero and is refused.
    EXPECT_TRUE(user().changePropLevel(prop, 15, true));
    EXPECT_TRUE(user().changePropLevel(prop, 15, true));
    EXPECT_EQ(user().getPropLevel(prop), 20);
    EXPECT_FALSE(user().changePropLevel(prop, -21, true));
    EXPECT_EQ(user().getPropLevel(prop), 20);

    // Unlike clothes, a refused promote item change creates no entry.
    EXPECT_FALSE(user().addUserInfoPromoteItemAcqNum(13, -1, false));
    EXPECT_EQ(user().getPromoteItems().count(13), 0u);
    EXPECT_TRUE(user().addUserInfoPromoteItemAcqNum(13, 5, false));
    // 5 + 2000000000 + 2000000000 would overflow int; the count stops at INT32_MAX instead.
    EXPECT_TRUE(user().addUserInfoPromoteItemAcqNum(13, 2000000000, false));
    EXPECT_TRUE(user().addUserInfoPromoteItemAcqNum(13, 2000000000, false)); // kept in range
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(13), INT32_MAX);
}

// A screen showing part of the wallet; it may show the no-coin popup.
class WalletScreen : public WalletListener {
public:
    // Logs each refresh as name:kind into the shared vector; showNoCoinTip logs only when this
    // screen takes the popup and reports whether it did.
    WalletScreen(std::vector<std::string>& log, std::string name, bool showsNoCoinTip)
        : log(log), name(std::move(name)), showsTip(showsNoCoinTip) {}
    void refreshGoldCount() override { log.push_back(name + ":gold"); }
    void refreshTicketCount() override { log.push_back(name + ":ticket"); }
    void refreshClothesList() override { log.push_back(name + ":clothes"); }
    void refreshPropList() override { log.push_back(name + ":props"); }
    void refreshPromoteItems() override { log.push_back(name + ":promote"); }
    bool showNoCoinTip() override {
        if (showsTip)
            log.push_back(name + ":nocoin");
        return showsTip;
    }

private:
    // Refers to the test's vector, which must outlive the screen.
    std::vector<std::string>& log;
    std::string name;
    bool showsTip;
};

TEST_F(UserDomainTest, WalletChangesReachOnlyTheScreensThatExist) {
    std::vector<std::string> log;
    // No screen exists yet, so neither this change nor the refused one below reaches the log.
    user().addGoldCount(5);
    user().addGoldCount(-50);
    {
        WalletScreen topBar(log, "top", false);
        WalletScreen ready(log, "ready", true);
        // Gold goes from 5 to 10; the refresh reaches ready, the newer screen, before top.
        user().addGoldCount(5);
        // Gold 10 cannot pay 50, so no gold refresh is sent, and the screens are asked for the
        // no-coin popup; only ready shows it.
        user().addGoldCount(-50);
        {
            // Opened over the ready screen: it shows the popup, the ready screen does not.
            WalletScreen shop(log, "shop", true);
            // With shop open, only shop:nocoin is expected: the newest screen takes the popup and
            // ready logs nothing.
            user().addGoldCount(-50);
        }
        // 3 - 10 is refused for going below zero, yet ticket refreshes are still expected for both
        // screens.
        user().addTicket(-10);
        user().changeClothesCount(static_cast<ClothType>(3), 1, false);
        user().changePropLevel(static_cast<PropType>(2), 1, false);
        user().addUserInfoPromoteItemAcqNum(1, 1, false);
    }
    // Both screens are out of scope, so this change adds nothing to the log.
    user().addGoldCount(5);
    EXPECT_EQ(log, (std::vector<std::string>{"ready:gold", "top:gold", "ready:nocoin",
                                             "shop:nocoin", "ready:ticket", "top:ticket",
                                             "ready:clothes", "top:clothes", "ready:props",
                                             "top:props", "ready:promote", "top:promote"}));
}

TEST_F(UserDomainTest, CurrentRunResetsItsItemMaps) {
    // A fresh run reports rank id 9999 before any setup.
    CurRankDomain* run = dc->getCurRankDomain();
    EXPECT_EQ(run->getRankId(), 9999);
    run->getItemCounts()[20] = 4;
    run->setStateFlagA(true);
    run->setPrizeMultiplier(3.0f);
    // initData resets the item count map to a fixed set of keys, all zero, dropping key 20, and
    // clears flag A.
    run->initData();
    std::vector<int> keys;
    for (const auto& [k, v] : run->getItemCounts()) {
        keys.push_back(k);
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14}));
    EXPECT_FALSE(run->getStateFlagA());
    EXPECT_FLOAT_EQ(run->getPrizeMultiplier(), 3.0f); // only endInitData resets the prize
    // Only keys already present are updated: 12 has an entry, 9 does not.
    run->setCurRankItemBeginGetNum(12, 2);
    run->setCurRankItemBeginGetNum(9, 2); // no entry: left alone
    EXPECT_EQ(run->getCurRankItemBeginGetNums()[12], 2);
    EXPECT_EQ(run->getCurRankItemBeginGetNums().count(9), 0u);
    // endInitData sets the prize multiplier back to 1 and zeroes the begin-get counts.
    run->endInitData();
    EXPECT_FLOAT_EQ(run->getPrizeMultiplier(), 1.0f);
    EXPECT_EQ(run->getCurRankItemBeginGetNums()[12], 0);
}

} // namespace

#include "Classes/data/ItemDomain.h"

// A new item has type -1, value 0 and a zero offset; each setter's value reads back unchanged.
TEST(ItemDomainTest, StartsEmptyAndKeepsItsFields) {
    ItemDomain* item = new ItemDomain();
    EXPECT_EQ(item->getType(), -1);
    EXPECT_EQ(item->getValue(), 0);
    EXPECT_TRUE(item->getOffSet().equals(kite::KTPointZero));
    item->setType(ItemType_Magnet);
    item->setImageName("item_magnet.png");
    item->setHitRect(kite::KTRect(1, 2, 30, 40));
    EXPECT_EQ(item->getType(), ItemType_Magnet);
    EXPECT_EQ(item->getImageName(), "item_magnet.png");
    EXPECT_FLOAT_EQ(item->getHitRect().size.width, 30.0f);
    delete item;
}
