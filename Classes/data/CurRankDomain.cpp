/*
 * Resets per-run state in two stages. initData clears progress, map types, flags, run words and
 * item counts, while endInitData clears the prize values and refills both per-item tables. Each
 * table is rebuilt with a zero entry for exactly the twelve listed item types, and only those keys
 * accept additions.
 */
#include "Classes/data/CurRankDomain.h"

namespace {
// Item types counted per run: 0-8 and the three boosts.
const int kRunItemTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14};

void fillRunItemKeys(std::map<int, int>& map) {
    map.clear();
    for (int type : kRunItemTypes) {
        map[type] = 0;
    }
}

// A missing key is ignored, so adding 5 to type 9 changes nothing because 9 isn't listed.
void addToExisting(std::map<int, int>& map, int key, int amount) {
    auto it = map.find(key);
    if (it != map.end()) {
        it->second += amount;
    }
}
} // namespace

CurRankDomain::CurRankDomain() {
    // rankId is set only here, so it survives every initData reset.
    rankId = 9999;
    runMode = -1;
    initData();
    endInitData();
}

void CurRankDomain::initData() {
    rankFlag = true;
    distance = 0;
    itemCounter = 0;
    fillRunItemKeys(itemCounts);
    prevMapType = -1;
    curMapType = -1;
    nextMapType = -1;
    stateFlagA = false;
    stateFlagB = false;
    stateValue = 0;
    for (int32_t& word : runWords) {
        word = 0;
    }
    isRunning = false;
    isSpecialPhase = false;
    clothesRemoval = 0;
}

void CurRankDomain::endInitData() {
    prizeValue = 0;
    prizeMultiplier = 1.0f;
    prizeExtra = 0;
    fillRunItemKeys(curRankItemBeginGetNums);
    fillRunItemKeys(curRankItemLimitAddNums);
}

void CurRankDomain::setCurRankItemBeginGetNum(int itemType, int amount) {
    addToExisting(curRankItemBeginGetNums, itemType, amount);
}

void CurRankDomain::setCurRankItemLimitAddNum(int itemType, int amount) {
    addToExisting(curRankItemLimitAddNums, itemType, amount);
}
