#include "HeroTestSupport.h"

#include "Classes/data/UserDomain.h"

using herotest::drainMessages;
using herotest::HeroFixture;
using namespace kite;

namespace {

constexpr int kCoverTag = 1014;

class HeroEffectsTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        standHero(2, true, 1);
        hero()->setMaxHp(3);
    }
    // The hero takes an item of a kind (as the collision pass hands it on).
    void take(int kind) {
        ItemSprite* item = ItemManager::getInstance()->createItem(kind, false);
        ASSERT_NE(item, nullptr);
        hero()->applyItem(item);
    }
    std::string hud() { return drainMessages(MessageQueue::topLayerQueue()); }
};

} // namespace

TEST_F(HeroEffectsTest, PowerItemsStartTheirTimersAndTimeOut) {
    MajorRole* h = hero();
    // Magnet: the magnet clothes for the magnet time, then the worn clothes again.
    take(ItemType_Magnet);
    EXPECT_TRUE(h->magnetFlag);
    EXPECT_EQ(h->getDress(), 15);
    EXPECT_EQ(hud(), "26:3 30:0@8");
    runFor(7.9f);
    EXPECT_TRUE(h->magnetFlag);
    runFor(0.2f);
    EXPECT_FALSE(h->magnetFlag);
    EXPECT_EQ(h->getDress(), 0);

    // Bottle: giant for the giant time, then two seconds of invincibility.
    take(ItemType_PowerBottle);
    EXPECT_TRUE(h->isGiantOnly());
    EXPECT_FLOAT_EQ(h->getScale(), 1.0f);
    EXPECT_EQ(hud(), "26:6 30:1@6");
    runFor(5.9f);
    EXPECT_TRUE(h->giantFlag);
    runFor(0.2f);
    EXPECT_FALSE(h->giantFlag);
    EXPECT_FLOAT_EQ(h->getScale(), 0.8f);
    EXPECT_TRUE(h->getIsInvincible());
    runFor(2.1f);
    EXPECT_FALSE(h->getIsInvincible());
    EXPECT_EQ(h->getChildByTag(kCoverTag), nullptr);

    // Shield: the shield clothes with no time, and two seconds of invincibility with the cover.
    take(ItemType_Shield);
    EXPECT_EQ(h->getDress(), 17);
    EXPECT_NE(h->getChildByTag(kCoverTag), nullptr);
    EXPECT_EQ(hud(), "26:5 30:2@-1");
    runFor(2.1f);
    EXPECT_FALSE(h->getIsInvincible());
    EXPECT_EQ(h->getDress(), 17);

    // Life: one more hit point below the maximum, only the sound at it.
    take(ItemType_Heart);
    EXPECT_EQ(h->getHp(), 2);
    EXPECT_EQ(hud(), "5");
    h->setHp(3);
    take(ItemType_Heart);
    EXPECT_EQ(h->getHp(), 3);
    EXPECT_EQ(hud(), "");

    // Coins add their value.
    const int coins = h->getCoins();
    take(ItemType_Coin);
    take(ItemType_BigCoin);
    EXPECT_EQ(h->getCoins(), coins + 1 + 10);
}

TEST_F(HeroEffectsTest, PowersStack) {
    MajorRole* h = hero();
    // A bottle while the shield clothes are worn loses the shield and ends invincibility.
    take(ItemType_Shield);
    hud();
    take(ItemType_PowerBottle);
    EXPECT_EQ(hud(), "31:2 26:6 30:1@6");
    EXPECT_TRUE(h->giantFlag);
    // Invincibility started while giant keeps the giant's flag past its own end.
    h->startInvincible(1.0f);
    runFor(1.1f);
    EXPECT_TRUE(h->getIsInvincible());
    EXPECT_EQ(h->getChildByTag(kCoverTag), nullptr);
    // A magnet while giant does nothing at all; a shield only plays its sound.
    take(ItemType_Magnet);
    take(ItemType_Shield);
    EXPECT_FALSE(h->magnetFlag);
    EXPECT_EQ(hud(), "");
    // A second bottle restarts the giant time.
    runFor(3);
    take(ItemType_PowerBottle);
    runFor(4);
    EXPECT_TRUE(h->giantFlag);
    runFor(2.1f);
    EXPECT_FALSE(h->giantFlag);
    hud();

    // A shield while already invincible keeps the running timer.
    h->startInvincible(5.0f);
    runFor(3);
    take(ItemType_Shield);
    runFor(2.1f);
    EXPECT_FALSE(h->getIsInvincible());
    // A magnet replaces the shield clothes (and says so); a shield ends the magnet.
    hud();
    take(ItemType_Magnet);
    EXPECT_EQ(hud(), "31:2 26:3 30:0@8");
    EXPECT_EQ(h->getDress(), 15);
    take(ItemType_Shield);
    EXPECT_FALSE(h->magnetFlag);
    EXPECT_EQ(h->getDress(), 17);
    runFor(9);
    EXPECT_EQ(h->getDress(), 17) << "the cancelled magnet timer never ends the shield";
}

