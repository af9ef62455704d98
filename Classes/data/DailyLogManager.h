#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The day of the log-in series: 0 the first day, 6 the seventh and every later consecutive day.
using DailyLogType = int32_t;

// One day's reward of the series.
struct DailyLogDomain {
    int32_t id = 0;
    std::string image;
    int32_t rewardType = -1;
    int32_t rewardItem = 0;
    int32_t rewardAmount = 0;
};

// The seven-day log-in reward series of "dailyLogDate.dat"; the series day is saved as row 300,
// the day of the last collection as row 313.
class DailyLogManager {
public:
    static constexpr int kSeriesDays = 7;

    static DailyLogManager* getInstance();
    static void purgeInstance();
    // Hands rows 300 and 313 of the start-up read to the manager; call before the read.
    static void registerRowReader();

    virtual ~DailyLogManager() = default;
    DailyLogManager(const DailyLogManager&) = delete;
    DailyLogManager& operator=(const DailyLogManager&) = delete;

    // Whether today's reward can be taken; starts the series over after a missed day.
    bool isRewardAvailable();
    // Grants the reward of the series day and saves the series. False (nothing granted) when the
    // table holds no record for that day or today's reward was taken.
    bool acquireTodayReward();
    // Takes today's day number from the clock again.
    void refreshToday();

    virtual int getSeriesDay() const { return seriesDay; }
    virtual void setSeriesDay(int value) { seriesDay = value; }
    virtual int getLastLogDay() const { return lastLogDay; }
    virtual void setLastLogDay(int value) { lastLogDay = value; }
    virtual int getToday() const { return today; }
    virtual void setToday(int value) { today = value; }

    const std::vector<std::unique_ptr<DailyLogDomain>>& getDays() const { return days; }
    // The record of a series day, or null.
    const DailyLogDomain* getDay(int index) const;
    int getRewardDay() const { return rewardDay; }

private:
    DailyLogManager();
    void loadDailyLogData();

    std::vector<std::unique_ptr<DailyLogDomain>> days;
    int rewardDay = 0;
    int seriesDay = 0;
    int lastLogDay = 0;
    int today = 0;
};
