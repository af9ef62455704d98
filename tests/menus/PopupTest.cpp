// The popup dialog: its kinds, its close paths, the end-of-run offers and the store's wait box.
#include "Classes/data/DataCenter.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/toolkit/MessageTypes.h"
#include "PopupTestSupport.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "extensions/scrollview/KTScrollView.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

// The exact text the wait box shows after a failed store payment.
// PaidReliveWaitsForItsOwnStoreSuccess compares the label against it byte for byte.
const char* const kPayFailed = "抱歉，购买失败，并未扣款，请检查网络后重新购买！";

// Builds on the menus fixture. That fixture runs a real director over a fresh save, steps the
// simulated store once a frame, and drains the three message queues before and after each test.
class PopupTest : public menustest::MenusTest {
protected:
    // Creates a popup that swallows touches and adds it at z order 100, above the scene's other
    // children. A refused kind records a failure through EXPECT_NE but still returns null, so a
    // caller that goes on must check the result itself.
    TipLayer* open(int kind, int param = -1, const std::string& text = "") {
        TipLayer* tip = TipLayer::create(kind, true, param, text);
        EXPECT_NE(tip, nullptr);
        if (tip)
            scene->addChild(tip, 100);
        return tip;
    }
    // Empties the heads-up display's queue and returns the message types in the order they were
    // popped. Each popped message is deleted here.
    std::vector<int> topMessages() {
        std::vector<int> types;
        MessageQueue* queue = MessageQueue::topLayerQueue();
        while (queue->size() > 0) {
            Message* m = queue->pop();
            types.push_back(m->getType());
            delete m;
        }
        return types;
    }
    // Pushes one message per prize type onto the lottery queue, in list order, for a result popup
    // of kind 7 to consume. Each message carries only its type.
    void postPrizes(std::initializer_list<int> types) {
        for (int type : types) {
            Message* m = Message::create();
            m->setType(type);
            MessageQueue::packageLotteryLayerQueue()->push(m);
        }
    }
};

// Creation itself refuses kinds below 0 and above 8 by returning null, so nothing reaches the
// scene.
TEST_F(PopupTest, KindsOutsideZeroToEightAreRefused) {
    for (int kind : {-1, 9, 100})
        EXPECT_EQ(TipLayer::create(kind, true, -1, ""), nullptr) << kind;
    // Each valid kind is built and removed at once, so the resource check after the loop covers
    // all nine kinds.
    for (int kind = 0; kind <= 8; ++kind) {
        TipLayer* tip = open(kind);
        ASSERT_NE(tip, nullptr) << kind;
        tip->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(missingResources(), "") << "every kind's pictures are in the bundle";
}

TEST_F(PopupTest, AwardListsAndMessagesCloseThemselvesAfterTwoPointThreeSeconds) {
    for (int kind : {2, 3, 6}) {
        TipLayer* tip = hold(open(kind, kind == 6 ? 1 : -1, "tip_string_buysucceed"));
        // At 60 frames a second, 2.2 s is 132 frames and the next 0.15 s adds 9, 141 frames or
        // 2.35 s in all. The popup must still be open at the first check and gone at the second,
        // which brackets a close near 2.3 s.
        run(2.2f);
        EXPECT_EQ(tip->getParent(), scene) << "kind " << kind << " closed early";
        run(0.15f);
        EXPECT_EQ(tip->getParent(), nullptr) << "kind " << kind << " still open";
    }
    EXPECT_EQ(missingResources(), "");
}

TEST_F(PopupTest, MessageShowsTheStringTableTextAsItStands) {
    TipLayer* tip = open(6, 1, "tip_string_buysucceed");
    KTLabelTTF* label = nullptr;
    KTObject* child = nullptr;
    // Takes the last TTF label among the panel's direct children. Labels nested deeper are not
    // searched.
    KTARRAY_FOREACH(tip->getPanel()->getChildren(), child) {
        if (auto* l = dynamic_cast<KTLabelTTF*>(child))
            label = l;
    }
    ASSERT_NE(label, nullptr);
    // The label must hold the string table's text for the key, not the key itself.
    EXPECT_EQ(std::string(label->getString()), dc()->getText("tip_string_buysucceed"));
    EXPECT_FALSE(std::string(label->getString()).empty());

    // A missing key: an empty label, still closing by itself.
    TipLayer* missing = hold(open(6, 1, "no_such_key"));
    // 2.4 s is 144 frames, past the self-close, even though the unknown key leaves the label
    // empty.
    run(2.4f);
    EXPECT_EQ(missing->getParent(), nullptr);
}

// Goods that cannot be sold answer on the screen whose button asked, in the string table's words.
TEST_F(PopupTest, NotForSaleTipOpensOnTheScreenThatAsked) {
    // The tip goes onto the node passed in. The scan below takes the last TipLayer among the
    // scene's direct children.
    ShopScreens::get()->showNotForSale(scene);
    TipLayer* tip = nullptr;
    KTObject* child = nullptr;
    KTARRAY_FOREACH(scene->getChildren(), child) {
        if (auto* t = dynamic_cast<TipLayer*>(child))
            tip = t;
    }
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getTipType(), TipKind_Message);
    // The tip keeps the key rather than the looked-up text. The table must hold a non-empty entry
    // for that key.
    EXPECT_EQ(tip->getTipText(), "tip_string_notforsale");
    EXPECT_FALSE(dc()->getText("tip_string_notforsale").empty());
}

