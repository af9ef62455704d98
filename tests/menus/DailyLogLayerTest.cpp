// The daily log dialog over the real manager and save: the due mark, collecting once, and the
// series saved in rows 300 and 313 across days of an injected clock.
#include <filesystem>

#include "Classes/data/DailyLogManager.h"
#include "Classes/data/GameClock.h"
#include "Classes/menus/DailyLogLayer.h"
#include "PopupTestSupport.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/sprites/KTSprite.h"
#include "tools/dbwriter/GameDataWriter.h"

using namespace kite;

namespace {

constexpr int kSeriesRow = 300;
constexpr int kLastDayRow = 313;

class DailyLogLayerTest : public menustest::MenusTest {
protected:
    DailyLogManager* log() { return DailyLogManager::getInstance(); }

    // The clock moved to noon of a day after the first test day; the manager reads it again.
    void goToDay(int dayOfMarch) {
        data.hooks.clock = datatest::RecordingHooks::localMoment(2026, 3, dayOfMarch);
        log()->refreshToday();
    }
    // The main menu's check, then the dialog on the due day.
    DailyLogLayer* openIfDue() {
        if (!log()->isRewardAvailable())
            return nullptr;
        DailyLogLayer* layer = DailyLogLayer::create(log()->getRewardDay());
        scene->addChild(layer, 10);
        run(0.6f);
        return layer;
    }
    std::string row(int id) {
        auto rows = data.rowsOnDisk();
        return rows.count(id) && rows[id] ? *rows[id] : "";
    }
};

TEST_F(DailyLogLayerTest, FirstDayMarksCellZeroAndCollectsOnce) {
    user().setGoldCount(0);
    DailyLogLayer* layer = hold(openIfDue());
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getDueMark(), nullptr);
    EXPECT_EQ(layer->getDueMark()->getPosition().x, 246);
    EXPECT_EQ(layer->getDueMark()->getPosition().y, 267);
    EXPECT_FLOAT_EQ(layer->getDueMark()->getScale(), 1.0f);

    // A quick double tap grants once.
    layer->onAcquire(layer->getAcquireItem());
    layer->onAcquire(layer->getAcquireItem());
    EXPECT_EQ(user().getGoldCount(), 200) << "record 0 gives 200 coins";
    EXPECT_EQ(row(kSeriesRow), "1");
    EXPECT_EQ(row(kLastDayRow), toString(GameClock::dayNumber(data.hooks.clock)));
    run(0.6f);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(openIfDue(), nullptr) << "nothing more is due today";
    EXPECT_EQ(missingResources(), "");
}

TEST_F(DailyLogLayerTest, SeriesRunsOverConsecutiveDaysAndStartsOverAfterAGap) {
    // Seven consecutive days reach cell 6, which stays due on the eighth.
    for (int k = 0; k < 8; ++k) {
        goToDay(10 + k);
        DailyLogLayer* layer = openIfDue();
        ASSERT_NE(layer, nullptr) << "day " << k;
        int due = k < 6 ? k : 6;
        EXPECT_EQ(layer->getLogType(), due);
        EXPECT_FLOAT_EQ(layer->getDueMark()->getScale(), due == 6 ? 1.6f : 1.0f);
        layer->onAcquire(nullptr);
        run(0.6f);
        EXPECT_EQ(row(kSeriesRow), toString(due + 1 < 7 ? due + 1 : 6));
    }
    // A missed day: the series starts over at cell 0.
    goToDay(19);
    DailyLogLayer* layer = openIfDue();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLogType(), 0);
    layer->onAcquire(nullptr);
    EXPECT_EQ(row(kSeriesRow), "1");
    EXPECT_EQ(row(kLastDayRow), toString(GameClock::dayNumber(data.hooks.clock)));
}

TEST_F(DailyLogLayerTest, SeriesCrossesTheYearEnd) {
    data.hooks.clock = datatest::RecordingHooks::localMoment(2026, 12, 31);
    log()->refreshToday();
    DailyLogLayer* layer = openIfDue();
    ASSERT_NE(layer, nullptr);
    layer->onAcquire(nullptr);
    run(0.6f);
    data.hooks.clock = datatest::RecordingHooks::localMoment(2027, 1, 1);
    log()->refreshToday();
    layer = openIfDue();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLogType(), 1) << "the first of January follows the last of December";
}

TEST_F(DailyLogLayerTest, ATypeOutsideTheWeekShowsNoMark) {
    DailyLogLayer* layer = DailyLogLayer::create(7);
    scene->addChild(layer);
    EXPECT_EQ(layer->getDueMark(), nullptr);
}

TEST_F(DailyLogLayerTest, AShortTableShowsTheDaysItHas) {
    // A bundle whose table holds three days; the pictures fall back to the error image.
    std::string folder = data.root + "/short/";
    std::filesystem::create_directories(folder + "data/db");
    std::filesystem::create_directories(folder + "images");
    std::filesystem::copy_file(std::string(std::getenv("SKYRUN_BUNDLE_DIR")) + "/images/error.png",
                               folder + "images/error.png");
    GameDataWriter w;
    w.writeShort(3);
    for (int i = 0; i < 3; ++i)
        w.writeInt(i + 1).writeString("day.png").writeInt(0).writeShort(0).writeInt(100);
    ASSERT_TRUE(w.saveTo(folder + "data/db/dailyLogDate.dat"));
    datatest::useResourceFolder(folder);
    DailyLogManager::purgeInstance();
    ASSERT_EQ(log()->getDays().size(), 3u);

    for (int due : {2, 5}) {
        DailyLogLayer* layer = DailyLogLayer::create(due);
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        run(0.1f);
        layer->removeFromParentAndCleanup(true);
    }
}

} // namespace
