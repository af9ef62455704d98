/*
 * Loads the lottery prize table and rate list on the first getInstance and keeps them until
 * purgeInstance deletes the instance. Each prize row yields one band over the whole table and nine
 * bands of its own. The table bands chain through the running total tableTotal, shared across
 * prizes. The nine bands restart from zero inside each prize. A read failure inside a row drops
 * that row and ends the prize loop, and the rate file stops at its first failed short.
 */
#include "Classes/data/LotteryManager.h"

#include <algorithm>

#include "Classes/data/GameDataReader.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTLog.h"

namespace {
LotteryManager* g_instance = nullptr;

// The next band of a running total: start one above it, end at most 101.
rateSection nextBand(int32_t& running, int8_t percent) {
    rateSection band;
    band.start = running + 1;
    band.end = std::min(101, running + percent);
    running = band.end;
    return band;
}
} // namespace

LotteryManager* LotteryManager::getInstance() {
    if (!g_instance) {
        g_instance = new LotteryManager();
    }
    return g_instance;
}

void LotteryManager::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

LotteryManager::LotteryManager() {
    loadLotteryData();
}

void LotteryManager::loadLotteryData() {
    ResourceUtil* util = ResourceUtil::getInstance();
    {
        GameDataReader reader(util->getDataPath("data/db/", "lotteryData.dat"), true);
        if (!reader.isLoaded()) {
            kite::KTLog("lotteryData.dat not loaded, no lottery prizes");
        }
        int count = reader.readShort();
        int32_t tableTotal = 0;
        for (int i = 0; i < count && !reader.isFailed(); ++i) {
            auto prize = std::make_unique<LotteryDomain>();
            prize->id = reader.readShort();
            prize->image = util->getImagePath("images/Scene/Lottery/item/", reader.readString());
            prize->firstValue = reader.readShort();
            prize->secondValue = reader.readShort();
            int8_t tablePercent = reader.readByte();
            int32_t own = 0;
            for (rateSection& band : prize->ownBands) {
                band = nextBand(own, reader.readByte());
            }
            // Checking once, after every read of the row, keeps a row cut short by the end of the
            // file out of the table and out of tableTotal.
            if (reader.isFailed()) {
                break;
            }
            prize->tableBand = nextBand(tableTotal, tablePercent);
            prizes.push_back(std::move(prize));
        }
    }
    GameDataReader reader(util->getDataPath("data/db/", "lotteryRateData.dat"), true);
    if (!reader.isLoaded()) {
        kite::KTLog("lotteryRateData.dat not loaded, no lottery rates");
        return;
    }
    int count = reader.readShort();
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        int16_t rate = reader.readShort();
        if (!reader.isFailed()) {
            rates.push_back(rate);
        }
    }
}