// Kind 4 has no timer. It is still on the scene after 3 s (180 frames), and only onClose removes
// it, within 0.4 s (24 frames).
TEST_F(PopupTest, ShortageNoticeStaysUntilClosed) {
    TipLayer* tip = hold(open(4));
    run(3.0f);
    EXPECT_EQ(tip->getParent(), scene);
    tip->onClose(nullptr);
    run(0.4f);
    EXPECT_EQ(tip->getParent(), nullptr);
}

// A no-coin popup (kind 5) placed inside an open coin and ticket shop turns that shop to its coin
// tab instead of stacking a second shop. The count of shops among the scene's direct children
// stays at one, and the data center still points to the first shop.
TEST_F(PopupTest, NoCoinBuyTurnsAnOpenShopToItsCoinTab) {
    CoinTicketShopLayer* shop = CoinTicketShopLayer::create(1);
    scene->addChild(shop, 20);
    step();
    TipLayer* tip = TipLayer::create(5, true, -1, "");
    shop->addChild(tip, 100);
    tip->onBuy(nullptr);
    run(0.5f);
    EXPECT_TRUE(shop->getCoinScrollView()->isVisible());
    EXPECT_FALSE(shop->getTicketScrollView()->isVisible());
    int shops = 0;
    KTObject* child = nullptr;
    KTARRAY_FOREACH(scene->getChildren(), child) {
        shops += dynamic_cast<CoinTicketShopLayer*>(child) ? 1 : 0;
    }
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(dc()->getCoinTicketShopLayer(), shop);
}

// With no shop open, buying from a kind 4 popup creates the shop under the popup's parent, shows
// its ticket tab and records 1 as the coin shop opener.
TEST_F(PopupTest, NoTicketBuyOpensTheTicketTabOnTheParent) {
    KTLayer* screen = KTLayer::create();
    scene->addChild(screen);
    TipLayer* tip = TipLayer::create(4, true, -1, "");
    screen->addChild(tip, 100);
    tip->onBuy(nullptr);
    CoinTicketShopLayer* shop = dc()->getCoinTicketShopLayer();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), screen);
    EXPECT_TRUE(shop->getTicketScrollView()->isVisible());
    EXPECT_EQ(dc()->getCoinShopOpener(), 1);
}

// The loop runs twice. Without a registered ready screen the popup closes and posts nothing. With
// one, it posts exactly one open-lottery message on the ready queue.
TEST_F(PopupTest, OpenNowAsksTheReadyScreenForTheLotteryWhenThereIsOne) {
    for (bool ready : {false, true}) {
        int readyStandIn = 0;
        // Only whether a ready screen is registered matters here. The pointer is an int's address
        // and this test never reads it as a screen.
        dc()->setReadyLayer(ready ? reinterpret_cast<ReadyLayer*>(&readyStandIn) : nullptr);
        TipLayer* tip = hold(open(4));
        tip->onOpenActivities(nullptr);
        run(0.4f);
        EXPECT_EQ(tip->getParent(), nullptr);
        MessageQueue* queue = MessageQueue::readyLayerQueue();
        ASSERT_EQ(queue->size(), ready ? 1 : 0);
        if (ready) {
            Message* m = queue->pop();
            EXPECT_EQ(m->getType(), ReadyLayerMsg_OpenLottery);
            delete m;
        }
    }
    // The last registered address belongs to a loop local that is already out of scope, so it is
    // cleared here before later code can see it.
    dc()->setReadyLayer(nullptr);
}

