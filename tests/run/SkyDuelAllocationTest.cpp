// A sky duel's frames allocate nothing while the enemy hovers and the bar animates: the duel's
// step, the enemy's fight step and their drawing. (A shot makes its move and explosion actions;
// the bullet sprites are kept for reuse.)
#include "RunTestSupport.h"

#include "Classes/run/FlyNpc.h"
#include "Classes/run/SkyLayer.h"
#include "kitetest/AllocationCounter.h"

using kitetest::g_allocations;
using kitetest::g_counting;
using runtest::RunWorldTest;
using namespace kite;

TEST_F(RunWorldTest, DuelFramesAllocateNothing) {
    buildMap();
    SkyLayer* sky = SkyLayer::create();
    ASSERT_NE(sky, nullptr);
    map->getParent()->addChild(sky, kRunZOrderSky);
    map->superManCount = 1;
    map->isCarried = true;
    map->superManState = 1;
    map->updateCarry(MapLayer::kStep);
    runFor(3.5f);
    ASSERT_EQ(map->getSkyState(), 3);
    FlyNpc* npc = sky->flyNpc;
    ASSERT_NE(npc, nullptr);
    hero()->setSkyCount(1000);
    npc->nextShotTime = 1e9f;
    runFor(1.0f);
    g_allocations = 0;
    g_counting = true;
    runFor(2.0f);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(npc->state, 1);
}