TEST_F(HeroEffectsTest, VehicleTwinStatesAndTheOutfitItem) {
    MajorRole* h = hero();
    const int pairs[][2] = {{2, 12}, {3, 13}, {4, 14}, {19, 15}, {20, 16}, {21, 17}};
    for (const auto& pair : pairs) {
        h->setIsDriving(false);
        h->setState(pair[0]);
        h->enterVehicle(1);
        EXPECT_EQ(h->getState(), pair[1]);
        EXPECT_TRUE(h->getIsDriving());
        EXPECT_EQ(h->getVehicleId(), 1);
        h->leaveVehicle();
        EXPECT_EQ(h->getState(), pair[0]);
        EXPECT_FALSE(h->getIsDriving());
    }
    EXPECT_EQ(drainMessages(MessageQueue::mapLayerQueue()), "63 63 63 63 63 63");
    // No vehicle while giant.
    h->startGiant(5);
    h->enterVehicle(0);
    EXPECT_FALSE(h->getIsDriving());
    h->endGiant(false);
    // The clothes item puts the outfit back on.
    h->setIsFormOn(false);
    take(ItemType_Clothes);
    EXPECT_TRUE(h->getIsFormOn());
}

TEST_F(HeroEffectsTest, TheMagnetPullsOnlyCoinsBehindByAThirdAheadByASeventh) {
    MajorRole* h = hero();
    h->setPosition(KTPoint(1000, MajorRole::kGroundLine));
    h->startMagnet(8);
    h->hitRect = KTRect(1000, 60, 40, 80);
    const KTPoint target(1020, 80);
    const size_t laid = map->coins.size();
    ItemSprite* ahead = lay(ItemType_Coin);
    ItemSprite* behind = lay(ItemType_BigCoin);
    ItemSprite* heart = lay(ItemType_Heart);
    ahead->setPosition(KTPoint(1300, 200));
    behind->setPosition(KTPoint(900, 200));
    heart->setPosition(KTPoint(1300, 200));
    h->checkMapObjectCollisions();
    // Coins behind catch up faster: the hero runs away from them.
    EXPECT_FLOAT_EQ(ahead->getPositionX(), 1300 + (target.x - 1300) / 7);
    EXPECT_FLOAT_EQ(ahead->getPositionY(), 200 + (target.y - 200) / 7);
    EXPECT_FLOAT_EQ(behind->getPositionX(), 900 + (target.x - 900) / 3);
    EXPECT_EQ(heart->getPosition(), KTPoint(1300, 200));
    // Pulled in, the coins are taken: off the list and back in the pool.
    const int coins = h->getCoins();
    for (int i = 0; i < 30 && map->coins.size() > laid + 1; ++i)
        h->checkMapObjectCollisions();
    EXPECT_EQ(map->coins.size(), laid + 1);
    EXPECT_EQ(h->getCoins(), coins + 11);
    // Without the magnet nothing moves.
    h->stopMagnet();
    h->checkMapObjectCollisions();
    EXPECT_EQ(heart->getPosition(), KTPoint(1300, 200));
}

TEST_F(HeroEffectsTest, TimersPauseWithTheRun) {
    MajorRole* h = hero();
    take(ItemType_Magnet);
    h->startInvincible(2);
    DataCenter::getInstance()->pauseGame();
    runFor(10);
    EXPECT_TRUE(h->magnetFlag);
    EXPECT_TRUE(h->getIsInvincible());
    DataCenter::getInstance()->resumeGame();
    runFor(2.1f);
    EXPECT_FALSE(h->getIsInvincible());
    EXPECT_TRUE(h->magnetFlag);
    runFor(6);
    EXPECT_FALSE(h->magnetFlag);
}

TEST_F(HeroEffectsTest, RunStartPropsAndClothesSetTheExtraLimitsAfresh) {
    DataCenter* dc = DataCenter::getInstance();
    UserDomain& user = dc->getUserDomain();
    ASSERT_TRUE(user.changePropLevel(static_cast<PropType>(5), 1, false));
    const int shieldBonus = static_cast<int>(user.getPropEffectValue(static_cast<PropType>(5)));
    ASSERT_GT(shieldBonus, 0);
    dc->setItemLimitAddNum(ItemType_Shield, 40);
    dc->setItemLimitAddNum(ItemType_Heart, 40);
    dc->setNextRunHp(2);
    MajorRole* first = MajorRole::create(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dc->getItemLimitAddNum(ItemType_Shield), shieldBonus);
    EXPECT_EQ(dc->getItemLimitAddNum(ItemType_Heart), 0);
    EXPECT_EQ(first->getHp(), 2);
    EXPECT_EQ(dc->getNextRunHp(), 0);
    EXPECT_FLOAT_EQ(first->getMagnetTime(), 8.0f);
    // A second set-up (the ready screen's hero) does not add the bonus again.
    ASSERT_NE(MajorRole::create(0), nullptr);
    EXPECT_EQ(dc->getItemLimitAddNum(ItemType_Shield), shieldBonus);

    // Clothes 7 multiply the giant time by the count held + 1; 11 start on the own vehicle.
    user.changeClothesCount(static_cast<ClothType>(7), 2, false);
    user.setNowClothType(static_cast<ClothType>(7));
    MajorRole* giant = MajorRole::create(0);
    EXPECT_FLOAT_EQ(giant->getGiantTime(), 6.0f * 3);
    EXPECT_EQ(giant->getDress(), 7);
    user.changeClothesCount(static_cast<ClothType>(11), 1, false);
    user.setNowClothType(static_cast<ClothType>(11));
    MajorRole* rider = MajorRole::create(0);
    EXPECT_TRUE(rider->getHasOwnVehicle());
    EXPECT_TRUE(rider->getIsDriving());
    // Clothes 13 multiply the coins when the death move ends.
    user.changeClothesCount(static_cast<ClothType>(13), 1, false);
    user.setNowClothType(static_cast<ClothType>(13));
    MajorRole* banker = MajorRole::create(0);
    banker->setCoins(10);
    banker->onDeathMoveEnd();
    EXPECT_TRUE(banker->getIsDead());
    EXPECT_EQ(banker->getCoins(), 20);
}
