// Characters on the road step without allocating: following, running and their armatures.
// (Spawning one makes its armature; knock-overs and rushes make their actions; a character
// taken off the map is freed.)
#include "RunTestSupport.h"

#include "Classes/run/Npc.h"
#include "kitetest/AllocationCounter.h"

using kitetest::g_allocations;
using kitetest::g_counting;
using runtest::RunWorldTest;
using namespace kite;

TEST_F(RunWorldTest, CharactersOnTheRoadStepWithoutAllocating) {
    buildMap();
    hero()->setPosition(KTPoint(200, MajorRole::kGroundLine));
    hero()->startRunning();
    // No items and no new characters: only those placed here.
    map->nextShapeX = 1e9f;
    map->groupArmed = true;
    map->groupGap = 1e9f;
    for (int kind = 0; kind <= 10; ++kind) {
        Npc* npc = Npc::create(kind);
        ASSERT_NE(npc, nullptr);
        npc->setFollowDistance(120 + 40 * kind);
        map->groundNpcs.push_back(npc);
        map->getMainBgNode()->addChild(npc, kMapZCharacters);
    }
    // Warm up: the smoke behind the hero has made its puffs.
    for (int i = 0; i < 300; ++i)
        map->updateMap(MapLayer::kStep);
    // The background's frame path has its own test.
    std::vector<MapBgNode*> background;
    background.swap(map->bgNodes);
    // Steps in which a character goes off the map free it (and may allocate on the way); the
    // others count.
    long steady = 0;
    int counted = 0;
    for (int i = 0; i < 600; ++i) {
        const size_t before = map->groundNpcs.size();
        g_allocations = 0;
        g_counting = true;
        map->updateMap(MapLayer::kStep);
        g_counting = false;
        if (map->groundNpcs.size() == before) {
            steady += g_allocations.load();
            ++counted;
        }
    }
    EXPECT_EQ(steady, 0);
    EXPECT_GT(counted, 500);
    EXPECT_FALSE(map->groundNpcs.empty());
    background.swap(map->bgNodes);
}
