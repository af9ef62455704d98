// The run's step allocates nothing once it is running: the hero's motion, the camera, the
// distance, pruning and recycling items and the smoke behind the hero. (Laying a new shape makes
// its items' actions; the background's own frame path has its test.)
#include "RunTestSupport.h"

#include "kitetest/AllocationCounter.h"

using kitetest::g_allocations;
using kitetest::g_counting;
using runtest::RunWorldTest;
using namespace kite;

TEST_F(RunWorldTest, RunningStepsAllocateNothing) {
    buildMap();
    hero()->setPosition(KTPoint(200, MajorRole::kGroundLine));
    hero()->startRunning();
    std::vector<MapBgNode*> background;
    background.swap(map->bgNodes);
    // Warm up: shapes laid and passed, the smoke puffs made.
    for (int i = 0; i < 900; ++i)
        map->updateMap(MapLayer::kStep);
    ASSERT_FALSE(map->coins.empty());
    // From here no new shape comes; the laid ones go by and back to the pool.
    map->nextShapeX = 1e9f;
    // Nor new characters (their step has its own test).
    map->groupArmed = true;
    map->groupGap = 1e9f;
    map->removeAllNpcs();
    const size_t pooled = ItemManager::getInstance()->poolSize();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i)
        map->updateMap(MapLayer::kStep);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(ItemManager::getInstance()->poolSize(), pooled);
    background.swap(map->bgNodes);
}
