// The screens that sell for money or coins say what the player pays and what the player gets:
// the words and numbers a player reads there are those the store charges and the purchase grants.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "PopupTestSupport.h"
#include "kite/base/KTArray.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

constexpr int kFlashSaleProduct = 5;
constexpr int kReliveProduct = 6;

class MoneyScreensTest : public menustest::MenusTest {
protected:
    // The price the store charges for a product index, as the store shows it.
    std::string storePrice(int product) {
        const std::string id = C_IAP_Bridge::productIdentifier(product);
        for (const IOSProduct& p : store()->getProducts())
            if (p.productIdentifier == id)
                return p.localizedPrice;
        ADD_FAILURE() << "the store sells no " << id;
        return "?";
    }

    // What a picture of the bundle says: the words the generator drew into it, from the art
    // marks beside the bundle, every box's words after one another.
    static std::string wordsOf(const std::string& folder, const std::string& file) {
        std::ifstream marks(std::string(std::getenv("SKYRUN_BUNDLE_DIR")) + "/.art-marks.txt");
        const std::string head = "text file " + folder + file + " ";
        std::string words;
        for (std::string line; std::getline(marks, line);) {
            const size_t bar = line.find(" | ");
            if (line.rfind(head, 0) == 0 && bar != std::string::npos)
                words += line.substr(bar + 3);
        }
        return words;
    }

    // The visible sprite under a node that shows a picture file, or null.
    static KTSprite* spriteShowing(KTNode* node, const char* folder, const char* file) {
        KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addImage(
            ResourceUtil::getInstance()->getImagePath(folder, file).c_str());
        auto* sprite = dynamic_cast<KTSprite*>(node);
        if (sprite && sprite->isVisible() && sprite->getTexture() == texture)
            return sprite;
        for (unsigned i = 0; node && node->isVisible() && i < node->getChildrenCount(); ++i)
            if (KTSprite* found = spriteShowing(
                    static_cast<KTNode*>(node->getChildren()->objectAtIndex(i)), folder, file))
                return found;
        return nullptr;
    }

    // The children of a node of a type, left to right.
    template <typename T>
    static std::vector<T*> childrenOf(KTNode* node) {
        std::vector<T*> found;
        for (unsigned i = 0; i < node->getChildrenCount(); ++i)
            if (auto* child = dynamic_cast<T*>(node->getChildren()->objectAtIndex(i)))
                found.push_back(child);
        std::sort(found.begin(), found.end(),
                  [](T* a, T* b) { return a->getPositionX() < b->getPositionX(); });
        return found;
    }

    TipLayer* openOffer(int kind) {
        TipLayer* tip = TipLayer::create(kind, true, -1, "");
        EXPECT_NE(tip, nullptr);
        if (tip)
            scene->addChild(tip, 100);
        run(0.6f); // pops in
        return tip;
    }
};

// The flash sale names its store price, and the amounts beside its goods are what buying it
// grants on a fresh save.
TEST_F(MoneyScreensTest, TheFlashSaleShowsItsPriceAndWhatItGives) {
    user().setIsCostFirstRelive(1);
    TipLayer* sale = hold(openOffer(1));
    ASSERT_NE(sale, nullptr);
    const char* folder = "images/Scene/Tip/SeckillBuy/";
    ASSERT_NE(spriteShowing(sale, folder, "seckill_des.png"), nullptr);
    const std::string price = storePrice(kFlashSaleProduct);
    EXPECT_NE(wordsOf(folder, "seckill_des.png").find(price), std::string::npos)
        << wordsOf(folder, "seckill_des.png") << " does not name " << price;

    // charge, more coins, red heart, coins: one amount under each, left to right.
    std::vector<int> shown;
    KTNode* board = spriteShowing(sale, folder, "seckill_multiply.png")->getParent();
    for (KTSprite* sign : childrenOf<KTSprite>(board)) {
        if (sign != spriteShowing(sign, folder, "seckill_multiply.png"))
            continue;
        const std::vector<KTLabelAtlas*> labels = childrenOf<KTLabelAtlas>(sign);
        ASSERT_EQ(labels.size(), 1u);
        shown.push_back(std::atoi(labels[0]->getString()));
    }
    ASSERT_EQ(shown.size(), 4u);

    const int gold = user().getGoldCount();
    const int charge = user().getUserInfoPromoteItemAcqNum(12);
    const int moreCoin = user().getUserInfoPromoteItemAcqNum(13);
    const int hearts = user().getUserInfoPromoteItemAcqNum(14);
    tap(centreOf(sale->getBuyItem()));
    EXPECT_EQ(dc()->getPayProductIndex(), kFlashSaleProduct);
    run(0.6f);
    EXPECT_EQ(sale->getParent(), nullptr) << "bought, the offer closes";
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(12) - charge, shown[0]);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(13) - moreCoin, shown[1]);
    EXPECT_EQ(user().getUserInfoPromoteItemAcqNum(14) - hearts, shown[2]);
    EXPECT_EQ(user().getGoldCount() - gold, shown[3]);
}

