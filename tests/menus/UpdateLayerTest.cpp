// The upgrade panel: its lists, upgrading with coins, the no-coin and top-level refusals, clothes
// bought and equipped (saved as row 309), and the all-to-top-level store purchase with its
// restore.
#include "ShopScreensTestSupport.h"

#include "Classes/data/PlatformFacade.h"
#include "Classes/menus/ShopPopupScreens.h"
#include "Classes/toolkit/CustomNodes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/scrollview/KTScrollView.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/menus/KTMenuItem.h"
#include "kite/menus/KTMenuItemLabel.h"

using namespace kite;

namespace {

class UpdateLayerTest : public shoptest::ShopScreensTest {
protected:
    UpdateLayer* open() {
        UpdateLayer* panel = UpdateLayer::create();
        standIn();
        scene->addChild(panel);
        frame();
        return panel;
    }
    // The menu item of a tag in a list container.
    static KTMenuItem* item(KTNode* container, int tag) { return findItem(container, tag); }
    static KTMenuItem* findItem(KTNode* node, int tag) {
        if (auto* found = dynamic_cast<KTMenuItem*>(node); found && node->getTag() == tag)
            return found;
        for (unsigned int i = 0; node->getChildren() && i < node->getChildren()->count(); ++i) {
            auto* child = static_cast<KTNode*>(node->getChildren()->objectAtIndex(i));
            if (KTMenuItem* found = findItem(child, tag))
                return found;
        }
        return nullptr;
    }
    int clothesIndexOfType(ClothType type) {
        for (size_t i = 0; i < shop()->clothesGoods.size(); ++i)
            if (shop()->clothesGoods[i]->clothType == type)
                return static_cast<int>(i);
        return -1;
    }
};

// The props table of the bundle holds eight props: rows 37 below the top, 70 apart, 47 above the
// bottom; a single prop gives a container of 84 shown from the top of the 299-high view.
TEST_F(UpdateLayerTest, ContainerHeightsFollowTheGoods) {
    startUp();
    UpdateLayer* panel = open();
    ASSERT_EQ(shop()->propGoods.size(), 8u);
    EXPECT_FLOAT_EQ(panel->getPropContainer()->getContentSize().height, 574.0f);
    KTNode* first = node(panel->getPropRows(), 0);
    KTNode* last = node(panel->getPropRows(), 7);
    EXPECT_FLOAT_EQ(first->getPositionY(), 574.0f - 37.0f);
    EXPECT_FLOAT_EQ(last->getPositionY(), 47.0f);
    EXPECT_FLOAT_EQ(panel->getPropScrollView()->getContentOffset().y, 299.0f - 574.0f);
    EXPECT_FLOAT_EQ(panel->getClothesContainer()->getContentSize().height,
                    (shop()->clothesGoods.size() - 1) * 70.0f + 84.0f);
    EXPECT_TRUE(missingResources().empty()) << missingResources().front();
}

TEST_F(UpdateLayerTest, OnePropGivesAContainerOf84) {
    startUp({{"data/db/shopDate.dat", ""}});
    // An empty table: the panel builds with empty lists and selects nothing.
    UpdateLayer* empty = open();
    EXPECT_EQ(empty->getSelectedPropId(), -1);
    empty->switchTab(1);
    EXPECT_EQ(empty->getSelectedClothesId(), -1);
    empty->removeFromParentAndCleanup(true);

    ShopManager::purgeInstance();
    shop()->propGoods.clear();
    shop()->propGoodsIds.clear();
    auto goods = std::make_unique<GoodsPropDomain>();
    goods->id = 4;
    goods->propType = static_cast<PropType>(5);
    goods->image =
        ResourceUtil::getInstance()->getImagePath("images/Scene/Shop/", "shop_prop_004.png");
    goods->prices = {100};
    shop()->propGoods.push_back(std::move(goods));
    shop()->propGoodsIds.push_back(4);
    UpdateLayer* panel = open();
    EXPECT_FLOAT_EQ(panel->getPropContainer()->getContentSize().height, 84.0f);
    EXPECT_FLOAT_EQ(node(panel->getPropRows(), 0)->getPositionY(), 84.0f - 37.0f);
    EXPECT_FLOAT_EQ(panel->getPropScrollView()->getContentOffset().y, 299.0f - 84.0f);
    EXPECT_EQ(panel->getSelectedPropId(), 4);
}

TEST_F(UpdateLayerTest, LevelsPricesAndTheTopLevel) {
    startUp();
    user().changePropLevel(static_cast<PropType>(1), 20, true);
    user().changePropLevel(static_cast<PropType>(2), 10, true);
    user().setGoldCount(100000);
    UpdateLayer* panel = open();
    // Goods 0 (prop 1) at 20: MAX at price 0 and a full bar; goods 1 (prop 2) at 10: half.
    EXPECT_EQ(atlasText(panel->getPropLevelLabels(), 0), "20");
    EXPECT_EQ(atlasText(panel->getPropPriceLabels(), 0), "0");
    EXPECT_FLOAT_EQ(
        static_cast<KTProgressTimer*>(node(panel->getPropLevelBars(), 0))->getPercentage(), 100);
    EXPECT_FLOAT_EQ(
        static_cast<KTProgressTimer*>(node(panel->getPropLevelBars(), 1))->getPercentage(), 50);
    EXPECT_EQ(atlasText(panel->getPropPriceLabels(), 1), toString(shop()->getGoodsPrice(1)));
    EXPECT_EQ(atlasText(panel->getPropLevelLabels(), 2), "0");

    // Upgrading the prop at 20 is refused with its tip and costs nothing.
    panel->onBuyClicked(item(panel->getPropContainer(), 2000));
    EXPECT_EQ(stand.tips, std::vector<std::string>{"tip_string_proptoplevel"});
    EXPECT_EQ(user().getGoldCount(), 100000);

    // Goods 2 (prop 3) from 0 to 1 for its first price; its row and the bar follow at once, and
    // the row is selected too, as the press reaches both menus.
    const int price = shop()->getGoodsPrice(2);
    KTMenuItem* upgrade = item(panel->getPropContainer(), 2002);
    panel->onBuyClicked(upgrade);
    EXPECT_EQ(user().getPropLevel(static_cast<PropType>(3)), 1);
    EXPECT_EQ(user().getGoldCount(), 100000 - price);
    EXPECT_EQ(atlasText(panel->getPropLevelLabels(), 2), "1");
    EXPECT_EQ(atlasText(panel->getPropPriceLabels(), 2), toString(shop()->getGoodsPrice(2)));
    EXPECT_EQ(data.rowsOnDisk()[DB_PROPS].has_value(), true);
    // The touch delay keeps the button off for a second.
    EXPECT_FALSE(upgrade->isEnabled());
    run(1.1f);
    EXPECT_TRUE(upgrade->isEnabled());
}

TEST_F(UpdateLayerTest, ShortOfCoinsOpensTheNoCoinPopupAndKeepsEverything) {
    startUp();
    user().changePropLevel(static_cast<PropType>(1), 7, true);
    user().setGoldCount(100);
    UpdateLayer* panel = open();
    ASSERT_GT(shop()->getGoodsPrice(0), 100);
    panel->onBuyClicked(item(panel->getPropContainer(), 2000));
    EXPECT_EQ(stand.noCoinTips, 1);
    EXPECT_EQ(user().getPropLevel(static_cast<PropType>(1)), 7);
    EXPECT_EQ(user().getGoldCount(), 100);
    EXPECT_EQ(atlasText(panel->getPropLevelLabels(), 0), "7");
}

TEST_F(UpdateLayerTest, ClothesBoughtAndEquipped) {
    startUp();
    const GoodsClothesDomain& first = *shop()->clothesGoods[0];
    const GoodsClothesDomain& second = *shop()->clothesGoods[1];
    user().changeClothesCount(second.clothType, 3, true);
    user().setGoldCount(first.price);
    int dummy = 0;
    dc()->setReadyLayer(reinterpret_cast<ReadyLayer*>(&dummy));
    UpdateLayer* panel = open();

    // Clothes tab: the first costume is tried on the hero, the worn one is unchanged.
    panel->onTabClicked(item(panel, 1));
    EXPECT_EQ(panel->getCurTab(), 1);
    EXPECT_TRUE(panel->getClothesScrollView()->isVisible());
    EXPECT_FALSE(panel->getPropScrollView()->isVisible());
    EXPECT_FALSE(panel->getAllTopLevelItem()->isVisible());
    EXPECT_EQ(panel->getSelectedClothesId(), first.id);
    EXPECT_EQ(stand.dressed, std::vector<int>{first.clothType});
    EXPECT_EQ(user().getNowClothType(), ClothType_Default);

    // Not owned: buy only; 3 uses: badge with 3 and equip.
    EXPECT_TRUE(node(panel->getClothesBuyItems(), 0)->isVisible());
    EXPECT_FALSE(node(panel->getClothesEquipItems(), 0)->isVisible());
    KTNode* badge = node(panel->getClothesCountMarks(), 1);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(std::string(static_cast<KTLabelAtlas*>(badge->getChildByTag(798))->getString()), "3");
    EXPECT_FALSE(node(panel->getClothesBuyItems(), 1)->isVisible());
    EXPECT_TRUE(node(panel->getClothesEquipItems(), 1)->isVisible());

    // Equipping the second: the worn mark moves there and row 309 holds it; the row is selected.
    KTMenuItem* equip = item(panel->getClothesContainer(), second.id + 3000);
    panel->onRowClicked(item(panel->getClothesContainer(), second.id + 1000));
    panel->onEquipClicked(equip);
    EXPECT_EQ(user().getNowClothType(), second.clothType);
    EXPECT_EQ(data.rowsOnDisk()[DB_NOW_CLOTH_TYPE], toString(static_cast<int>(second.clothType)));
    EXPECT_TRUE(node(panel->getClothesWornMarks(), 1)->isVisible());
    EXPECT_FALSE(node(panel->getClothesWornMarks(), 0)->isVisible());
    EXPECT_EQ(stand.dressed.back(), second.clothType);

    // Buying the first with exactly its price: owned for good, equip only, and worn at once.
    panel->onBuyClicked(item(panel->getClothesContainer(), first.id + 2000));
    EXPECT_EQ(user().getGoldCount(), 0);
    EXPECT_EQ(user().getClothesCount(first.clothType), kClothesForGood);
    EXPECT_FALSE(node(panel->getClothesBuyItems(), 0)->isVisible());
    EXPECT_TRUE(node(panel->getClothesEquipItems(), 0)->isVisible());
    EXPECT_FALSE(node(panel->getClothesCountMarks(), 0)->isVisible());
    EXPECT_EQ(user().getNowClothType(), first.clothType);
    EXPECT_TRUE(node(panel->getClothesWornMarks(), 0)->isVisible());
    EXPECT_FALSE(node(panel->getClothesWornMarks(), 1)->isVisible());
    // The game's popups, which the panel installed, reach it the same way.
    ASSERT_NE(dynamic_cast<ShopPopupScreens*>(installed), nullptr);
    installed->equipClothes(second.id);
    EXPECT_EQ(user().getNowClothType(), second.clothType);
    EXPECT_TRUE(node(panel->getClothesWornMarks(), 1)->isVisible());
    // Owned for good: a second purchase is refused with its tip.
    panel->onBuyClicked(item(panel->getClothesContainer(), first.id + 2000));
    EXPECT_EQ(stand.tips.back(), "tip_string_acqedclothes");
}

TEST_F(UpdateLayerTest, AllToTopLevelThroughTheStoreAndItsRestore) {
    startUp();
    UpdateLayer* panel = open();
    panel->onAllTopLevelClicked(panel->getAllTopLevelItem());
    ASSERT_EQ(stand.waitBoxes, std::vector<KTNode*>{panel});
    EXPECT_EQ(dc()->getPayProductIndex(), 0);
    EXPECT_EQ(user().getPropLevel(static_cast<PropType>(1)), 0);
    frames(4 * SimulatedStore::kAnswerDelayFrames);
    for (const auto& goods : shop()->propGoods)
        EXPECT_EQ(user().getPropLevel(goods->propType), 20);
    EXPECT_EQ(atlasText(panel->getPropLevelLabels(), 7), "20");
    EXPECT_EQ(atlasText(panel->getPropPriceLabels(), 7), "0");
    EXPECT_EQ(dc()->getPayProductIndex(), -1);
    EXPECT_TRUE(PurchaseLedger::pending().empty());
    // The success flag is the wait box's to clear; the panel looks again every frame but the
    // purchase's record is gone, so nothing more is handed over.
    EXPECT_TRUE(dc()->getIsPaySucceed());

    // All props at the top: the button does nothing but click.
    stand.waitBoxes.clear();
    run(1.1f);
    panel->onAllTopLevelClicked(panel->getAllTopLevelItem());
    EXPECT_TRUE(stand.waitBoxes.empty());

    // A fresh install restores the purchase from the store: every prop at 20 again.
    for (const auto& goods : shop()->propGoods)
        user().changePropLevel(goods->propType, -20, true);
    PlatformFacade::getInstance()->restorePurchases();
    frames(4 * SimulatedStore::kAnswerDelayFrames);
    for (const auto& goods : shop()->propGoods)
        EXPECT_EQ(user().getPropLevel(goods->propType), 20);
    EXPECT_EQ(atlasText(panel->getPropLevelLabels(), 0), "20");
}

TEST_F(UpdateLayerTest, ASuccessWithoutItsOwnRecordHandsNothingOver) {
    startUp();
    UpdateLayer* panel = open();
    // Another screen's product succeeded: the panel leaves it and the index alone.
    dc()->setPayProductIndex(3);
    dc()->setIsPaySucceed(true);
    frames(2);
    EXPECT_EQ(dc()->getPayProductIndex(), 3);
    // Product 0 flagged as paid but the store recorded no such purchase: nothing is handed over.
    dc()->setPayProductIndex(0);
    frames(2);
    EXPECT_EQ(user().getPropLevel(static_cast<PropType>(1)), 0);
    EXPECT_EQ(atlasText(panel->getPropLevelLabels(), 0), "0");
    // A failed payment hands nothing over either.
    SimulatedStore::getInstance()->setAnswer(StoreAnswer::Fail);
    panel->onAllTopLevelClicked(panel->getAllTopLevelItem());
    frames(4 * SimulatedStore::kAnswerDelayFrames);
    EXPECT_EQ(user().getPropLevel(static_cast<PropType>(1)), 0);
    EXPECT_FALSE(dc()->getIsPayBusy());
}

TEST_F(UpdateLayerTest, LeavingClearsTheRegistration) {
    startUp();
    UpdateLayer* panel = open();
    EXPECT_EQ(dc()->getUpdateLayer(), panel);
    scene->removeChild(panel, true);
    EXPECT_EQ(dc()->getUpdateLayer(), nullptr);
    // A delivery now refreshes no panel.
    user().changePropLevel(static_cast<PropType>(1), 1, true);
}

} // namespace