// With the free relive already used, two messages are posted in this order. Closing the flash sale
// (kind 1) through its buy item posts offer-relive, and closing the relive (kind 0) with no item
// posts relive-refused.
TEST_F(PopupTest, OffersTellTheHeadsUpDisplayHowTheyEnded) {
    user().setIsCostFirstRelive(1);
    TipLayer* sale = hold(open(1));
    sale->onClose(sale->getBuyItem());
    TipLayer* relive = hold(open(0));
    relive->onClose(nullptr);
    run(0.4f);
    EXPECT_EQ(topMessages(),
              (std::vector<int>{TopLayerMsg_OfferRelive, TopLayerMsg_ReliveRefused}));
    EXPECT_EQ(sale->getParent(), nullptr);
    EXPECT_EQ(relive->getParent(), nullptr);
}

// In a fresh save the first relive costs nothing. Close does nothing: the popup stays on the scene
// after 0.5 s and posts no message. Continue revives at once with sub 0, marks the free relive as
// used and makes no store transaction.
TEST_F(PopupTest, FirstReliveIsFreeAndCannotBeRefused) {
    ASSERT_EQ(user().getIsCostFirstRelive(), 0);
    TipLayer* relive = hold(open(0));
    EXPECT_EQ(relive->getPanel()->getScale(), 1.0f) << "the guided relive has no pop-in";
    relive->onClose(nullptr);
    run(0.5f);
    EXPECT_EQ(relive->getParent(), scene);
    EXPECT_TRUE(topMessages().empty());

    relive->onReliveContinue(nullptr);
    EXPECT_EQ(relive->getParent(), nullptr);
    EXPECT_EQ(runStandIn.relives, std::vector<int>{0});
    EXPECT_EQ(user().getIsCostFirstRelive(), 1);
    EXPECT_EQ(store()->transactionCount(), 0u) << "no store call for the free relive";
}

// The tutorial's mask as the run would make it: a plain node that remembers its hole.
struct GuideStandIn : ReliveGuide {
    // Records the hole's world position and size for the checks below and returns an empty node as
    // the mask.
    KTNode* createMask(const KTPoint& holeWorld, const KTSize& holeSize) override {
        hole = holeWorld;
        size = holeSize;
        return KTNode::create();
    }
    KTPoint hole;
    KTSize size;
};

// The relive popup asks the registered guide for a mask and parents it on the registered heads-up
// display with tag 1435 and z order 9999. Both registrations are global, so the test clears them
// at its end.
TEST_F(PopupTest, GuidedReliveLaysTheMaskOnTheHeadsUpDisplay) {
    GuideStandIn guide;
    ReliveGuide::set(&guide);
    KTLayer* top = KTLayer::create();
    scene->addChild(top);
    // The registry holds the display by its own type; only its address matters here.
    dc()->setTopLayer(reinterpret_cast<TopLayer*>(static_cast<void*>(top)));
    TipLayer* relive = open(0);
    ASSERT_NE(relive->getGuideMask(), nullptr);
    EXPECT_EQ(relive->getGuideMask()->getParent(), top);
    EXPECT_EQ(relive->getGuideMask()->getTag(), 1435);
    EXPECT_EQ(relive->getGuideMask()->getZOrder(), 9999);
    // The continue button: 0.7 and 0.5 of the 497 x 308 board centred in the window.
    EXPECT_NEAR(guide.hole.x, 400 - 497 / 2.0f + 497 * 0.7f, 0.5f);
    // With the window centre at x 400, the board's left edge is 400 − 248.5 = 151.5, so x is
    // expected at 151.5 + 347.9 ≈ 499.4. Half the board's height falls on the window's vertical
    // centre, 240.
    EXPECT_NEAR(guide.hole.y, 240, 0.5f);
    EXPECT_FLOAT_EQ(guide.size.width, 150);
    EXPECT_FLOAT_EQ(guide.size.height, 80);
    dc()->setTopLayer(nullptr);
    ReliveGuide::set(nullptr);
}

