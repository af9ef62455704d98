// The shop: its tabs and lists, selecting, buying and equipping goods, the prop levels with their
// MAX picture, the placements, and the shopkeepers' loop of blinks, talk and speech bubbles.
#include "ShopScreensTestSupport.h"

#include "Classes/menus/ShopLayer.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/scrollview/KTScrollView.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

// Each test opens a ShopLayer in a chosen mode on the shop screens' scene. Helpers read a cell's
// picture, load shop images and read the description label.
class ShopLayerTest : public shoptest::ShopScreensTest {
protected:
    // The mode is set before create because the layer's placement depends on it. The frame after
    // addChild runs the layer's first update.
    ShopLayer* open(int mode = 0) {
        dc()->setShopMode(mode);
        ShopLayer* shopLayer = ShopLayer::create();
        standIn();
        scene->addChild(shopLayer);
        frame();
        return shopLayer;
    }
    // The texture a cell shows in its normal state.
    static KTTexture2D* look(KTArray* cells, unsigned int index) {
        // Every cell is assumed to be a KTMenuItemSprite whose normal image is a KTSprite.
        auto* cell = static_cast<KTMenuItemSprite*>(cells->objectAtIndex(index));
        return static_cast<KTSprite*>(cell->getNormalImage())->getTexture();
    }
    // Going through the shared texture cache gives back the same texture object the layer drew
    // from that path, so the tests can compare pointers.
    static KTTexture2D* texture(const char* file) {
        return KTTextureCache::sharedTextureCache()->addImage(
            ResourceUtil::getInstance()->getImagePath("images/Scene/Shop/", file).c_str());
    }
    std::string descText(ShopLayer* shopLayer) {
        return shopLayer->getGoodsDescLabel()->getString();
    }
};

TEST_F(ShopLayerTest, TabsShowTheirListAndSelectTheFirstGoods) {
    startUp();
    ShopLayer* shopLayer = open();
    // front() is evaluated only when the check fails, which is when the list is not empty.
    EXPECT_TRUE(missingResources().empty()) << missingResources().front();
    extension::KTScrollView* lists[] = {shopLayer->getPropsScrollView(),
                                        shopLayer->getClothesScrollView(),
                                        shopLayer->getCoinsScrollView()};
    KTSprite* labels[] = {shopLayer->getPropsTabLabel(), shopLayer->getClothesTabLabel(),
                          shopLayer->getCoinsTabLabel()};
    // Eight props, eleven clothes on sale, four coin packs.
    EXPECT_FLOAT_EQ(shopLayer->getPropsContainer()->getContentSize().height, 142 + 122 * 2);
    // The clothes list is 110 for the first row plus 78 for each further one. For eleven clothes
    // that is 110 + 780 = 890.
    EXPECT_FLOAT_EQ(shopLayer->getClothesContainer()->getContentSize().height,
                    110 + 78 * (shop()->clothesGoods.size() - 1.0f));
    EXPECT_FLOAT_EQ(shopLayer->getCoinsContainer()->getContentSize().height, 120 + 126);
    const int firstIds[] = {shop()->propGoodsIds[0], shop()->clothesGoodsIds[0],
                            shop()->coinGoodsIds[0]};
    // The tabs are visited in the order 2, 1, 0, so the loop ends on tab 0, which the checks after
    // it depend on.
    for (int tab : {2, 1, 0}) {
        SCOPED_TRACE(tab);
        // Scrolled away, then the tab again: back at the top with its first goods selected.
        lists[tab]->setContentOffset(KTPoint(0, 0), false);
        // onTab is given the tab's button, the child tagged with the tab index under the board's
        // child tagged 9527.
        shopLayer->onTab(shopLayer->getBoard()->getChildByTag(9527)->getChildByTag(tab));
        EXPECT_EQ(shopLayer->getCurrentTab(), tab);
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(lists[other]->isVisible(), other == tab);
            EXPECT_EQ(lists[other]->isTouchEnabled(), other == tab);
            EXPECT_EQ(labels[other]->isVisible(), other == tab);
        }
        EXPECT_FLOAT_EQ(lists[tab]->getContentOffset().y,
                        lists[tab]->getViewSize().height -
                            lists[tab]->getContainer()->getContentSize().height);
        // The buy button is hidden only on the clothes tab, and the top-level button shows only on
        // the props tab.
        EXPECT_EQ(shopLayer->getBuyItem()->isVisible(), tab != 1);
        EXPECT_EQ(shopLayer->getTopLevelItem()->isVisible(), tab == 0);
        EXPECT_FALSE(shopLayer->getGetItem()->isVisible());
    }
    EXPECT_EQ(shopLayer->getSelectedPropId(), firstIds[0]);
    EXPECT_EQ(shopLayer->getSelectedClothesId(), firstIds[1]);
    EXPECT_EQ(shopLayer->getSelectedCoinId(), firstIds[2]);
    EXPECT_EQ(descText(shopLayer), shop()->propGoods[0]->description);
    // Out-of-range tabs change nothing.
    shopLayer->switchTab(3);
    shopLayer->switchTab(-1);
    EXPECT_EQ(shopLayer->getCurrentTab(), 0);
}

