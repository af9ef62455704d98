// The gift-box lottery and the activities board: prices, draws, the result popup and the chances.
#include <array>

#include "Classes/data/DataCenter.h"
#include "Classes/menus/ActiveLayer.h"
#include "Classes/menus/PackageLotteryLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/MessageTypes.h"
#include "PopupTestSupport.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

// Helpers open a lottery on the scene, find its result popup and read the prize queue; tests drive
// buying through onBuy and drawing through drawPrize.
class LotteryTest : public menustest::MenusTest {
protected:
    // 0.4 s lets the lottery finish opening before its buttons are used.
    PackageLotteryLayer* openLottery() {
        PackageLotteryLayer* lottery = PackageLotteryLayer::create();
        scene->addChild(lottery, 20);
        run(0.4f);
        return lottery;
    }
    // Returns the first TipLayer child of any kind, or nullptr.
    static TipLayer* resultOf(KTNode* parent) {
        KTObject* child = nullptr;
        KTARRAY_FOREACH(parent->getChildren(), child) {
            if (auto* tip = dynamic_cast<TipLayer*>(child))
                return tip;
        }
        return nullptr;
    }
    // The prizes in the lottery queue, without taking them out of it.
    static std::vector<int> queuedTypes() {
        std::vector<int> types;
        MessageQueue* queue = MessageQueue::packageLotteryLayerQueue();
        std::vector<Message*> held;
        while (queue->size() > 0)
            held.push_back(queue->pop());
        // The queue is read only through pop and push here, so every message is popped and then
        // pushed back in the order it came out.
        for (Message* m : held) {
            types.push_back(m->getType());
            queue->push(m);
        }
        return types;
    }
};

TEST_F(LotteryTest, BoxesDrawTheirCountGrantEveryPrizeAndShowTheMergedResult) {
    const int prices[] = {1000, 3500, 12000};
    const int draws[] = {1, 5, 20};
    // A fixed seed keeps the drawn prizes the same on each run.
    GameTools::getInstance()->seedRandom(7);
    for (int box = 0; box < 3; ++box) {
        PackageLotteryLayer* lottery = openLottery();
        // Coins are set to exactly the box price and tickets to 0, so after paying both hold only
        // the prizes: box 1 starts with 3500 coins and ends with the summed coin prizes of its 5
        // draws.
        user().setGoldCount(prices[box]);
        user().setTicket(0);
        lottery->onBuy(lottery->getBuyItem(box));
        EXPECT_EQ(lottery->getOpenedBox(), box);

        std::vector<int> types = queuedTypes();
        ASSERT_EQ(static_cast<int>(types.size()), draws[box]);
        int tickets = 0;
        int coins = 0;
        for (int type : types) {
            ASSERT_GE(type, PackageLotteryMsg_OneTicket);
            ASSERT_LE(type, PackageLotteryMsg_Coins3000) << "prize 7 is never drawn";
            // kPrizeAmounts is indexed from the first prize type; types up to TenTickets add
            // tickets, later ones add coins.
            int amount = PackageLotteryLayer::kPrizeAmounts[type - PackageLotteryMsg_OneTicket];
            (type <= PackageLotteryMsg_TenTickets ? tickets : coins) += amount;
        }
        EXPECT_EQ(user().getTicket(), tickets);
        EXPECT_EQ(user().getGoldCount(), coins) << "the price was taken, the prizes granted";

        // The result is not there at 1.4 s and has appeared by 1.8 s.
        run(1.4f);
        EXPECT_EQ(resultOf(lottery), nullptr) << "the result waits for the box to open";
        run(0.4f);
        TipLayer* result = resultOf(lottery);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getTipParam(), box);
        // The wait grows with the draws: 0.3 + 0.35 * 20 = 7.3 s for box 2 and 0.65 s for box 0,
        // before OK must be visible.
        run(0.3f + 0.35f * static_cast<float>(draws[box]));
        ASSERT_TRUE(result->getResultOkItem()->isVisible());
        EXPECT_EQ(result->getPrizeTotals(), (std::vector<int>{tickets, coins}));
        // One icon per prize kind with a nonzero total, so at most two.
        EXPECT_EQ(static_cast<int>(result->getPrizeIcons()->count()),
                  (tickets > 0 ? 1 : 0) + (coins > 0 ? 1 : 0));
        // The queue is empty once the result is shown.
        EXPECT_EQ(MessageQueue::packageLotteryLayerQueue()->size(), 0);
        lottery->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(missingResources(), "");
}

