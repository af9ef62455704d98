// The hero's collision pass allocates nothing while it meets nothing: the hit box, the pig,
// board and item tests, the magnet pulling coins, and the characters of the map's lists.
#include "HeroTestSupport.h"

#include "kitetest/AllocationCounter.h"

using herotest::HeroFixture;
using kitetest::g_allocations;
using kitetest::g_counting;
using namespace kite;

TEST_F(HeroFixture, CollisionPassAllocatesNothingBetweenContacts) {
    MajorRole* h = hero();
    standHero(2, true, 1);
    h->startMagnet(60);
    // Far items: coins in the magnet's reach but not caught, a pig and a board out of reach.
    const KTPoint p = h->getPosition();
    ItemSprite* coin = lay(ItemType_Coin);
    coin->setPosition(KTPoint(p.x + 300, p.y + 200));
    lay(ItemType_BombPig)->setPosition(KTPoint(p.x + 3000, p.y));
    lay(ItemType_LowObstacle)->setPosition(KTPoint(p.x + 3000, p.y));
    Role* npc = character(0);
    npc->setPosition(KTPoint(p.x + 3000, p.y));
    frame();
    h->checkCollisions();
    const KTPoint pulled = coin->getPosition();
    EXPECT_LT(pulled.x, p.x + 300);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 120; ++i) {
        coin->setPosition(KTPoint(p.x + 300, p.y + 200));
        h->checkCollisions();
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(coin->getPosition(), pulled);
    EXPECT_FALSE(coin->getIsHit());
}