TEST_F(ShopLayerTest, SelectingHighlightsOneCellAndShowsItsText) {
    startUp();
    ShopLayer* shopLayer = open(1);
    // The down picture marks the selected cell, and every other cell shows the up picture.
    KTTexture2D* up = texture("goodsBg_rect_up.png");
    KTTexture2D* down = texture("goodsBg_rect_down.png");
    // In mode 1 the first prop cell starts selected.
    EXPECT_EQ(look(shopLayer->getPropCells(), 0), down);
    shopLayer->onGoodsCell(shopLayer->getPropCells()->objectAtIndex(4));
    EXPECT_EQ(shopLayer->getSelectedPropId(), shop()->propGoodsIds[4]);
    for (unsigned int i = 0; i < shopLayer->getPropCells()->count(); ++i)
        EXPECT_EQ(look(shopLayer->getPropCells(), i), i == 4 ? down : up) << i;
    EXPECT_EQ(descText(shopLayer), shop()->propGoods[4]->description);
    // A goods in no list highlights the first cell.
    shopLayer->selectGoods(77);
    EXPECT_EQ(look(shopLayer->getPropCells(), 0), down);

    shopLayer->switchTab(1);
    const int clothesId = shop()->clothesGoodsIds[2];
    shopLayer->onGoodsCell(shopLayer->getClothesCells()->objectAtIndex(2));
    // Clothes cells use the long-rectangle pictures.
    EXPECT_EQ(look(shopLayer->getClothesCells(), 2), texture("goodsBg_longrect_down.png"));
    // A clothes description comes from a text key built from the id. For id 5 the key is
    // "clothesRollTitles_05".
    EXPECT_EQ(descText(shopLayer),
              dc()->getText("clothesRollTitles_0" + std::to_string(clothesId)));
}

