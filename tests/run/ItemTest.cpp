/*
 * Checks the item manager behind the run's items on a built map. It covers loading the item table,
 * taking sprites from the pool and returning them, collision rectangles and anchors, obstacle
 * pictures per theme, and the random kinds a laid shape turns into. Sprites come from
 * getItemFromPool, createItem or createShapeItems, and each test recycles what it took so the
 * shared pool stays consistent for the next one. Random outcomes are checked by laying shape 1
 * many times in bounded loops.
 */
#include "RunTestSupport.h"

#include "Classes/run/ItemSprite.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/base/KTArray.h"
#include "kitetest/LogCapture.h"
#include "tools/dbwriter/GameDataWriter.h"

using runtest::RunWorldTest;
using namespace kite;

namespace {

class ItemTest : public RunWorldTest {
protected:
    void SetUp() override {
        RunWorldTest::SetUp();
        buildMap();
    }
    void TearDown() override {
        // Magnets the tests left lying (never laid on the map) go back first.
        if (ItemSprite* magnet = items()->getItemOnMap(ItemType_Magnet))
            items()->recycleItem(magnet);
        RunWorldTest::TearDown();
    }
    ItemManager* items() { return ItemManager::getInstance(); }
    // The kinds of a laid shape, recycling its items.
    std::vector<int> layAndRecycle(int shapeId) {
        std::vector<int> kinds;
        KTArray* laid = items()->createShapeItems(shapeId);
        for (unsigned int i = 0; i < laid->count(); ++i) {
            auto* item = static_cast<ItemSprite*>(laid->objectAtIndex(i));
            kinds.push_back(item->domain.getType());
            // Magnets are not recycled, so the manager still counts one on the map; recycling it
            // would clear getItemOnMap and let the next lay draw another.
            if (item->domain.getType() != ItemType_Magnet)
                items()->recycleItem(item);
        }
        return kinds;
    }
    static bool has(const std::vector<int>& kinds, int kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }
};

} // namespace

TEST_F(ItemTest, TheItemTableHoldsEveryKind) {
    // Kinds 0 through 11 all need a record; the ASSERT stops at the first missing one.
    for (int kind = 0; kind <= 11; ++kind)
        ASSERT_NE(items()->getItemDomain(kind), nullptr) << kind;
    const ItemDomain* bigCoin = items()->getItemDomain(ItemType_BigCoin);
    EXPECT_EQ(bigCoin->getValue(), 10);
    EXPECT_EQ(bigCoin->getCoinRankValue(), 100);
    EXPECT_EQ(bigCoin->getImageName(), "images/Scene/MainGame/item/item_bigcoin.png");
}

TEST_F(ItemTest, ATableKeepsTheFirstRecordOfAKindAndAnEmptyOneGivesNothing) {
    // Writes a table in the loader's layout: a short record count, then for each record a short
    // kind, a picture name and two shorts, the first of which the test reads back as the value.
    // Both records share kind 1.
    GameDataWriter w;
    w.writeShort(2);
    w.writeShort(1).writeString("item_bigcoin.png").writeShort(7).writeShort(70);
    w.writeShort(1).writeString("item_heart.png").writeShort(9).writeShort(90);
    const std::string path = root + "/items.dat";
    ASSERT_TRUE(w.saveTo(path));
    ItemManager* manager = items();
    manager->itemDomains.clear();
    manager->loadItemData(path);
    // Only one entry for kind 1 remains, and its value of 7 shows that the first record won over
    // the second's 9.
    ASSERT_EQ(manager->itemDomains.size(), 1u);
    EXPECT_EQ(manager->getItemDomain(1)->getValue(), 7);

    GameDataWriter empty;
    // A count of zero loads no records.
    empty.writeShort(0);
    ASSERT_TRUE(empty.saveTo(path));
    manager->itemDomains.clear();
    manager->loadItemData(path);
    EXPECT_TRUE(manager->itemDomains.empty());
    // A kind without a record is refused with its number in the log.
    kitetest::captureLog();
    // With the table empty, kind 3 has no record, so both the pool and createItem refuse it.
    EXPECT_EQ(manager->getItemFromPool(3, true), nullptr);
    EXPECT_EQ(manager->createItem(3, false), nullptr);
    EXPECT_NE(kitetest::capturedLog().find("kind 3"), std::string::npos);
}