// Once the free relive is used, continue starts a store purchase and marks it as waiting. The hero
// is revived only when that purchase succeeds, within 0.2 s (12 frames). The success flag and the
// waiting mark are then both cleared.
TEST_F(PopupTest, PaidReliveWaitsForItsOwnStoreSuccess) {
    user().setIsCostFirstRelive(1);
    TipLayer* relive = hold(open(0));
    relive->onReliveContinue(nullptr);
    EXPECT_TRUE(TipLayer::isPurchaseWaiting());
    run(0.2f);
    EXPECT_EQ(relive->getParent(), nullptr);
    EXPECT_EQ(runStandIn.relives, std::vector<int>{0});
    EXPECT_FALSE(dc()->getIsPaySucceed());
    EXPECT_FALSE(TipLayer::isPurchaseWaiting());

    // The second relive fails in the store: the first success is not paid out again.
    store()->setAnswer(StoreAnswer::Fail);
    TipLayer* second = hold(open(0));
    second->onReliveContinue(nullptr);
    run(0.3f);
    EXPECT_EQ(runStandIn.relives.size(), 1u);
    EXPECT_EQ(second->getParent(), scene);
    TipLayer* wait = nullptr;
    KTObject* child = nullptr;
    // Takes the last TipLayer among the relive popup's direct children as the wait box.
    KTARRAY_FOREACH(second->getChildren(), child) {
        if (auto* t = dynamic_cast<TipLayer*>(child))
            wait = t;
    }
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(std::string(wait->getWaitLabel()->getString()), kPayFailed);
    EXPECT_TRUE(wait->getWaitOkItem()->isVisible());
    wait->onWaitOk(nullptr);
    EXPECT_EQ(second->getParent(), scene) << "OK removes only the wait box";
    EXPECT_FALSE(TipLayer::isPurchaseWaiting());
}

// A success flag and product index set by hand, with the store not busy, have no delivered
// purchase behind them. They must neither revive the hero nor close the popup.
TEST_F(PopupTest, StaleSuccessPaysNothing) {
    user().setIsCostFirstRelive(1);
    TipLayer* relive = hold(open(0));
    // A success flag with no delivered purchase behind it.
    dc()->setPayProductIndex(6);
    dc()->setIsPaySucceed(true);
    dc()->setIsPayBusy(false);
    run(0.2f);
    EXPECT_TRUE(runStandIn.relives.empty());
    EXPECT_EQ(relive->getParent(), scene);
}

TEST_F(PopupTest, FlashSalePurchaseClosesTheOfferAndLeadsToTheRelive) {
    user().setIsCostFirstRelive(1);
    const int gold = user().getGoldCount();
    const int item12 = user().getUserInfoPromoteItemAcqNum(12);
    const int item13 = user().getUserInfoPromoteItemAcqNum(13);
    TipLayer* sale = hold(open(1));
    sale->onBuy(sale->getBuyItem());
    run(0.6f);
    EXPECT_EQ(sale->getParent(), nullptr);
    // The flash sale's goods, not a gift package.
    EXPECT_EQ(user().getGoldCount(), gold + 20000);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(12), item12 + 3);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(13), item13 + 3);
    // Hearts (item 14) are checked only against a lower bound, prop 4's effect value, not an exact
    // count.
    EXPECT_GE(user().getUserInfoPromoteItemAcqNum(14),
              static_cast<int>(user().getPropEffectValue(static_cast<PropType>(4))));
    EXPECT_EQ(topMessages(), std::vector<int>{TopLayerMsg_OfferRelive});
    EXPECT_FALSE(dc()->getIsPaySucceed());
    EXPECT_TRUE(PurchaseLedger::pending().empty());
}