TEST_F(ShopLayerTest, TheEmbeddedShopDressesTheReadyScreensHero) {
    startUp();
    int dummy = 0;
    dc()->setReadyLayer(reinterpret_cast<ReadyLayer*>(&dummy));
    // The goods at index 3 are owned for good and worn before the shop opens.
    const GoodsClothesDomain& worn = *shop()->clothesGoods[3];
    user().changeClothesCount(worn.clothType, kClothesForGood, true);
    user().changeNowClothType(worn.clothType);
    ShopLayer* shopLayer = open(1);
    // With a ready layer set and mode 1, the shop is embedded: it has no close button, it is at
    // full scale from the start, and it stands at x 600.
    EXPECT_FALSE(shopLayer->getCloseItem()->isVisible());
    EXPECT_FLOAT_EQ(shopLayer->getBoard()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(shopLayer->getBoard()->getPositionX(), 600.0f);
    EXPECT_TRUE(stand.dressed.empty());
    // Clothes: tried on whether owned or not; the worn ones stay in the record.
    shopLayer->onTab(shopLayer->getBoard()->getChildByTag(9527)->getChildByTag(1));
    shopLayer->onGoodsCell(shopLayer->getClothesCells()->objectAtIndex(5));
    // The first entry is the clothes tab's initial selection, goods 0, and the second is the
    // tapped cell 5.
    EXPECT_EQ(stand.dressed, (std::vector<int>{shop()->clothesGoods[0]->clothType,
                                               shop()->clothesGoods[5]->clothType}));
    // Trying clothes on leaves the worn type in the save unchanged.
    EXPECT_EQ(user().getNowClothType(), worn.clothType);
    // Coins and props put the worn clothes back.
    shopLayer->onTab(shopLayer->getBoard()->getChildByTag(9527)->getChildByTag(2));
    EXPECT_EQ(stand.dressed.back(), worn.clothType);
    // The record is cleared so the next check shows that the props tab alone dresses the worn
    // clothes.
    stand.dressed.clear();
    shopLayer->onTab(shopLayer->getBoard()->getChildByTag(9527)->getChildByTag(0));
    EXPECT_EQ(stand.dressed, std::vector<int>{worn.clothType});
}

TEST_F(ShopLayerTest, ThePopUpShopGrowsInAndClosesAway) {
    startUp();
    int dummy = 0;
    dc()->setReadyLayer(reinterpret_cast<ReadyLayer*>(&dummy));
    // A mode nobody chose takes the pop-up placement too.
    ShopLayer* shopLayer = open(-1);
    EXPECT_TRUE(shopLayer->getCloseItem()->isVisible());
    EXPECT_FALSE(shopLayer->getGoodsDescLabel()->isVisible());
    // The pop-up board is centred at 400, half the window width, and starts below scale 0.2.
    EXPECT_FLOAT_EQ(shopLayer->getBoard()->getPositionX(), 400.0f);
    EXPECT_LT(shopLayer->getBoard()->getScale(), 0.2f);
    // Scale goes above 0.5 after 0.25 s and reaches exactly 1 after 0.55 s.
    run(0.25f, 1.0f / 60);
    EXPECT_GT(shopLayer->getBoard()->getScale(), 0.5f);
    run(0.3f, 1.0f / 60);
    EXPECT_FLOAT_EQ(shopLayer->getBoard()->getScale(), 1.0f);
    // No hero is dressed in the pop-up shop.
    shopLayer->switchTab(1);
    EXPECT_TRUE(stand.dressed.empty());

    EXPECT_EQ(dc()->getShopLayer(), shopLayer);
    // Closing takes it out of the scene, whose release destroys it and its registration.
    shopLayer->onClose(shopLayer->getCloseItem());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frame();
    EXPECT_EQ(dc()->getShopLayer(), nullptr);
}

TEST_F(ShopLayerTest, BuyingPropsUpToTheirMaxPicture) {
    startUp();
    // The prop is set to level 19, one short of 20, so one purchase reaches the top level.
    user().changePropLevel(shop()->propGoods[1]->propType, 19, true);
    user().setGoldCount(100000);
    ShopLayer* shopLayer = open();
    EXPECT_EQ(atlasText(shopLayer->getPropLevelLabels(), 1), "19");
    // The level label's parent is the icon, which changes to the MAX picture.
    auto* icon = static_cast<KTSprite*>(node(shopLayer->getPropLevelLabels(), 1)->getParent());
    const float iconX = icon->getPositionX();
    const KTRect iconRect = icon->getTextureRect();

    shopLayer->onGoodsCell(shopLayer->getPropCells()->objectAtIndex(1));
    const int price = shop()->getGoodsPrice(shop()->propGoodsIds[1]);
    shopLayer->onBuy(shopLayer->getBuyItem());
    EXPECT_EQ(user().getPropLevel(shop()->propGoods[1]->propType), 20);
    EXPECT_EQ(user().getGoldCount(), 100000 - price);
    // At 20: no number, the MAX picture in the same rectangle, 12 points to the right, once.
    EXPECT_FALSE(node(shopLayer->getPropLevelLabels(), 1)->isVisible());
    EXPECT_EQ(icon->getTexture(), texture("shop_MAXIcon.png"));
    EXPECT_EQ(icon->getTag(), 20);
    EXPECT_FLOAT_EQ(icon->getPositionX(), iconX + 12);
    EXPECT_EQ(icon->getTextureRect().size.width, iconRect.size.width);
    // A second refresh must not move the icon another 12 points.
    shopLayer->refreshPropLevels();
    EXPECT_FLOAT_EQ(icon->getPositionX(), iconX + 12);

    // Buying it again, or its top level, is refused with the tip and costs nothing.
    run(1.1f);
    shopLayer->onBuy(shopLayer->getBuyItem());
    shopLayer->onTopLevel(shopLayer->getTopLevelItem());
    // Both refusals record the same tip key, and no gold is taken for either.
    EXPECT_EQ(stand.tips,
              (std::vector<std::string>{"tip_string_proptoplevel", "tip_string_proptoplevel"}));
    EXPECT_EQ(user().getGoldCount(), 100000 - price);

    // With no coins another prop opens the no-coin popup and stays where it is.
    user().setGoldCount(0);
    shopLayer->onGoodsCell(shopLayer->getPropCells()->objectAtIndex(3));
    shopLayer->onBuy(shopLayer->getBuyItem());
    EXPECT_EQ(stand.noCoinTips, 1);
    EXPECT_EQ(user().getPropLevel(shop()->propGoods[3]->propType), 0);
    EXPECT_EQ(shopLayer->getSelectedPropId(), shop()->propGoodsIds[3]);
}

TEST_F(ShopLayerTest, ClothesCellsFollowCountsAndTheWornClothes) {
    startUp();
    const GoodsClothesDomain& limited = *shop()->clothesGoods[1];
    const GoodsClothesDomain& owned = *shop()->clothesGoods[2];
    const GoodsClothesDomain& bought = *shop()->clothesGoods[0];
    // One clothes item has five uses, one is owned for good, and the gold equals the price of the
    // third, so buying it leaves exactly 0.
    user().changeClothesCount(limited.clothType, 5, true);
    user().changeClothesCount(owned.clothType, kClothesForGood, true);
    user().setGoldCount(bought.price);
    ShopLayer* shopLayer = open();
    shopLayer->switchTab(1);
    auto shown = [&](KTArray* array, unsigned int i) { return node(array, i)->isVisible(); };
    // Not owned: buy only. Five uses: badge with 5 and equip. For good: equip, no badge.
    EXPECT_TRUE(shown(shopLayer->getClothesBuyItems(), 0));
    EXPECT_FALSE(shown(shopLayer->getClothesEquipItems(), 0));
    EXPECT_TRUE(shown(shopLayer->getClothesCountBadges(), 1));
    // The badge's number is the atlas label tagged 798.
    EXPECT_EQ(std::string(static_cast<KTLabelAtlas*>(
                              node(shopLayer->getClothesCountBadges(), 1)->getChildByTag(798))
                              ->getString()),
              "5");
    EXPECT_FALSE(shown(shopLayer->getClothesBuyItems(), 1));
    EXPECT_TRUE(shown(shopLayer->getClothesEquipItems(), 1));
    EXPECT_FALSE(shown(shopLayer->getClothesCountBadges(), 2));
    EXPECT_TRUE(shown(shopLayer->getClothesEquipItems(), 2));
    // None of the first three cells is marked as worn when the shop opens.
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_FALSE(shown(shopLayer->getClothesWornMarks(), i));

    // Equip moves the worn mark at once and saves it.
    shopLayer->onEquip(node(shopLayer->getClothesEquipItems(), 1));
    // Equipping writes the worn type to the save at once, stored as text.
    EXPECT_EQ(data.rowsOnDisk()[DB_NOW_CLOTH_TYPE], toString(static_cast<int>(limited.clothType)));
    // Equipping another item moves the worn mark to index 2 only.
    shopLayer->onEquip(node(shopLayer->getClothesEquipItems(), 2));
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(shown(shopLayer->getClothesWornMarks(), i), i == 2) << i;

    // Buying: owned for good, the buy button gives way to equip.
    shopLayer->onBuy(node(shopLayer->getClothesBuyItems(), 0));
    EXPECT_EQ(user().getClothesCount(bought.clothType), kClothesForGood);
    EXPECT_EQ(user().getGoldCount(), 0);
    EXPECT_FALSE(shown(shopLayer->getClothesBuyItems(), 0));
    EXPECT_TRUE(shown(shopLayer->getClothesEquipItems(), 0));
}

TEST_F(ShopLayerTest, ACoinPackBoughtHereIsHandedOverOnce) {
    startUp();
    ShopLayer* shopLayer = open();
    shopLayer->switchTab(2);
    const GoodsCoinDomain& pack = *shop()->coinGoods[1];
    shopLayer->onGoodsCell(shopLayer->getCoinCells()->objectAtIndex(1));
    EXPECT_EQ(descText(shopLayer), pack.description);
    const int coins = user().getGoldCount();
    // The purchase opens a wait box on the shop and credits nothing until the simulated store
    // answers.
    shopLayer->onBuy(shopLayer->getBuyItem());
    EXPECT_EQ(stand.waitBoxes, std::vector<KTNode*>{shopLayer});
    EXPECT_EQ(user().getGoldCount(), coins);
    // Four answer delays give the store time to answer and the shop time to credit.
    frames(4 * SimulatedStore::kAnswerDelayFrames);
    EXPECT_EQ(user().getGoldCount(), coins + pack.rewardValue);
    // The payment index goes back to -1 once the pack is handed over.
    EXPECT_EQ(dc()->getPayProductIndex(), -1);
    // Five more frames must not credit the pack a second time.
    frames(5);
    EXPECT_EQ(user().getGoldCount(), coins + pack.rewardValue);
    // A cancelled payment gives nothing.
    SimulatedStore::getInstance()->setAnswer(StoreAnswer::Cancel);
    // The test waits 1.1 s before the next purchase, and the cancelled payment leaves the gold
    // unchanged.
    run(1.1f);
    shopLayer->onBuy(shopLayer->getBuyItem());
    frames(4 * SimulatedStore::kAnswerDelayFrames);
    EXPECT_EQ(user().getGoldCount(), coins + pack.rewardValue);
}

// The top-level button sells the selected prop's top level through the store, as a product of
// its own, and the shop hands it over once.
TEST_F(ShopLayerTest, APropsTopLevelIsBoughtThroughTheStoreAndHandedOverOnce) {
    startUp();
    ShopLayer* shopLayer = open();
    const GoodsPropDomain& prop = *shop()->propGoods[2];
    shopLayer->onGoodsCell(shopLayer->getPropCells()->objectAtIndex(2));
    const int coins = user().getGoldCount();
    shopLayer->onTopLevel(shopLayer->getTopLevelItem());
    EXPECT_EQ(stand.waitBoxes, std::vector<KTNode*>{shopLayer});
    // The store product is kTopLevelFirstProduct plus the selected prop's index, here 2.
    EXPECT_EQ(dc()->getPayProductIndex(), ShopManager::kTopLevelFirstProduct + 2);
    frames(4 * SimulatedStore::kAnswerDelayFrames);
    EXPECT_EQ(user().getPropLevel(prop.propType), 20);
    // The cell shows its MAX picture.
    EXPECT_FALSE(node(shopLayer->getPropLevelLabels(), 2)->isVisible());
    EXPECT_EQ(dc()->getPayProductIndex(), -1);
    EXPECT_TRUE(PurchaseLedger::pending().empty());
    // The top level is paid through the store, so the gold is unchanged.
    EXPECT_EQ(user().getGoldCount(), coins);
}

// Real touches, on the menus' fixture: the hidden list takes none, and a drag that scrolls a
// list presses nothing.
class ShopTouchTest : public menustest::MenusTest {};

TEST_F(ShopTouchTest, TouchesReachOnlyTheShownListAndADragPressesNothing) {
    // The mode is set before create, as in open().
    DataCenter::getInstance()->setShopMode(0);
    ShopLayer* shopLayer = ShopLayer::create();
    scene->addChild(shopLayer);
    run(0.6f);
    auto cell = [](KTArray* cells, unsigned int i) {
        return centreOf(static_cast<KTNode*>(cells->objectAtIndex(i)));
    };
    // The shop opens on tab 0 with the clothes list hidden, so a tap on a clothes cell selects
    // nothing and the id stays -1.
    tap(cell(shopLayer->getClothesCells(), 0));
    EXPECT_EQ(shopLayer->getSelectedClothesId(), -1);

    tap(cell(shopLayer->getPropCells(), 2));
    EXPECT_EQ(shopLayer->getSelectedPropId(), ShopManager::getInstance()->propGoodsIds[2]);

    const KTPoint other = cell(shopLayer->getPropCells(), 1);
    // These are three touch events on cell 1, the last two 40 points higher. The drag must leave
    // cell 2 selected.
    send(0, other.x, other.y);
    send(1, other.x, other.y + 40);
    send(2, other.x, other.y + 40);
    EXPECT_EQ(shopLayer->getSelectedPropId(), ShopManager::getInstance()->propGoodsIds[2]);
}

TEST_F(ShopLayerTest, TheShopkeepersLoop) {
    // Texts that look like formats are shown as they stand.
    std::string table = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>";
    for (int i = 1; i <= 4; ++i)
        table += "<string name=\"nonsense_KZ_00" + std::to_string(i) + "\">KZ" + std::to_string(i) +
                 " %s%n 100%</string>";
    for (int i = 1; i <= 3; ++i)
        table += "<string name=\"nonsense_PX_00" + std::to_string(i) + "\">PX" + std::to_string(i) +
                 " %d%%</string>";
    table += "</resources>\n";
    // The generated table replaces the text file for this launch.
    startUp({{"doc/string_cn.xml", table}});
    // The random source is seeded again so the two pauses are reproducible.
    GameTools::getInstance()->seedRandom(7);
    ShopLayer* shopLayer = open(1);
    const float d1 = shopLayer->getFirstPause();
    const float d2 = shopLayer->getSecondPause();
    EXPECT_GE(d1, 3.0f);
    EXPECT_LE(d1, 7.0f);
    EXPECT_GE(d2, 3.0f);
    EXPECT_LE(d2, 7.0f);
    KTSprite* keeper = shopLayer->getLittleKeeper();
    KTSprite* small = shopLayer->getLittleKeeperBubble();
    KTSprite* large = shopLayer->getKeeperBubble();
    // A bubble's text is read only when it holds exactly one label; otherwise the text is empty.
    auto bubbleText = [](KTSprite* bubble) -> std::string {
        if (bubble->getChildrenCount() != 1)
            return "";
        return static_cast<KTLabelTTF*>(bubble->getChildren()->objectAtIndex(0))->getString();
    };
    auto isOneOf = [](const std::string& text, const char* prefix, int count, const char* tail) {
        for (int i = 1; i <= count; ++i)
            if (text == prefix + std::to_string(i) + tail)
                return true;
        return false;
    };

    float now = 0;
    // runTo advances in steps of 0.02 s until the summed time reaches the target.
    auto runTo = [&](float target) {
        while (now < target) {
            frame(0.02f);
            now += 0.02f;
        }
    };
    // Every pass: blinking for 3.2 s and the first pause, the small shopkeeper speaks and talks
    // for 2.4 s, the second pause, the large one speaks. A bubble pops, waits and shrinks in 2 s,
    // then drops its text.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // One pass lasts 5.6 s plus both pauses (3.2 s of blinking and 2.4 s of talk). With pauses
        // of 4 and 5, the second pass starts at 14.6 s.
        const float start = static_cast<float>(pass) * (5.6f + d1 + d2);
        // Each switch is checked 0.1 s before and 0.1 s after the time it is due.
        runTo(start + 3.2f + d1 - 0.1f);
        EXPECT_EQ(small->getChildrenCount(), 0u);
        runTo(start + 3.2f + d1 + 0.1f);
        EXPECT_TRUE(isOneOf(bubbleText(small), "KZ", 4, " %s%n 100%")) << bubbleText(small);
        // The small shopkeeper shows a frame while it talks.
        EXPECT_NE(keeper->displayFrame(), nullptr);
        // At 5.2 s, 2 s after the small bubble popped, it has shrunk to scale 0 and dropped its
        // text.
        runTo(start + 5.2f + d1 + 0.1f);
        EXPECT_EQ(small->getChildrenCount(), 0u);
        EXPECT_FLOAT_EQ(small->getScale(), 0.0f);
        runTo(start + 5.6f + d1 + d2 - 0.1f);
        EXPECT_EQ(large->getChildrenCount(), 0u);
        // The large bubble speaks only after the second pause, and its text must be one of the
        // three PX lines.
        runTo(start + 5.6f + d1 + d2 + 0.1f);
        EXPECT_TRUE(isOneOf(bubbleText(large), "PX", 3, " %d%%")) << bubbleText(large);
    }
}

} // namespace
