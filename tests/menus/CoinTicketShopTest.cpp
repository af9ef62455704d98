// The coin and ticket shop: tabs, buying tickets for coins and coin packs through the store.
#include <filesystem>

#include "Classes/data/DataCenter.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/toolkit/MessageTypes.h"
#include "PopupTestSupport.h"
#include "extensions/scrollview/KTScrollView.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItem.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/sprites/KTSprite.h"
#include "tools/dbwriter/GameDataWriter.h"

using namespace kite;

namespace {

// Goods ids, not tags: button() adds CoinTicketShopLayer::kButtonTagBase before matching, so each
// must be an id in the loaded shop table.
constexpr int kTicketPack = 28; // 500 coins for 1 ticket
constexpr int kCoinPack = 24;   // 6000 coins through the store

// Each test opens a shop on the fixture's scene, then finds buy buttons by goods id and popups by
// tip kind among the shop's own lists and children.
class CoinTicketShopTest : public menustest::MenusTest {
protected:
    // The label picks the starting tab, 0 for coins and 1 for tickets as the tests below show; the
    // 0.6 s run lets the pop-up finish before any button is touched.
    CoinTicketShopLayer* openShop(int label) {
        CoinTicketShopLayer* shop = CoinTicketShopLayer::create(label);
        EXPECT_NE(shop, nullptr);
        scene->addChild(shop, 20);
        run(0.6f); // pops up and lifts its menus above itself
        return shop;
    }
    // Searches the coin list, then the ticket list, for the first item tagged goodsId +
    // kButtonTagBase; nullptr when neither list holds that id.
    static KTMenuItem* button(CoinTicketShopLayer* shop, int goodsId) {
        for (KTArray* list : {shop->getCoinButtons(), shop->getTicketButtons()}) {
            for (unsigned i = 0; i < list->count(); ++i) {
                auto* item = static_cast<KTMenuItem*>(list->objectAtIndex(i));
                if (item->getTag() == goodsId + CoinTicketShopLayer::kButtonTagBase)
                    return item;
            }
        }
        return nullptr;
    }
    // Only direct children of parent are checked; returns the first TipLayer of that kind.
    static TipLayer* popupOf(KTNode* parent, int kind) {
        KTObject* child = nullptr;
        KTARRAY_FOREACH(parent->getChildren(), child) {
            auto* tip = dynamic_cast<TipLayer*>(child);
            if (tip && tip->getTipType() == kind)
                return tip;
        }
        return nullptr;
    }
};

TEST_F(CoinTicketShopTest, OpensOnItsTabAndSwitchesBackToTheStart) {
    CoinTicketShopLayer* shop = openShop(1);
    EXPECT_TRUE(shop->getTicketScrollView()->isVisible());
    EXPECT_TRUE(shop->getTicketScrollView()->isTouchEnabled());
    EXPECT_TRUE(shop->getTicketLabelSprite()->isVisible());
    EXPECT_FALSE(shop->getCoinScrollView()->isVisible());
    EXPECT_FALSE(shop->getCoinScrollView()->isTouchEnabled());
    EXPECT_FALSE(shop->getCoinLabelSprite()->isVisible());
    // With four coin buttons the coin container must be 3 * 125 + 150 = 525 points wide.
    EXPECT_EQ(shop->getCoinButtons()->count(), 4u);
    EXPECT_EQ(shop->getTicketButtons()->count(), 3u);
    EXPECT_FLOAT_EQ(shop->getCoinScrollView()->getContainer()->getContentSize().width,
                    3 * 125 + 150);

    // A coin list scrolled by 60 points is back at offset 0 once its tab is chosen.
    shop->getCoinScrollView()->setContentOffset(KTPoint(-60, 0));
    shop->switchLabel(0);
    EXPECT_TRUE(shop->getCoinScrollView()->isVisible());
    EXPECT_FLOAT_EQ(shop->getCoinScrollView()->getContentOffset().x, 0);
    shop->switchLabel(7);
    EXPECT_TRUE(shop->getCoinScrollView()->isVisible()) << "an unknown tab changes nothing";
    EXPECT_EQ(dc()->getCoinTicketShopLayer(), shop);
    EXPECT_EQ(missingResources(), "");
}

TEST_F(CoinTicketShopTest, ATapBuysTicketsForCoinsButADragDoesNot) {
    user().setGoldCount(2000);
    CoinTicketShopLayer* shop = openShop(1);
    KTPoint at = centreOf(button(shop, kTicketPack));
    int tickets = user().getTicket();

    // Straight up across the horizontal list: no scrolling, and past 25 points no purchase.
    send(0, at.x, at.y);
    // 15 points stays within the 25-point limit and 40 goes past it, so the release that follows
    // buys nothing.
    send(1, at.x, at.y + 15);
    send(1, at.x, at.y + 40);
    send(2, at.x, at.y + 40);
    run(0.5f);
    EXPECT_EQ(user().getTicket(), tickets);
    EXPECT_EQ(user().getGoldCount(), 2000);

    tap(at);
    tap(at); // within the button's 1 s delay
    // The two taps buy one ticket: 2000 - 500 = 1500 coins.
    EXPECT_EQ(user().getTicket(), tickets + 1);
    EXPECT_EQ(user().getGoldCount(), 1500);
}

TEST_F(CoinTicketShopTest, TooFewCoinsOpensTheNoCoinPopupOnTheShop) {
    user().setGoldCount(100);
    CoinTicketShopLayer* shop = openShop(1);
    // onBuy is called directly, without a touch; 100 coins is short of the 500-coin ticket, so
    // nothing is charged and the no-coin popup lands on the shop.
    shop->onBuy(button(shop, kTicketPack));
    EXPECT_EQ(user().getGoldCount(), 100);
    EXPECT_NE(popupOf(shop, TipKind_NoCoin), nullptr);
}

TEST_F(CoinTicketShopTest, CoinPackIsHandedOverOnceTheStoreSucceeds) {
    user().setGoldCount(0);
    // Starting at 0 coins, the granted pack alone makes the 6000 checked below.
    CoinTicketShopLayer* shop = openShop(0);
    shop->onBuy(button(shop, kCoinPack));
    TipLayer* wait = popupOf(shop, TipKind_PurchaseWait);
    ASSERT_NE(wait, nullptr);
    hold(wait);
    EXPECT_EQ(wait->getZOrder(), 999);
    EXPECT_EQ(std::string(wait->getWaitLabel()->getString()), "请稍侯");
    EXPECT_TRUE(TipLayer::isPurchaseWaiting());
    // 0.3 s lets the store answer; on success the pack is granted, the wait box leaves the shop
    // and DataCenter's pay state is back to false and -1.
    run(0.3f);
    EXPECT_EQ(user().getGoldCount(), 6000);
    EXPECT_EQ(wait->getParent(), nullptr);
    EXPECT_FALSE(dc()->getIsPaySucceed());
    EXPECT_EQ(dc()->getPayProductIndex(), -1);
    EXPECT_TRUE(PurchaseLedger::pending().empty());

    // A failure: nothing handed over, the wait box tells it and waits for OK.
    store()->setAnswer(StoreAnswer::Fail);
    // Another coin goods id, now with a failing store: gold stays at 6000, the wait box stays with
    // its OK item shown, and the waiting flag stays set.
    shop->onBuy(button(shop, kCoinPack + 1));
    TipLayer* failed = popupOf(shop, TipKind_PurchaseWait);
    ASSERT_NE(failed, nullptr);
    run(0.3f);
    EXPECT_EQ(user().getGoldCount(), 6000);
    EXPECT_EQ(std::string(failed->getWaitLabel()->getString()),
              "抱歉，购买失败，并未扣款，请检查网络后重新购买！");
    EXPECT_TRUE(failed->getWaitOkItem()->isVisible());
    EXPECT_TRUE(TipLayer::isPurchaseWaiting());
}

TEST_F(CoinTicketShopTest, ClosingRefreshesTheReadyScreenOnlyWhenItOpenedTheShop) {
    // The ready screen is only tested for presence here.
    int readyStandIn = 0;
    dc()->setReadyLayer(reinterpret_cast<ReadyLayer*>(&readyStandIn));
    // Once per opener value; only opener 0 posts ViewBack to the ready layer's queue.
    for (int opener : {0, 1}) {
        dc()->setCoinShopOpener(opener);
        CoinTicketShopLayer* shop = openShop(0);
        shop->onClose(nullptr);
        // A second close posts no second message; 0.4 s lets the closing remove the shop.
        shop->onClose(nullptr);
        run(0.4f);
        // Removed and destroyed: the registration went with it.
        EXPECT_EQ(dc()->getCoinTicketShopLayer(), nullptr);
        int posted = MessageQueue::readyLayerQueue()->size();
        EXPECT_EQ(posted, opener == 0 ? 1 : 0) << "opener " << opener;
        if (posted) {
            Message* m = MessageQueue::readyLayerQueue()->pop();
            EXPECT_EQ(m->getType(), ReadyLayerMsg_ViewBack);
            delete m;
        }
    }
    dc()->setReadyLayer(nullptr);
}

TEST_F(CoinTicketShopTest, AnEmptyGoodsListShowsAnEmptyTab) {
    // A shop table with coin packs only; the pictures fall back to the error image.
    std::string folder = data.root + "/shop/";
    std::filesystem::create_directories(folder + "data/db");
    std::filesystem::create_directories(folder + "images");
    std::filesystem::copy_file(std::string(std::getenv("SKYRUN_BUNDLE_DIR")) + "/images/error.png",
                               folder + "images/error.png");
    GameDataWriter w;
    w.writeShort(1);
    // One record with goods id kCoinPack, so the coin list gets one button and the ticket list
    // none.
    w.writeShort(kCoinPack).writeShort(2).writeShort(0).writeShort(0).writeString("coin.png");
    w.writeShort(1).writeString("6").writeShort(0).writeInt(6000);
    ASSERT_TRUE(w.saveTo(folder + "data/db/shopDate.dat"));
    // Resources now come from this folder, and the purge makes ShopManager read the table just
    // written.
    datatest::useResourceFolder(folder);
    ShopManager::purgeInstance();

    CoinTicketShopLayer* shop = openShop(1);
    EXPECT_EQ(shop->getTicketButtons()->count(), 0u);
    EXPECT_EQ(shop->getCoinButtons()->count(), 1u);
    // The empty ticket tab still opens as chosen; the switches after it carry no assertions and
    // only have to run with an empty list.
    EXPECT_TRUE(shop->getTicketScrollView()->isVisible());
    shop->switchLabel(0);
    shop->switchLabel(1);
}

} // namespace
