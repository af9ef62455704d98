#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MapImageInfo;

// The percent section and per-run limit of one item type; limit -1 means none.
struct rankItemInfo {
    int8_t sectionStart = 0;
    int8_t sectionEnd = 0;
    int16_t limit = 0;
};

// Cumulative percent bound and member spacing of an NPC group kind.
struct NpcGroupInfo {
    int8_t bound = 0;
    int16_t spacing = 0;
};

// A level definition, one per stage id, read from "rankData.dat". The run reads the tuning fields
// directly.
class RankDomain {
public:
    RankDomain();
    ~RankDomain();
    RankDomain(const RankDomain&) = delete;
    RankDomain& operator=(const RankDomain&) = delete;

    int16_t getId() const { return id; }
    void setId(int16_t value) { id = value; }

    // An item-shape id for a placement kind (0, 1 normal, 2 power phase, 3 tutorial, 4 after a
    // boss fight), or -1.
    int32_t getRandomItemShapeId(int32_t kind) const;
    // Whether an item of the type may take a slot whose roll (1-100) is given.
    bool canItemAppear(int type, int32_t roll) const;
    int32_t getShapeGapMin() const;
    int32_t getShapeGapMax() const;
    // The first layer of the map type with the kind, or null.
    MapImageInfo* getMapImageInfo(int type, int32_t kind) const;
    // Appends a layer to its map type's list; the level keeps it.
    void addMapImageInfo(std::unique_ptr<MapImageInfo> info);

    int16_t id = 0;
    std::map<int32_t, std::vector<MapImageInfo*>> mapImageInfos;
    std::vector<int32_t> normalShapeIdsA;
    std::map<int32_t, rankItemInfo> itemRates;
    std::vector<int32_t> normalShapeIdsB;
    std::map<int32_t, rankItemInfo> obstacleRates;
    int32_t shapeGapStartMin = 0;
    int32_t shapeGapStartMax = 0;
    int32_t shapeGapEndMin = 0;
    int32_t shapeGapEndMax = 0;
    float shapeGapMinStep = 0;
    float shapeGapMaxStep = 0;
    int32_t shapeGapGrowDistance = 0;
    int16_t npcGapMin = 0;
    int16_t npcGapMax = 0;
    std::map<int32_t, int8_t> npcTypeBounds;
    std::map<int32_t, NpcGroupInfo> npcGroups;
    int16_t heroStartSpeed = 0;
    int16_t heroMaxSpeed = 0;
    float heroAcceleration = 0;
    int32_t superManInterval = 0;
    // Distance the crowd run lasts once all five followers are there.
    int32_t crowdLength = 0;
    int32_t powerGaugeBase = 0;
    int32_t powerGaugeStep = 0;
    int32_t powerPhaseDistance = 0;
    int32_t powerShapeGapMin = 0;
    int32_t powerShapeGapMax = 0;
    std::vector<int32_t> powerShapeIds;
    int32_t rewardPhaseDistance = 0;
    int32_t rewardShapeGapMin = 0;
    int32_t rewardShapeGapMax = 0;
    std::vector<int32_t> rewardShapeIds;

private:
    std::vector<std::unique_ptr<MapImageInfo>> m_ownedLayers;
};