// Each case starts a purchase restore and opens the wait box (kind 8). It first shows the
// in-progress text without OK. Within 1 s (60 frames) it shows the case's ending text and the OK
// button, and its icon is hidden.
TEST_F(PopupTest, WaitBoxShowsTheRestoreTexts) {
    struct Case {
        bool fails;
        const char* end;
    };
    for (const Case& c : {Case{false, "所有已购商品恢复成功"}, Case{true, "抱歉，购买恢复失败"}}) {
        store()->setRestoreFails(c.fails);
        PlatformFacade::getInstance()->restorePurchases();
        TipLayer* wait = hold(open(8));
        EXPECT_EQ(std::string(wait->getWaitLabel()->getString()),
                  "已购商品恢复中,请稍侯，恢复商品不收任何费用");
        EXPECT_FALSE(wait->getWaitOkItem()->isVisible());
        run(1.0f);
        EXPECT_EQ(std::string(wait->getWaitLabel()->getString()), c.end);
        EXPECT_TRUE(wait->getWaitOkItem()->isVisible());
        EXPECT_FALSE(wait->getWaitIcon()->isVisible());
        // The box is still on the scene 3 s later. Only OK closes it, and closing clears the
        // restore flag.
        run(3.0f);
        EXPECT_EQ(wait->getParent(), scene) << "a restore never closes by itself";
        wait->onWaitOk(nullptr);
        EXPECT_EQ(wait->getParent(), nullptr);
        EXPECT_FALSE(dc()->getIsRestorePay());
    }
}

// The second create argument decides what touch-began returns: true claims the touch, false lets
// it pass.
TEST_F(PopupTest, SwallowFlagDecidesWhetherTouchesPass) {
    TipLayer* swallowing = open(6, 1);
    TipLayer* passing = TipLayer::create(6, false, 1, "");
    scene->addChild(passing);
    EXPECT_TRUE(swallowing->ktTouchBegan(finger->touch(), nullptr));
    EXPECT_FALSE(passing->ktTouchBegan(finger->touch(), nullptr));
}

// Each case queues prize types and opens a result popup (kind 7, param 2). It then waits 0.2 s,
// plus 0.4 s per queued type, plus 1.2 s before expecting OK. For example, three types wait 0.2 +
// 1.2 + 1.2 = 2.6 s, or 156 frames.
TEST_F(PopupTest, LotteryResultMergesPrizesAndShowsTheOk) {
    struct Case {
        std::vector<int> types;
        int icons;
        int tickets;
        int coins;
        float firstX;
    };
    // Each case lists the queued types, icon count, ticket total, coin total and first icon's x.
    // The cases imply 53 gives 1 ticket, 54 gives 5, 56 gives 100 coins and 57 gives 500. Prizes
    // of one currency merge into one icon. One icon sits at x 278, and two start at x 187.
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{56}, 1, 0, 100, 278},
        {{53, 56, 54}, 2, 6, 100, 187},
        {{56, 57}, 1, 0, 600, 278},
        // A type without a prize is skipped and the chain goes on.
        {{60, 53, 99}, 1, 1, 0, 278},
    };
    for (const Case& c : cases) {
        for (int type : c.types)
            postPrizes({type});
        TipLayer* result = hold(open(7, 2));
        EXPECT_FALSE(result->getResultOkItem()->isVisible());
        run(0.2f + 0.4f * static_cast<float>(c.types.size()) + 1.2f);
        ASSERT_TRUE(result->getResultOkItem()->isVisible()) << c.types.size() << " prizes";
        EXPECT_EQ(static_cast<int>(result->getPrizeIcons()->count()), c.icons);
        EXPECT_EQ(result->getPrizeTotals(), (std::vector<int>{c.tickets, c.coins}));
        if (c.icons > 0) {
            auto* first = static_cast<KTSprite*>(result->getPrizeIcons()->objectAtIndex(0));
            EXPECT_FLOAT_EQ(first->getPositionX(), c.firstX);
            EXPECT_FLOAT_EQ(first->getPositionY(), 209);
            auto* label = static_cast<KTLabelAtlas*>(first->getChildByTag(1436));
            // The count label (tag 1436) shows the coin total on the icon tagged 0 and the ticket
            // total on the other.
            EXPECT_EQ(std::atoi(label->getString()), first->getTag() == 0 ? c.coins : c.tickets);
        }
        // Every queued prize must have been consumed by the time OK shows.
        EXPECT_EQ(MessageQueue::packageLotteryLayerQueue()->size(), 0);
        result->onClose(result->getResultOkItem());
        run(0.3f);
        EXPECT_EQ(result->getParent(), nullptr);
    }
    EXPECT_EQ(missingResources(), "");
}

} // namespace
