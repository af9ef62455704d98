#pragma once

#include <cstdint>

// Tuning of the boss fight on the road, read from "boosWarDate.dat".
class BossWarDomain {
public:
    int32_t getFirstBossDistance() const { return firstBossDistance; }
    void setFirstBossDistance(int32_t value) { firstBossDistance = value; }
    int16_t getNpcGapMax() const { return npcGapMax; }
    void setNpcGapMax(int16_t value) { npcGapMax = value; }
    int16_t getNpcGapMin() const { return npcGapMin; }
    void setNpcGapMin(int16_t value) { npcGapMin = value; }

private:
    int32_t firstBossDistance = 0;
    int16_t npcGapMax = 0;
    int16_t npcGapMin = 0;
};
