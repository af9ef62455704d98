// Where the run lays the items of every generated item shape, in every theme: nothing under the
// road the hero runs on, obstacles standing on it, and nothing over the heads-up display's gauge.
#include "RunTestSupport.h"

#include <map>
#include <set>
#include <string>

#include "Classes/data/DataTypes.h"
#include "Classes/data/RankDomain.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MapBgNode.h"
#include "kite/base/KTArray.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

// The run puts a shape's origin this far above the height drawn between its placement bounds.
constexpr float kPlacementLift = 15;

// The kinds the run lays on a whole shape: the magnets after a bonus, the first lesson's row.
const std::map<int, int> kForcedKinds = {{1, ItemType_Magnet}, {107, ItemType_LowObstacle}};

bool standsOnItsBase(int kind) {
    return kind == ItemType_LowObstacle || kind == ItemType_HighObstacle ||
           kind == ItemType_Obstacle;
}

// The kinds a slot can show: its default, its replacements and a kind forced on the shape.
std::set<int> kindsOf(int shapeId, const ItemPoint& slot) {
    std::set<int> kinds(slot.replacementKinds.begin(), slot.replacementKinds.end());
    kinds.insert(slot.defaultKind);
    if (auto forced = kForcedKinds.find(shapeId); forced != kForcedKinds.end())
        kinds = {forced->second};
    kinds.erase(ItemType_Empty);
    return kinds;
}

KTRect worldBox(KTNode* space, const KTRect& box) {
    const KTPoint low = space->convertToWorldSpace(box.origin);
    const KTPoint high = space->convertToWorldSpace(KTPoint(box.getMaxX(), box.getMaxY()));
    return KTRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

class ItemShapePlacementTest : public runtest::RunWorldTest {};

TEST_F(ItemShapePlacementTest, EveryShapeLiesOnOrAboveTheRoadAndClearOfTheGauge) {
    buildMap();
    TopLayer* hud = TopLayer::create();
    ASSERT_NE(hud, nullptr);
    director->getRunningScene()->addChild(hud, kRunZOrderTop);
    frame();
    KTSprite* gauge = hud->getBonusBar();
    ASSERT_NE(gauge, nullptr);
    const KTRect gaugeBand = worldBox(gauge->getParent(), gauge->boundingBox());
    MapBgNode* road = map->getMainBgNode();
    ASSERT_NE(road, nullptr);
    // The camera rests with the hero on the road: the line the hero and the characters run on.
    const float roadLine = road->convertToWorldSpace(KTPoint(0, MajorRole::kGroundLine)).y;
    ASSERT_GT(roadLine, gaugeBand.getMaxY()) << "the road runs over the gauge";

    RankDomain* rank = DataCenter::getInstance()->getCurRankData();
    ASSERT_NE(rank, nullptr);
    const std::set<int> powerShapes(rank->powerShapeIds.begin(), rank->powerShapeIds.end());
    const auto& shapes = ItemShapeManager::getInstance()->getShapes();
    ASSERT_GT(shapes.size(), 10u);
    ItemManager* items = ItemManager::getInstance();
    CurRankDomain* current = DataCenter::getInstance()->getCurRankDomain();
    for (int theme : {MapType_City, MapType_Sea, MapType_Hill, MapType_Sky}) {
        // Obstacles take the theme's pictures.
        current->setCurMapType(theme);
        for (const auto& [id, shape] : shapes) {
            ASSERT_NE(shape->header, nullptr) << id;
            std::vector<float> origins = {shape->header->lowestPlacement + kPlacementLift,
                                          shape->header->highestPlacement + kPlacementLift};
            // The power phase lays its shapes at half the design's height.
            if (powerShapes.count(id))
                origins.push_back(GameTools::getInstance()->designSize.height / 2);
            std::set<int> kinds;
            for (const auto& slot : shape->slots)
                for (int kind : kindsOf(id, *slot))
                    kinds.insert(kind);
            // The first fault of a shape in a theme; the rest of it would say the same.
            std::string fault;
            for (int kind : kinds) {
                KTArray* laid = items->createShapeItemsOfType(id, kind);
                ASSERT_EQ(laid->count(), shape->slots.size()) << "shape " << id << " kind " << kind;
                for (unsigned i = 0; i < laid->count(); ++i) {
                    auto* item = static_cast<ItemSprite*>(laid->objectAtIndex(i));
                    const bool shown = kindsOf(id, *shape->slots[i]).count(kind) != 0;
                    for (float originY : origins) {
                        if (!shown || !fault.empty())
                            break;
                        item->setPosition(KTPoint(1000, originY) + item->domain.getOffSet());
                        const KTRect box = worldBox(road, item->boundingBox());
                        const char* what = nullptr;
                        if (box.getMinY() < roadLine - 0.5f)
                            what = "lies under the road";
                        else if (standsOnItsBase(kind) && box.getMinY() > roadLine + 0.5f)
                            what = "floats above the road";
                        else if (box.getMinY() < gaugeBand.getMaxY() &&
                                 box.getMaxY() > gaugeBand.getMinY())
                            what = "crosses the gauge's band";
                        if (what)
                            fault = "theme " + std::to_string(theme) + ", shape " +
                                    std::to_string(id) + ": slot " + std::to_string(i) +
                                    " of kind " + std::to_string(kind) + " " + what +
                                    " (its foot at " + std::to_string(box.getMinY()) +
                                    ", the road at " + std::to_string(roadLine) +
                                    ") with the origin at " + std::to_string(originY);
                    }
                    items->recycleItem(item);
                }
            }
            if (!fault.empty())
                ADD_FAILURE() << fault;
        }
    }
}

} // namespace
