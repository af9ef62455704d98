/*
 * Answers a stage's generation queries: random item shapes by kind, whether an item or obstacle
 * type may appear for a roll, the gap between shapes as the run's distance grows, and the
 * background layers by map type and kind. It reads counts and distance from the current run in
 * DataCenter. It owns the layers it indexes.
 */
#include "Classes/data/RankDomain.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/MapImageInfo.h"
#include "Classes/data/TutorialQueries.h"
#include "Classes/toolkit/GameTools.h"

RankDomain::RankDomain() = default;
RankDomain::~RankDomain() = default;

// Kinds 0, 1, 2 and 4 pick uniformly from their id lists. Kind 3 asks the tutorial and gives -1
// outside item placement. An empty list or an unknown kind gives -1.
int32_t RankDomain::getRandomItemShapeId(int32_t kind) const {
    const std::vector<int32_t>* ids = nullptr;
    switch (kind) {
        case 0:
            ids = &normalShapeIdsA;
            break;
        case 1:
            ids = &normalShapeIdsB;
            break;
        case 2:
            ids = &powerShapeIds;
            break;
        case 3: {
            TutorialQueries* tutorial = TutorialQueries::get();
            return tutorial->isPlacingItems() ? tutorial->nextItemShapeId() : -1;
        }
        case 4:
            ids = &rewardShapeIds;
            break;
        default:
            return -1;
    }
    if (ids->empty()) {
        return -1;
    }
    int index = GameTools::getInstance()->randomInt(0, static_cast<int>(ids->size()) - 1);
    return (*ids)[static_cast<size_t>(index)];
}

bool RankDomain::canItemAppear(int type, int32_t roll) const {
    // An item rate takes precedence over an obstacle rate of the same type.
    auto it = itemRates.find(type);
    if (it == itemRates.end()) {
        it = obstacleRates.find(type);
        if (it == obstacleRates.end()) {
            return false;
        }
    }
    const rankItemInfo& info = it->second;
    // A section whose start is not below its end never matches. Otherwise both ends are inclusive.
    if (info.sectionStart >= info.sectionEnd) {
        return false;
    }
    if (roll < info.sectionStart || roll > info.sectionEnd) {
        return false;
    }
    DataCenter* data = DataCenter::getInstance();
    std::map<int, int>& counts = data->getCurRankDomain()->getItemCounts();
    auto count = counts.find(type);
    if (count == counts.end()) {
        return false;
    }
    // A type the run does not count never appears, and limit -1 means no cap. Otherwise, with
    // limit 3 plus 1 added, count 3 passes and count 4 does not.
    if (info.limit == -1) {
        return true;
    }
    return count->second < info.limit + data->getItemLimitAddNum(type);
}

int32_t RankDomain::getShapeGapMin() const {
    float distance =
        static_cast<float>(DataCenter::getInstance()->getCurRankDomain()->getDistance());
    // Grows linearly with distance, truncating the product. For example, start 200, step 0.01 and
    // distance 5000 give 250.
    return shapeGapStartMin + static_cast<int32_t>(shapeGapMinStep * distance);
}

int32_t RankDomain::getShapeGapMax() const {
    float distance =
        static_cast<float>(DataCenter::getInstance()->getCurRankDomain()->getDistance());
    return shapeGapStartMax + static_cast<int32_t>(shapeGapMaxStep * distance);
}

MapImageInfo* RankDomain::getMapImageInfo(int type, int32_t kind) const {
    auto it = mapImageInfos.find(type);
    if (it == mapImageInfos.end()) {
        return nullptr;
    }
    // Returns the first layer of the map type with a matching kind, in insertion order.
    for (MapImageInfo* info : it->second) {
        if (info->kind == kind) {
            return info;
        }
    }
    return nullptr;
}

void RankDomain::addMapImageInfo(std::unique_ptr<MapImageInfo> info) {
    // The raw pointer is taken before the move. The layer keeps its address inside m_ownedLayers,
    // so the index stays valid while this object lives.
    mapImageInfos[info->mapType].push_back(info.get());
    m_ownedLayers.push_back(std::move(info));
}
