// The boost panel: rows bought with coins, the boost lottery's result, and starting the run.
#include "menus/ScreenTestSupport.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/menus/MenuNodes.h"
#include "Classes/menus/PromoteLayer.h"
#include "Classes/menus/TopNode.h"
#include "kite/base/KTArray.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/transitions/KTTransitionFade.h"

using namespace kite;

namespace {

// Each test starts the data layer, opens the ready screen and takes its boost panel. Either one
// missing stops the test in SetUp.
class PromoteLayerTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        startData();
        ready = openReady();
        ASSERT_NE(ready, nullptr);
        promote = ready->getPromoteView();
        ASSERT_NE(promote, nullptr);
    }
    // The boost view, as the first press of the start button shows it.
    void showBoostView() {
        // The first press of start shows the boost view instead of starting a run. The 0.4 s wait
        // lets it appear.
        tap(ready->getStartItem());
        seconds(0.4f);
        ASSERT_TRUE(ready->getIsPromoteShown());
    }
    // The coin button of a row.
    KTNode* buyButton(int row) {
        // Takes the row by index, then looks for a direct child with exactly one child whose tag
        // is 1000 plus the row index, such as 1003 for row 3. Returns null if none matches.
        auto* item =
            static_cast<KTNode*>(promote->getItemRows()->objectAtIndex(static_cast<unsigned>(row)));
        for (unsigned i = 0; i < item->getChildrenCount(); ++i) {
            auto* child = static_cast<KTNode*>(item->getChildren()->objectAtIndex(i));
            if (child->getChildrenCount() == 1) {
                auto* button = static_cast<KTNode*>(child->getChildren()->objectAtIndex(0));
                if (button->getTag() == 1000 + row)
                    return button;
            }
        }
        return nullptr;
    }
    KTNode* badge(int j) {
        return static_cast<KTNode*>(
            promote->getCountBadges()->objectAtIndex(static_cast<unsigned>(j)));
    }
    CurRankDomain* run() { return DataCenter::getInstance()->getCurRankDomain(); }

    ReadyLayer* ready = nullptr;
    PromoteLayer* promote = nullptr;
};

TEST_F(PromoteLayerTest, BuyingAnItemShowsItsBadgeAndTheHeartLimitHoldsCoinsBack) {
    for (int j = 0; j < 3; ++j)
        EXPECT_FALSE(badge(j)->isVisible());
    showBoostView();
    ASSERT_TRUE(user().addGoldCount(5000));
    // Row 1 costs 1000 coins (5000 → 4000) and adds one item 12. Badge 0 then shows, with 1 in its
    // tag 6842 label.
    tap(buyButton(1));
    EXPECT_EQ(user().getGoldCount(), 4000);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(12), 1);
    EXPECT_TRUE(badge(0)->isVisible());
    EXPECT_STREQ(static_cast<KTLabelAtlas*>(badge(0)->getChildByTag(6842))->getString(), "1");
    // One item 12 raises the prize value to 12000.
    EXPECT_EQ(run()->getPrizeValue(), 12000);
    // Prop 4 at level 0 allows no heart: no coins are taken, the limit label shows.
    tap(buyButton(3));
    EXPECT_EQ(user().getGoldCount(), 4000);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(14), 0);
    EXPECT_TRUE(promote->getHpLimitLabel()->isVisible());
    EXPECT_EQ(data.hooks.count("Show_Toast"), 0);
}

TEST_F(PromoteLayerTest, PrizeTwoGivesTheChargeOf13200AndANewDrawResetsTheFactors) {
    // Prize 2 sets the charge factor to 1.10 and puts 10 into the start hint in place of its
    // format. One item 12 then gives 12000 × 1.10 = 13200.
    promote->showLotteryResult(2);
    EXPECT_FLOAT_EQ(promote->getChargeFactor(), 1.10f);
    const std::string text = promote->getStartHint()->getString();
    EXPECT_NE(text.find("10"), std::string::npos) << text;
    EXPECT_EQ(text.find("%d"), std::string::npos) << text;
    EXPECT_TRUE(promote->getStartHint()->isVisible());
    ASSERT_TRUE(user().addUserInfoPromoteItemAcqNum(12, 1, true));
    EXPECT_EQ(run()->getPrizeValue(), 13200);

    // A paid draw resets both factors before its own prize is kept.
    showBoostView();
    ASSERT_TRUE(user().addGoldCount(500));
    // Row 0 takes exactly the 500 coins added. Afterwards at least one factor is back to 1.0,
    // since the new prize may raise the other.
    tap(buyButton(0));
    EXPECT_EQ(user().getGoldCount(), 0);
    EXPECT_TRUE(promote->getChargeFactor() == 1.0f || promote->getCoinFactor() == 1.0f);
}

