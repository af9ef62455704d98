// The background's frame path allocates nothing once it is running: scrolling, recycling strips
// and deck rows (texture swaps included) and drawing them.
#include <gtest/gtest.h>

#include "BackgroundTestSupport.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/MapImageInfo.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/MapBgNode.h"
#include "kitetest/AllocationCounter.h"

using kitetest::g_allocations;
using kitetest::g_counting;

namespace {

class BackgroundAllocationTest : public bgtest::BackgroundGLTest {};

TEST_F(BackgroundAllocationTest, ScrollingAndRecyclingAllocateNothing) {
    RankDomain* rank = DataCenter::getInstance()->getCurRankData();
    ASSERT_NE(rank, nullptr);
    // The city theme's layers; deck rows of animated people make new actions when they come
    // round, so only the road's rows (cracks and crossings) are kept.
    std::vector<MapImageInfo> rows;
    for (MapImageInfo* info : rank->mapImageInfos[0]) {
        rows.push_back(*info);
        if (info->kind != 1)
            rows.back().decks.clear();
    }
    std::vector<MapBgNode*> layers;
    kite::KTPoint origin;
    for (MapImageInfo& info : rows) {
        MapBgNode* layer = MapBgNode::create(kite::KTSize(800, 50), &info, origin);
        ASSERT_NE(layer, nullptr);
        // Hidden as the map builds it: lights are made only in the bonus phase.
        layer->isHidden = info.kind == 2;
        world->addChild(layer, info.zOrder);
        layers.push_back(layer);
    }
    int recycled = 0;
    auto step = [&] {
        origin.x += 14.5f;
        for (MapBgNode* layer : layers)
            layer->updateWithCamera(origin, 1.0f / 60);
        frame();
    };
    for (int i = 0; i < 300; ++i)
        step();
    MapBgNode* road = MapBgTheme::findLayer(layers, 1);
    int firstBefore = road->strip->first + 100 * road->deckRows[0]->first;

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i)
        step();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    recycled = road->strip->first + 100 * road->deckRows[0]->first - firstBefore;
    // The window did recycle pictures (the ring moved on).
    EXPECT_NE(recycled, 0);
}

} // namespace