TEST_F(LotteryTest, TooFewCoinsDrawsNothing) {
    PackageLotteryLayer* lottery = openLottery();
    user().setGoldCount(999);
    // 999 is one coin short of box 0's price: no charge, no draw, no box opened or scaled.
    lottery->onBuy(lottery->getBuyItem(0));
    EXPECT_EQ(user().getGoldCount(), 999);
    EXPECT_EQ(MessageQueue::packageLotteryLayerQueue()->size(), 0);
    EXPECT_EQ(lottery->getOpenedBox(), -1);
    for (KTSprite* box : lottery->getBoxList())
        EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_FALSE(lottery->getBuyItem(1)->isEnabled()) << "all buy buttons are locked for 4 s";
}

TEST_F(LotteryTest, ADrawStartsWithAnEmptyQueue) {
    // A message left from before the lottery opened; after one draw from box 0 the queue holds
    // only that draw's prize.
    Message* stale = Message::create();
    stale->setType(PackageLotteryMsg_Coins3000);
    MessageQueue::packageLotteryLayerQueue()->push(stale);
    PackageLotteryLayer* lottery = openLottery();
    user().setGoldCount(1000);
    lottery->onBuy(lottery->getBuyItem(0));
    EXPECT_EQ(queuedTypes().size(), 1u);
}

TEST_F(LotteryTest, ChancesMatchTheTableOverManyDraws) {
    GameTools::getInstance()->seedRandom(20261212);
    PackageLotteryLayer* lottery = openLottery();
    // Over 100000 draws each prize's share in percent must lie within one point of kPrizeChances,
    // and prize 7 must never appear.
    constexpr int kDraws = 100000;
    std::array<int, PackageLotteryLayer::kPrizeCount> counts{};
    for (int i = 0; i < kDraws; ++i) {
        int prize = lottery->drawPrize();
        ASSERT_GE(prize, 0);
        ASSERT_LT(prize, PackageLotteryLayer::kPrizeCount);
        ++counts[static_cast<size_t>(prize)];
    }
    for (int prize = 0; prize < PackageLotteryLayer::kPrizeCount; ++prize) {
        double share = 100.0 * counts[static_cast<size_t>(prize)] / kDraws;
        EXPECT_NEAR(share, PackageLotteryLayer::kPrizeChances[prize], 1.0) << "prize " << prize;
    }
    EXPECT_EQ(counts[7], 0);
}

TEST_F(LotteryTest, ActivitiesOpenTheLotteryAndTakeTheBoardBack) {
    ActiveLayer* activities = ActiveLayer::create();
    scene->addChild(activities, 20);
    run(0.1f);
    // The board's starting place, to check that it moves up 480 points while the lottery is open
    // and returns afterwards.
    KTPoint boardAt = activities->getBoard()->getPosition();

    activities->openActivity(1);
    EXPECT_EQ(activities->getChildrenCount(), 1u) << "activity 1 does nothing";

    // Activity 0 adds the lottery as a child of the activities layer.
    activities->openActivity(0);
    run(0.4f);
    PackageLotteryLayer* lottery = nullptr;
    KTObject* child = nullptr;
    KTARRAY_FOREACH(activities->getChildren(), child) {
        if (auto* l = dynamic_cast<PackageLotteryLayer*>(child))
            lottery = l;
    }
    ASSERT_NE(lottery, nullptr);
    EXPECT_FLOAT_EQ(activities->getBoard()->getPositionY(), boardAt.y + 480);

    lottery->onBack(nullptr);
    run(0.4f);
    EXPECT_FLOAT_EQ(activities->getBoard()->getPositionY(), boardAt.y);
    EXPECT_EQ(activities->getChildrenCount(), 1u) << "the lottery removed itself";

    // With a ready layer set, two back clicks post a single message to its queue and remove the
    // activities layer once.
    int readyStandIn = 0;
    dc()->setReadyLayer(reinterpret_cast<ReadyLayer*>(&readyStandIn));
    ActiveLayer* held = hold(activities);
    held->onBackClicked(held->getBackItem());
    held->onBackClicked(held->getBackItem());
    run(0.4f);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(MessageQueue::readyLayerQueue()->size(), 1);
    dc()->setReadyLayer(nullptr);
    EXPECT_EQ(missingResources(), "");
}

} // namespace