TEST_F(PromoteLayerTest, TextsOfTheStringTableAreNeverFormats) {
    const struct {
        const char* text;
        int number;
        const char* expected;
    } cases[] = {
        {"up %d points", 10, "up 10 points"},
        {"%s%n%d%%", 7, "%s%n7%%"},
        {"%d and %d", 5, "5 and %d"},
        {"no number", 3, "no number"},
        {"", 3, ""},
    };
    // withNumber replaces only the first %d. It copies every other percent sequence, and any text
    // without %d, unchanged, so table texts never act as formats.
    for (const auto& c : cases)
        EXPECT_EQ(MenuNodes::withNumber(c.text, c.number), c.expected) << c.text;
}

// With no ticket, pressing start in the boost view opens the shop popup (opener 1) instead of a
// run. No ticket, coins or items are spent, and the ready screen is still running 2 s later.
TEST_F(PromoteLayerTest, WithNoTicketOnlyThePopupOpens) {
    user().setTicket(0);
    ASSERT_TRUE(user().addUserInfoPromoteItemAcqNum(12, 2, true));
    const int coins = user().getGoldCount();
    showBoostView();
    tap(ready->getStartItem());
    seconds(2.0f);
    EXPECT_FALSE(promote->isStartingRun());
    EXPECT_EQ(user().getTicket(), 0);
    EXPECT_EQ(user().getGoldCount(), coins);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(12), 2);
    EXPECT_EQ(DataCenter::getInstance()->getCoinShopOpener(), 1);
    EXPECT_EQ(running<ReadyLayer>(), ready);
}

TEST_F(PromoteLayerTest, RunStartsOnceAfterOnePointThreeSecondsWithTheBackKeyOff) {
    user().setTicket(2);
    user().changePropLevel(static_cast<PropType>(4), 20, true);
    const int limit = static_cast<int>(user().getPropEffectValue(static_cast<PropType>(4)));
    // Prop 4 at level 20 must allow at least the two hearts bought below.
    ASSERT_GE(limit, 2);
    ASSERT_TRUE(user().addUserInfoPromoteItemAcqNum(12, 1, true));
    ASSERT_TRUE(user().addUserInfoPromoteItemAcqNum(13, 1, true));
    ASSERT_TRUE(user().addUserInfoPromoteItemAcqNum(14, 2, true));
    showBoostView();
    const int played = DataCenter::getInstance()->getPlayCount();

    // The press spends one ticket and every bought boost item at once, carries the two hearts into
    // the next run, and sets a prize value of 12000 with multiplier 1.2.
    tap(ready->getStartItem());
    EXPECT_TRUE(promote->isStartingRun());
    EXPECT_EQ(user().getTicket(), 1);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(12), 0);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(13), 0);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(14), 0);
    EXPECT_EQ(DataCenter::getInstance()->getNextRunHp(), 2);
    EXPECT_EQ(run()->getPrizeValue(), 12000);
    EXPECT_FLOAT_EQ(run()->getPrizeMultiplier(), 1.2f);

    // A second press and the back key change nothing while the run gets ready.
    ready->onStartGame(ready->getStartItem());
    pressBack();
    EXPECT_EQ(user().getTicket(), 1);
    // 60 × 1.3 − 4 gives 74 frames, short of the 78 frames in 1.3 s. The six more frames reach 80,
    // so the play count rises only after them.
    frames(60 * 1.3 - 4);
    EXPECT_EQ(running<ReadyLayer>(), ready);
    EXPECT_EQ(DataCenter::getInstance()->getPlayCount(), played);
    frames(6);
    EXPECT_EQ(DataCenter::getInstance()->getPlayCount(), played + 1);
    // The run arrives through a 0.5 s fade. A second later the ready screen is gone, and the
    // ticket was taken only once.
    auto* fade = dynamic_cast<KTTransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    seconds(1.0f);
    EXPECT_EQ(running<ReadyLayer>(), nullptr);
    EXPECT_EQ(user().getTicket(), 1);
    EXPECT_EQ(missingResourceLines(), 0) << logSoFar();
}

} // namespace
