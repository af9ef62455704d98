// The gift packages: each is paid in the simulated store and handed over once per payment, with
// its award list; the back button closes the panel once and brings the ready screen's view back.
#include "ShopScreensTestSupport.h"

#include "Classes/menus/PackageLayer.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "kite/menus/KTMenuItem.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

class PackageLayerTest : public shoptest::ShopScreensTest {
protected:
    void SetUp() override {
        ShopScreensTest::SetUp();
        drainReadyQueue();
    }
    void TearDown() override {
        drainReadyQueue();
        ShopScreensTest::TearDown();
    }
    static std::vector<int> drainReadyQueue() {
        std::vector<int> types;
        while (Message* m = MessageQueue::readyLayerQueue()->pop()) {
            types.push_back(m->getType());
            delete m;
        }
        return types;
    }
    PackageLayer* open() {
        PackageLayer* panel = PackageLayer::create();
        scene->addChild(panel);
        frame();
        return panel;
    }
    static KTMenuItem* button(KTNode* node, int tag) {
        if (auto* item = dynamic_cast<KTMenuItem*>(node); item && node->getTag() == tag)
            return item;
        for (unsigned int i = 0; node->getChildren() && i < node->getChildren()->count(); ++i)
            if (KTMenuItem* found =
                    button(static_cast<KTNode*>(node->getChildren()->objectAtIndex(i)), tag))
                return found;
        return nullptr;
    }
    struct Holdings {
        int coins, charge, coinBoost, hearts, clothes6;
        bool operator==(const Holdings&) const = default;
    };
    Holdings holdings() {
        return {user().getGoldCount(), user().getUserInfoPromoteItemAcqNum(12),
                user().getUserInfoPromoteItemAcqNum(13), user().getUserInfoPromoteItemAcqNum(14),
                user().getClothesCount(static_cast<ClothType>(6))};
    }
    void settle() { frames(4 * SimulatedStore::kAnswerDelayFrames); }
};

TEST_F(PackageLayerTest, EachPackageIsPaidBeforeItIsHandedOver) {
    startUp();
    int dummy = 0;
    dc()->setReadyLayer(reinterpret_cast<ReadyLayer*>(&dummy));
    user().setGoldCount(500);
    const Holdings start = holdings();
    PackageLayer* panel = open();
    EXPECT_TRUE(missingResources().empty()) << missingResources().front();

    // The big package: its store product, a wait box on the panel, nothing before the answer.
    panel->onBuyClicked(button(panel, 2000));
    EXPECT_EQ(dc()->getPayProductIndex(), PackageLayer::kBigPackageProduct);
    EXPECT_EQ(stand.waitBoxes, std::vector<KTNode*>{panel});
    EXPECT_EQ(holdings(), start);
    settle();
    EXPECT_EQ(holdings(), (Holdings{10500, start.charge + 10, start.coinBoost, start.hearts + 10,
                                    start.clothes6 + 1}));
    EXPECT_EQ(stand.tips.back(), "award2");
    EXPECT_EQ(dc()->getPayProductIndex(), -1);
    EXPECT_TRUE(PurchaseLedger::pending().empty());
    // The same success seen again hands nothing more over.
    frames(5);
    EXPECT_EQ(user().getGoldCount(), 10500);

    // The small package, twice: two payments, two hand-overs.
    for (int i = 0; i < 2; ++i) {
        panel->onBuyClicked(button(panel, 2001));
        EXPECT_EQ(dc()->getPayProductIndex(), PackageLayer::kSmallPackageProduct);
        settle();
    }
    EXPECT_EQ(holdings(), (Holdings{16500, start.charge + 12, start.coinBoost + 2,
                                    start.hearts + 12, start.clothes6 + 1}));
    EXPECT_EQ(stand.tips.back(), "award3");

    // A failed or cancelled payment gives nothing.
    const Holdings paid = holdings();
    for (StoreAnswer answer : {StoreAnswer::Fail, StoreAnswer::Cancel}) {
        SimulatedStore::getInstance()->setAnswer(answer);
        panel->onBuyClicked(button(panel, 2000));
        settle();
        EXPECT_EQ(holdings(), paid);
        EXPECT_FALSE(dc()->getIsPayBusy());
    }
}

TEST_F(PackageLayerTest, APaymentInterruptedBeforeTheHandOverIsKept) {
    startUp();
    PackageLayer* panel = open();
    panel->onBuyClicked(button(panel, 2001));
    // The store answers while the panel is already gone: the purchase waits in its save row.
    scene->removeChild(panel, true);
    settle();
    EXPECT_EQ(PurchaseLedger::pending(), std::vector<int>{PackageLayer::kSmallPackageProduct});
    EXPECT_EQ(data.rowsOnDisk()[DB_PENDING_PURCHASE], "7");
    const int coins = user().getGoldCount();
    PurchaseLedger::handOverLeftovers();
    EXPECT_EQ(user().getGoldCount(), coins + 3000);
    EXPECT_TRUE(PurchaseLedger::pending().empty());
}

TEST_F(PackageLayerTest, BackClosesOnceAndBringsTheViewBack) {
    startUp();
    int dummy = 0;
    dc()->setReadyLayer(reinterpret_cast<ReadyLayer*>(&dummy));
    PackageLayer* panel = hold(open());
    KTMenuItem* back = nullptr;
    // The back button is the only item without a package tag.
    std::vector<KTNode*> todo{panel};
    while (!todo.empty() && !back) {
        KTNode* n = todo.back();
        todo.pop_back();
        if (auto* item = dynamic_cast<KTMenuItem*>(n);
            item && n->getTag() != 2000 && n->getTag() != 2001)
            back = item;
        for (unsigned int i = 0; n->getChildren() && i < n->getChildren()->count(); ++i)
            todo.push_back(static_cast<KTNode*>(n->getChildren()->objectAtIndex(i)));
    }
    ASSERT_NE(back, nullptr);
    run(0.6f, 1.0f / 60);
    EXPECT_FLOAT_EQ(panel->getBoard()->getScale(), 1.0f);

    back->activate();
    EXPECT_FALSE(back->isEnabled());
    // A second press meets the disabled item.
    back->activate();
    EXPECT_EQ(drainReadyQueue(), std::vector<int>{ReadyLayerMsg_ViewBack});
    run(0.2f, 1.0f / 60);
    EXPECT_EQ(panel->getParent(), scene);
    run(0.2f, 1.0f / 60);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_FLOAT_EQ(panel->getBoard()->getScale(), 0.0f);

    // With no ready screen the panel still closes, and posts nothing.
    dc()->setReadyLayer(nullptr);
    PackageLayer* other = open();
    other->onBackClicked(nullptr);
    EXPECT_TRUE(drainReadyQueue().empty());
}

} // namespace
