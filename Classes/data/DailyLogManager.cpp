/*
 * Singleton running the seven-day log-in reward. It loads one record per day from a binary table,
 * restores the series day and last collection day through save-row readers, and compares them with
 * today's day number from the game clock. isRewardAvailable must run before acquireTodayReward,
 * because it sets rewardDay, the day the latter pays; acquireTodayReward then advances the series
 * and writes both rows.
 */
#include "Classes/data/DailyLogManager.h"

#include "Classes/data/GameClock.h"
#include "Classes/data/GameDataReader.h"
#include "Classes/data/RewardGrant.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTLog.h"

namespace {
DailyLogManager* g_instance = nullptr;
} // namespace

DailyLogManager* DailyLogManager::getInstance() {
    if (!g_instance) {
        g_instance = new DailyLogManager();
    }
    return g_instance;
}

void DailyLogManager::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void DailyLogManager::registerRowReader() {
    // Each reader goes through getInstance, so the first row read builds the manager and loads the
    // table.
    SaveDatabase::setRowReader(DB_DAILY_SERIES_DAY, [](const std::string& value) {
        getInstance()->setSeriesDay(parseRowInt(value));
    });
    SaveDatabase::setRowReader(DB_DAILY_LAST_LOG_DAY, [](const std::string& value) {
        getInstance()->setLastLogDay(parseRowInt(value));
    });
}

DailyLogManager::DailyLogManager() {
    seriesDay = 0;
    today = 0;
    lastLogDay = 0;
    loadDailyLogData();
    refreshToday();
}

void DailyLogManager::refreshToday() {
    today = GameClock::dayNumber(GameClock::get()->now());
}

void DailyLogManager::loadDailyLogData() {
    ResourceUtil* util = ResourceUtil::getInstance();
    GameDataReader reader(util->getDataPath("data/db/", "dailyLogDate.dat"), true);
    if (!reader.isLoaded()) {
        kite::KTLog("dailyLogDate.dat not loaded, no daily rewards");
        return;
    }
    int count = reader.readShort();
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        auto day = std::make_unique<DailyLogDomain>();
        day->id = reader.readInt();
        day->image = util->getImagePath("images/Scene/DailyLog/", reader.readString());
        day->rewardType = reader.readInt();
        day->rewardItem = reader.readShort();
        day->rewardAmount = reader.readInt();
        if (reader.isFailed()) {
            break;
        }
        days.push_back(std::move(day));
    }
    // A short or long table is only logged; getDay returns null for any day without a record.
    if (days.size() != kSeriesDays) {
        kite::KTLog("dailyLogDate.dat holds %d records, %d expected", static_cast<int>(days.size()),
                    kSeriesDays);
    }
}

const DailyLogDomain* DailyLogManager::getDay(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= days.size()) {
        return nullptr;
    }
    return days[static_cast<size_t>(index)].get();
}

bool DailyLogManager::isRewardAvailable() {
    // The widened subtraction can't overflow. With lastLogDay 10, a today of 11 keeps the series,
    // while a today of 12 starts it over at 0.
    if (static_cast<long long>(today) - lastLogDay != 1) {
        seriesDay = 0;
    }
    rewardDay = seriesDay;
    return lastLogDay < today;
}

bool DailyLogManager::acquireTodayReward() {
    // A saved series day outside 0-6 (a damaged row) pays the last day's record.
    if (rewardDay < 0 || rewardDay >= kSeriesDays) {
        rewardDay = rewardDay < 0 ? 0 : kSeriesDays - 1;
    }
    const DailyLogDomain* day = getDay(rewardDay);
    if (!day) {
        kite::KTLog("daily log has no record for day %d, nothing granted", rewardDay);
        return false;
    }
    // Checked again here, so a second call on the same day grants nothing even without asking
    // isRewardAvailable first.
    if (lastLogDay >= today) {
        kite::KTLog("today's daily reward was taken already");
        return false;
    }
    RewardGrant::get()->grantReward(day->rewardType, day->rewardAmount, day->rewardItem, true);
    lastLogDay = today;
    // Caps at 6: paying day 6 leaves seriesDay at 6, so every later consecutive day pays the last
    // record.
    seriesDay = rewardDay + 1 < kSeriesDays ? rewardDay + 1 : kSeriesDays - 1;
    SaveDatabase* db = SaveDatabase::getInstance();
    // Both rows are written only after the grant, as text for parseRowInt to read back.
    db->write(DB_DAILY_SERIES_DAY, toString(seriesDay));
    db->write(DB_DAILY_LAST_LOG_DAY, toString(lastLogDay));
    return true;
}