// The relive offer names the price of a relive, and its continue button asks the store for
// that very product.
TEST_F(MoneyScreensTest, TheReliveOfferShowsWhatItsContinueButtonCharges) {
    user().setIsCostFirstRelive(1);
    TipLayer* relive = hold(openOffer(0));
    ASSERT_NE(relive, nullptr);
    const char* folder = "images/Scene/Tip/Relive/";
    ASSERT_NE(spriteShowing(relive, folder, "relive_ttf_relive.png"), nullptr);
    const std::string price = storePrice(kReliveProduct);
    const std::string words = wordsOf(folder, "relive_ttf_relive.png");
    EXPECT_NE(words.find(price), std::string::npos) << words << " does not name " << price;
    EXPECT_EQ(words.find("门票"), std::string::npos) << "a relive takes no tickets: " << words;

    KTSprite* button = spriteShowing(relive, folder, "relive_btn_continue_up.png");
    ASSERT_NE(button, nullptr);
    tap(centreOf(button));
    EXPECT_EQ(dc()->getPayProductIndex(), kReliveProduct);
    EXPECT_TRUE(TipLayer::isPurchaseWaiting());
    run(0.3f);
    EXPECT_EQ(runStandIn.relives, std::vector<int>{0});
}

// Each pack of the coin and ticket shop shows how many coins or tickets it holds and its price,
// and a tap on it charges that price (the store's for a coin pack, coins for a ticket pack) and
// grants that amount.
TEST_F(MoneyScreensTest, EachPackOfTheCoinAndTicketShopShowsWhatItCostsAndGives) {
    user().setGoldCount(20000);
    CoinTicketShopLayer* shop = CoinTicketShopLayer::create(0);
    ASSERT_NE(shop, nullptr);
    scene->addChild(shop, 20);
    run(0.6f);
    for (bool coins : {true, false}) {
        shop->switchLabel(coins ? 0 : 1);
        run(0.1f);
        KTArray* buttons = coins ? shop->getCoinButtons() : shop->getTicketButtons();
        ASSERT_EQ(buttons->count(), coins ? 4u : 3u);
        for (unsigned i = 0; i < buttons->count(); ++i) {
            auto* button = static_cast<KTNode*>(buttons->objectAtIndex(i));
            const int id = button->getTag() - CoinTicketShopLayer::kButtonTagBase;
            SCOPED_TRACE(id);
            // The cell's labels stand over its picture.
            KTNode* cell = button->getParent()->getParent();
            const float left = button->getPositionX() - button->getContentSize().width / 2;
            const float right = left + button->getContentSize().width;
            auto inCell = [&](KTNode* n) {
                return n->getPositionX() >= left && n->getPositionX() <= right;
            };
            std::string amountText, priceText;
            for (KTLabelTTF* label : childrenOf<KTLabelTTF>(cell))
                if (inCell(label))
                    amountText += label->getString();
            for (KTLabelAtlas* label : childrenOf<KTLabelAtlas>(cell))
                if (inCell(label))
                    priceText += label->getString();
            EXPECT_NE(amountText.find(coins ? "金币" : "门票"), std::string::npos) << amountText;
            const int amount = std::atoi(amountText.c_str());
            const int price = std::atoi(priceText.c_str());
            EXPECT_GT(amount, 0) << amountText;
            EXPECT_GT(price, 0) << priceText;

            const int gold = user().getGoldCount();
            const int tickets = user().getTicket();
            tap(centreOf(button));
            if (coins) {
                EXPECT_EQ(storePrice(dc()->getPayProductIndex()), "¥" + priceText + ".00");
                run(0.3f); // the store answers; the pack is handed over
                EXPECT_EQ(user().getGoldCount() - gold, amount);
            } else {
                EXPECT_EQ(gold - user().getGoldCount(), price);
                EXPECT_EQ(user().getTicket() - tickets, amount);
            }
            EXPECT_FALSE(TipLayer::isPurchaseWaiting());
        }
    }
}

} // namespace