TEST_F(ItemTest, ARecycledItemComesBackReset) {
    ItemSprite* item = items()->getItemFromPool(ItemType_BigCoin, true);
    ASSERT_NE(item, nullptr);
    item->setRotation(33);
    item->setTag(55);
    item->setIsHit(true);
    items()->recycleItem(item);
    // Pool size after the return, so taking the item out again must lower it by one.
    const size_t pooled = items()->poolSize();
    // Asking for a different kind hands back the same sprite retyped, which shows the pool is
    // shared across kinds.
    ItemSprite* again = items()->getItemFromPool(ItemType_HighObstacle, false);
    EXPECT_EQ(again, item);
    EXPECT_EQ(items()->poolSize(), pooled - 1);
    EXPECT_EQ(again->domain.getType(), ItemType_HighObstacle);
    EXPECT_FLOAT_EQ(again->getRotation(), 0);
    EXPECT_EQ(again->getTag(), -1);
    EXPECT_FALSE(again->getIsHit());
    EXPECT_EQ(again->numberOfRunningActions(), 0u);
    // The hit rectangle is the high obstacle's, so the table rectangle of the new kind replaces
    // the old one.
    EXPECT_TRUE(again->domain.getHitRect().equals(KTRect(16, 0, 22, 185)));
    items()->recycleItem(again);
}

TEST_F(ItemTest, CollisionRectanglesFollowTheAnchors) {
    ItemSprite* pig = items()->getItemFromPool(ItemType_BombPig, false);
    items()->setItemAnchor(pig);
    pig->setContentSize(KTSize(100, 90));
    pig->setPosition(KTPoint(450, 200));
    EXPECT_TRUE(pig->getCollisionRect().equals(KTRect(450, 200, 50, 135)));
    // The bomb pig draws its effects on the road node.
    EXPECT_EQ(pig->effectParent, map->getMainBgNode());

    ItemSprite* board = items()->getItemFromPool(ItemType_HighObstacle, false);
    board->setContentSize(KTSize(60, 110));
    board->setPosition(KTPoint(300, 55));
    // 256 equals 300 − 60 + 16, and 55 is the position's y plus the table rectangle's y of 0; the
    // width and height are the table's 22 by 185.
    EXPECT_TRUE(board->getCollisionRect().equals(KTRect(256, 55, 22, 185)));
    // Kinds outside 7, 8, 10 and 11 keep the table's rectangle.
    board->domain.setHitRect(KTRect(1, 2, 3, 4));
    board->setHitRectByType(9);
    EXPECT_TRUE(board->domain.getHitRect().equals(KTRect(1, 2, 3, 4)));
    items()->recycleItem(pig);
    items()->recycleItem(board);
}

TEST_F(ItemTest, ObstaclesTakeTheThemesPictureAndStandOnTheirCorner) {
    // The theme is set first because the obstacle picture checked below is the hill one.
    DataCenter::getInstance()->getCurRankDomain()->setCurMapType(MapType_Hill);
    ItemSprite* low = items()->getItemFromPool(ItemType_LowObstacle, false);
    low->domain.setOffSet(KTPoint(100, 0));
    items()->setObstacleImage(low);
    items()->setItemAnchor(low);
    // The hill picture: its frame of the run's item sheet, or the file when no sheet holds it.
    KTSpriteFrame* hill = ResourceUtil::getInstance()->getPictureFrame(
        "images/Scene/MainGame/item/", "item_hillobjlow.png");
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(low->getTexture(), hill->getTexture());
    EXPECT_TRUE(low->getTextureRect().equals(hill->getRect()));
    EXPECT_EQ(low->getAnchorPoint().x, 1);
    EXPECT_EQ(low->getAnchorPoint().y, 0);
    // With the anchor at (1, 0), the stored x offset has grown by half the content width.
    EXPECT_FLOAT_EQ(low->domain.getOffSet().x, 100 + low->getContentSize().width / 2);
    items()->recycleItem(low);
}

