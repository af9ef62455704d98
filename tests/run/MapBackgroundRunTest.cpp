// The background as the run world drives it: layers built by the map, moved by its camera and
// swapped by its theme change.
#include "BackgroundTestSupport.h"
#include "RunTestSupport.h"

#include "Classes/data/DeckImageInfo.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/DeckSprite.h"

using runtest::RunWorldTest;
using namespace kite;

namespace {

// A deck row whose pictures stand still once placed (nothing drifts or bobs).
bool stillRow(const MapDeckDomain& row) {
    for (const std::string& name : row.info->images)
        if (name == kMapBgChildPicture || name == "2_cat.png" || name == "3_mfcloud_plane.png")
            return false;
    return true;
}

TEST_F(RunWorldTest, BackgroundFollowsTheMapsCameraWithoutGaps) {
    buildMap();
    ASSERT_FALSE(map->bgNodes.empty());
    MapBgNode* road = map->getMainBgNode();
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->getInfo(), DataCenter::getInstance()->getCurRankData()->getMapImageInfo(0, 1));
    ASSERT_NE(map->getBgNodeOfKind2(), nullptr);
    EXPECT_TRUE(map->getBgNodeOfKind2()->isHidden);
    CameraPosition& camera = map->camera;
    camera.followY = false;
    for (int i = 0; i < 1500; ++i) {
        camera.heroPos.x += 13.7f;
        map->updateCamera(1.0f / 60);
        KTPoint origin = camera.getViewOrigin();
        for (MapBgNode* layer : map->bgNodes) {
            const MapImageInfo* info = layer->getInfo();
            ASSERT_FLOAT_EQ(layer->getPositionX(),
                            layer->getKind() == 2 ? 0 : -origin.x * info->scrollFactor);
            if (info->gapMin == 0 && info->gapMax == 0 && info->scrollFactor > 0 &&
                layer->getKind() != 2) {
                ASSERT_TRUE(bgtest::seamless(layer, origin)) << "step " << i;
            }
            for (auto& row : layer->deckRows) {
                if (row->decks.empty() || !stillRow(*row))
                    continue;
                // Rows are sparse by design; the ring keeps up with the view.
                float p = origin.x * info->scrollFactor;
                ASSERT_GE(bgtest::rightOf(row->decks[row->first]), p) << "step " << i;
                ASSERT_GE(bgtest::rightOf(row->decks[row->last]), p) << "step " << i;
            }
        }
    }
}

TEST_F(RunWorldTest, MapThemeChangeSwapsTheLayersAndEnds) {
    buildMap();
    MapBgNode* road = map->getMainBgNode();
    map->changeTheme(2, 0.2f);
    EXPECT_TRUE(map->isThemeChanging);
    EXPECT_FLOAT_EQ(map->themeDelay, 0.2f);
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_FALSE(map->isThemeChanging);
    EXPECT_EQ(map->getMainBgNode(), road);
    RankDomain* rank = DataCenter::getInstance()->getCurRankData();
    EXPECT_EQ(road->getInfo(), rank->getMapImageInfo(2, 1));
    EXPECT_EQ(map->bgNodes.size(), rank->mapImageInfos[2].size());
    for (MapBgNode* layer : map->bgNodes)
        EXPECT_EQ(layer->getParent(), map->worldNode);
    EXPECT_EQ(DataCenter::getInstance()->getCurRankDomain()->getCurMapType(), 2);
    // The hero stays on the road and keeps its opacity.
    EXPECT_EQ(hero()->getParent(), road);
    EXPECT_EQ(hero()->getOpacity(), 255);
}

} // namespace