TEST_F(ItemTest, OnlyOneMagnetLiesOnTheMapAtATime) {
    // Shape 1's fifth point may become any of kinds 1 to 6.
    std::vector<int> kinds;
    int shapes = 0;
    // Kinds are drawn at random, so shape 1 is laid until a magnet appears, up to 400 tries.
    while (!has(kinds, ItemType_Magnet) && shapes < 400) {
        kinds = layAndRecycle(1);
        ++shapes;
    }
    ASSERT_TRUE(has(kinds, ItemType_Magnet));
    ItemSprite* magnet = items()->getItemOnMap(ItemType_Magnet);
    ASSERT_NE(magnet, nullptr);
    // The level's item counter records the magnet that was laid.
    EXPECT_GE(DataCenter::getInstance()->getCurRankDomain()->getItemCounts()[ItemType_Magnet], 1);
    // While that magnet lies on the map, 300 more lays never draw another.
    for (int i = 0; i < 300; ++i)
        ASSERT_FALSE(has(layAndRecycle(1), ItemType_Magnet));
    // Returning it frees the slot, after which magnets can be drawn again.
    items()->recycleItem(magnet);
    EXPECT_EQ(items()->getItemOnMap(ItemType_Magnet), nullptr);
    bool again = false;
    for (int i = 0; i < 400 && !again; ++i)
        again = has(layAndRecycle(1), ItemType_Magnet);
    EXPECT_TRUE(again);
}

TEST_F(ItemTest, LifeComesOnlyWhileTheHeroIsHurt) {
    // At 5 hit points no heart is drawn in 300 lays; at 2 hit points one must appear within 400.
    hero()->setHp(5);
    for (int i = 0; i < 300; ++i)
        ASSERT_FALSE(has(layAndRecycle(1), ItemType_Heart));
    hero()->setHp(2);
    bool life = false;
    for (int i = 0; i < 400 && !life; ++i)
        life = has(layAndRecycle(1), ItemType_Heart);
    EXPECT_TRUE(life);
}

TEST_F(ItemTest, AShapeOfOneKindLaysThatKindEverywhere) {
    KTArray* laid = items()->createShapeItemsOfType(1, ItemType_BigCoin);
    // Shape 1 has eight slots, and every one takes the forced kind.
    ASSERT_EQ(laid->count(), 8u);
    for (unsigned int i = 0; i < laid->count(); ++i) {
        auto* item = static_cast<ItemSprite*>(laid->objectAtIndex(i));
        EXPECT_EQ(item->domain.getType(), ItemType_BigCoin);
        items()->recycleItem(item);
    }
}

TEST_F(ItemTest, IdleAnimationsRunByKind) {
    ItemSprite* clothes = items()->getItemFromPool(ItemType_Clothes, true);
    // Clothes bob with a tagged action; coins run exactly one action and draw from the map's coin
    // batch texture; hearts run no action.
    EXPECT_NE(clothes->getActionByTag(ItemSprite::kClothesBobTag), nullptr);
    ItemSprite* coin = items()->getItemFromPool(ItemType_Coin, true);
    EXPECT_EQ(coin->numberOfRunningActions(), 1u);
    EXPECT_EQ(coin->getTexture(), map->coinBatch->getTexture());
    ItemSprite* life = items()->getItemFromPool(ItemType_Heart, true);
    EXPECT_EQ(life->numberOfRunningActions(), 0u);
    for (ItemSprite* item : {clothes, coin, life})
        items()->recycleItem(item);
}
