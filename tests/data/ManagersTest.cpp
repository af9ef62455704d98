/*
 * Checks the managers that are built at start-up from binary tables and from rows of the db_sheet
 * save table: tasks, achievements, the daily log, the boost lottery, the prize lottery and item
 * shapes. Helpers write the tables into data/db, startUp loads them, execOnDisk seeds save rows
 * and rowsOnDisk reads them back by key. Keys are 100 for achievements, 200 for tasks, and 300 and
 * 313 for the daily series. resetSingletons followed by another start-up plays a restart on the
 * same save file. hooks.clock sets the moment the game sees, and hooks.grants records the rewards
 * paid out.
 */
#include <gtest/gtest.h>

#include <array>

#include "kitetest/LogCapture.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/toolkit/GameTools.h"
#include "DataTestSupport.h"
#include "tools/dbwriter/GameDataWriter.h"

using datatest::DataFixture;
using datatest::RecordingHooks;

namespace {

class ManagersTest : public DataFixture {
protected:
    void save(GameDataWriter& w, const std::string& name) {
        ASSERT_TRUE(w.saveTo(resources + "data/db/" + name));
    }
    // Task types 0-2 and tasks 0-25: task i has type i % 3, target 100 and reward i + 1.
    void writeTaskTables() {
        // Each type row holds its id and two icon names. Both icons are also written as resources
        // so their paths resolve.
        GameDataWriter types;
        types.writeShort(3);
        for (int t = 0; t < 3; ++t)
            types.writeShort(static_cast<int16_t>(t))
                .writeString("big.png")
                .writeString("mini.png");
        save(types, "taskTypeData.dat");
        writeResource("images/Scene/Task/big.png", "png");
        writeResource("images/Scene/Task/mini.png", "png");
        GameDataWriter tasks;
        tasks.writeShort(27);
        // The 27th record, id 26, gets type 9, which the type table lacks. Each record holds the
        // id, the type, four shorts, a flag byte of 1, the target 100, a short of -1 and the
        // reward i + 1.
        for (int i = 0; i <= 26; ++i) {
            int type = i == 26 ? 9 : i % 3;
            tasks.writeShort(static_cast<int16_t>(i)).writeShort(static_cast<int16_t>(type));
            tasks.writeShort(1).writeShort(2).writeShort(3).writeShort(4).writeByte(1);
            tasks.writeInt(100).writeShort(-1).writeShort(static_cast<int16_t>(i + 1));
        }
        save(tasks, "taskData.dat");
        // Strings are keyed by the three-digit task id, so only task 7 gets a description.
        writeResource("doc/string_cn.xml",
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>"
                      "<string name=\"taskDesc_007\">seven</string>"
                      "<string name=\"taskSimpleDesc_007\">7</string></resources>\n");
    }
    // Seven days paying 100 x (day + 1) coins; count says how many records the file holds.
    void writeDailyLog(int count = 7) {
        GameDataWriter w;
        w.writeShort(static_cast<int16_t>(count));
        // Each record holds day i + 1, an image, i % 5, i and 100 × (i + 1) coins. The grants
        // checked later are the third, fifth and fourth of these fields.
        for (int i = 0; i < count; ++i) {
            w.writeInt(i + 1).writeString("day.png").writeInt(i % 5).writeShort(
                static_cast<int16_t>(i));
            w.writeInt(100 * (i + 1));
        }
        save(w, "dailyLogDate.dat");
    }
    void quietStartUp() {
        kitetest::captureLog();
        startUp();
        log = kitetest::capturedLog();
    }
    // A later start of the game on the same save file at another moment.
    void restartAt(int64_t moment) {
        // Drops the loaded singletons but keeps the files and save rows, so the next start-up
        // reads what the previous run saved.
        resetSingletons();
        hooks.clock = moment;
        quietStartUp();
    }
    std::string log;
};

TEST_F(ManagersTest, TasksDrawCountPayAndSaveRow200) {
    writeTaskTables();
    quietStartUp();
    TaskManager* tasks = TaskManager::getInstance();
    ASSERT_EQ(tasks->getTasks().size(), 27u);
    const TaskDomain* seven = tasks->getTaskById(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->description, "seven");
    EXPECT_EQ(seven->shortDescription, "7");
    EXPECT_EQ(seven->secondIcon, "images/Scene/Task/mini.png");
    EXPECT_TRUE(seven->flag);
    EXPECT_EQ(tasks->getTaskById(26)->firstIcon, ""); // type 9 is not in the type table

    // Every draw takes one of the ids 0-25, each of them sometimes.
    GameTools::getInstance()->seedRandom(11);
    // Each of the 300 draws runs after the current task has been cleared, so every draw picks
    // afresh.
    std::array<int, 27> drawn{};
    for (int i = 0; i < 300; ++i) {
        tasks->clearCurrentTasks();
        tasks->ensureCurrentTask();
        ASSERT_EQ(tasks->getCurrentTasks().size(), 1u);
        drawn[static_cast<size_t>(tasks->getCurrentTasks()[0]->id)]++;
    }
    for (int id = 0; id <= 25; ++id)
        EXPECT_GT(drawn[static_cast<size_t>(id)], 0) << id;
    EXPECT_EQ(drawn[26], 0);

    // Progress of a type reaches only its tasks; add caps at the target, set does not.
    int id = tasks->getCurrentTasks()[0]->id;
    // Another type's 50 is ignored. Adding 80 and then setting 30 leaves 30. Two adds of 50 would
    // reach 130 but stop at the target of 100, which finishes the task. A later set of 5 is then
    // ignored.
    int type = id % 3;
    tasks->addTaskProgress((type + 1) % 3, 50);
    EXPECT_EQ(tasks->getCurrentTasks()[0]->progress, 0);
    tasks->addTaskProgress(type, 80);
    tasks->setTaskProgress(type, 30);
    EXPECT_EQ(tasks->getCurrentTasks()[0]->progress, 30);
    EXPECT_EQ(tasks->getFinishedTaskReward(), 0);
    tasks->addTaskProgress(type, 50);
    tasks->addTaskProgress(type, 50);
    EXPECT_EQ(tasks->getCurrentTasks()[0]->progress, 100);
    EXPECT_TRUE(tasks->getCurrentTasks()[0]->finished);
    tasks->setTaskProgress(type, 5); // finished is final
    EXPECT_EQ(tasks->getCurrentTasks()[0]->progress, 100);
    EXPECT_EQ(tasks->getFinishedTaskReward(), id + 1);

    // The save row lists each current task as [null, id, progress].
    tasks->saveTaskProgress();
    std::string row = "[[null," + std::to_string(id) + ",100]]";
    EXPECT_EQ(rowsOnDisk()[200], row);
    // After the restart the task keeps its progress of 100 but is not finished. A set of 150 is
    // above the target and is not capped, and it finishes the task.
    resetSingletons();
    quietStartUp();
    const auto& restored = TaskManager::getInstance()->getCurrentTasks();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0]->id, id);
    EXPECT_EQ(restored[0]->progress, 100);
    EXPECT_FALSE(restored[0]->finished); // until its next report
    TaskManager::getInstance()->setTaskProgress(type, 150);
    EXPECT_EQ(restored[0]->progress, 150);
    EXPECT_TRUE(restored[0]->finished);
}

TEST_F(ManagersTest, DamagedTaskRowsLeaveNoTaskOrSkipUnknownIds) {
    writeTaskTables();
    const std::pair<const char*, size_t> rows[] = {
        {"not json", 0}, {"[[null,3,999],[null,77,5],[null],7]", 1}, {"{}", 0}};
    for (const auto& [row, kept] : rows) {
        resetSingletons();
        // Removing the save file before each row makes the inserted row the only one the start-up
        // sees.
        std::filesystem::remove(savePath());
        execOnDisk(std::string("insert into db_sheet values(200, '") + row + "')");
        quietStartUp();
        EXPECT_EQ(TaskManager::getInstance()->getCurrentTasks().size(), kept) << row;
    }
    EXPECT_EQ(TaskManager::getInstance()->getFinishedTaskReward(), 0);
    // A table without some drawn ids draws nothing for them rather than reading past it.
    resetSingletons();
    GameDataWriter one;
    // The table holds a single task, id 3 of type 0. Draws that pick any other id give no task, so
    // anywhere from 1 to 99 of the 100 draws hold it.
    one.writeShort(1).writeShort(3).writeShort(0);
    for (int i = 0; i < 4; ++i)
        one.writeShort(0);
    one.writeByte(0).writeInt(10).writeShort(0).writeShort(5);
    save(one, "taskData.dat");
    quietStartUp();
    TaskManager* tasks = TaskManager::getInstance();
    GameTools::getInstance()->seedRandom(3);
    int drawnThree = 0;
    for (int i = 0; i < 100; ++i) {
        tasks->clearCurrentTasks();
        tasks->ensureCurrentTask();
        ASSERT_LE(tasks->getCurrentTasks().size(), 1u);
        drawnThree += static_cast<int>(tasks->getCurrentTasks().size());
    }
    EXPECT_GT(drawnThree, 0);
    EXPECT_LT(drawnThree, 100);
}

TEST_F(ManagersTest, AchievementsGroupByCategoryAndRoundTripRow100) {
    GameDataWriter w;
    // Four records, each holding id, type, 100 × i, 10 and a description. The ids are 5, 2, 9 and
    // 2, with types 1, 1, 0 and 3.
    w.writeShort(4);
    const int ids[] = {5, 2, 9, 2};
    const int types[] = {1, 1, 0, 3};
    for (int i = 0; i < 4; ++i)
        w.writeShort(static_cast<int16_t>(ids[i]))
            .writeShort(static_cast<int16_t>(types[i]))
            .writeInt(100 * i)
            .writeInt(10)
            .writeString("a" + std::to_string(i));
    save(w, "achieveData.dat");
    // Saved entries are [null, id, progress, state]. Id 9 gets progress 4 and state 1, id 2 gets
    // progress 3 with its state left at 0, and neither 44 nor the bare 5 matches an achievement.
    execOnDisk("insert into db_sheet values(100, '[[null,9,4,1],[null,2,3],[null,44,1,1],5]')");
    quietStartUp();
    AchieveManager* achieve = AchieveManager::getInstance();
    // A repeated id keeps its first record, so the second id 2, of type 3, is dropped and type 3
    // gets no group. Each group is ordered by id, 2 before 5, whatever the file order.
    ASSERT_EQ(achieve->getById().size(), 3u); // the second id 2 is not kept
    EXPECT_EQ(achieve->getAchieveById(2)->description, "a1");
    const auto& byType = achieve->getByType();
    ASSERT_EQ(byType.at(1).size(), 2u);
    EXPECT_EQ(byType.at(1)[0]->id, 2);
    EXPECT_EQ(byType.at(1)[1]->id, 5);
    EXPECT_EQ(byType.count(3), 0u);
    EXPECT_EQ(achieve->getAchieveById(9)->progress, 4);
    EXPECT_EQ(achieve->getAchieveById(9)->state, 1);
    EXPECT_EQ(achieve->getAchieveById(2)->progress, 3);
    EXPECT_EQ(achieve->getAchieveById(2)->state, 0);
    EXPECT_EQ(achieve->getAchieveById(44), nullptr);

    DataCenter::getInstance()->saveTaskAndAchieveProgress();
    // The row is rewritten in id order with every achievement and its state, including id 5, which
    // had nothing saved.
    EXPECT_EQ(rowsOnDisk()[100], "[[null,2,3,0],[null,5,0,0],[null,9,4,1]]");
}

TEST_F(ManagersTest, DailyLogRunsItsSeriesAcrossDaysAndYears) {
    writeDailyLog();
    // localMoment turns a calendar day into the moment that hooks.clock is set to.
    auto day = [](int y, int m, int d) { return RecordingHooks::localMoment(y, m, d); };
    struct Step {
        int64_t moment;
        bool available;
        int paid; // the record paid, -1 none
    };
    // A fresh player, then consecutive days, a repeat on one day, a missed day, a leap year's
    // last day and the next first of January (one day number), a clock set backwards.
    const Step steps[] = {
        {day(2026, 3, 10), true, 0},  {day(2026, 3, 10), false, -1}, {day(2026, 3, 11), true, 1},
        {day(2026, 3, 12), true, 2},  {day(2026, 3, 14), true, 0},   {day(2028, 12, 30), true, 0},
        {day(2028, 12, 31), true, 1}, {day(2029, 1, 1), false, -1},  {day(2029, 1, 2), true, 2},
        {day(2029, 1, 1), false, -1},
    };
    // Each step restarts at its moment. Row 300 holds paid + 1 and row 313 the day number of the
    // last claim. A day right after row 313 continues the series, a gap restarts it at record 0,
    // and the same day or an earlier one gives nothing. Going by the steps, 31 December 2028 and 1
    // January 2029 share a day number, so 2 January continues with record 2.
    for (const Step& s : steps) {
        restartAt(s.moment);
        DailyLogManager* daily = DailyLogManager::getInstance();
        ASSERT_EQ(daily->getDays().size(), 7u);
        hooks.grants.clear();
        EXPECT_EQ(daily->isRewardAvailable(), s.available) << s.moment;
        if (!s.available)
            continue;
        EXPECT_TRUE(daily->acquireTodayReward());
        ASSERT_EQ(hooks.grants.size(), 1u);
        EXPECT_EQ(hooks.grants[0], (std::vector<int>{s.paid % 5, 100 * (s.paid + 1), s.paid}));
        EXPECT_EQ(rowsOnDisk()[300], std::to_string(s.paid + 1));
        EXPECT_EQ(rowsOnDisk()[313], std::to_string(GameClock::dayNumber(s.moment)));
        EXPECT_FALSE(daily->acquireTodayReward()); // once a day
    }
    // Day seven and every later consecutive day pay the seventh record.
    for (int d = 1; d <= 9; ++d) {
        // These are nine consecutive days in 2030, after a gap. Day d pays record min(d, 7) - 1,
        // so days 7 to 9 all pay 700 coins.
        restartAt(day(2030, 5, d));
        DailyLogManager* daily = DailyLogManager::getInstance();
        ASSERT_TRUE(daily->isRewardAvailable());
        hooks.grants.clear();
        daily->acquireTodayReward();
        EXPECT_EQ(hooks.grants.at(0)[1], 100 * std::min(d, 7)) << d;
    }
    EXPECT_EQ(rowsOnDisk()[300], "6");
}

TEST_F(ManagersTest, ShortDailyTableOrDamagedRowsReadNoRecordOutside) {
    writeDailyLog(3);
    execOnDisk("insert into db_sheet values(300, '5')");
    // Row 300 points at record 5 and row 313 at yesterday, so a reward is due. The three-record
    // table, however, has no record 5.
    int yesterday = GameClock::dayNumber(hooks.clock) - 1;
    execOnDisk("insert into db_sheet values(313, '" + std::to_string(yesterday) + "')");
    quietStartUp();
    EXPECT_NE(log.find("holds 3 records, 7 expected"), std::string::npos) << log;
    DailyLogManager* daily = DailyLogManager::getInstance();
    EXPECT_TRUE(daily->isRewardAvailable());
    EXPECT_EQ(daily->getDay(5), nullptr);
    // Claiming fails without paying or saving, so both rows stay as they were seeded.
    EXPECT_FALSE(daily->acquireTodayReward());
    EXPECT_TRUE(hooks.grants.empty());
    EXPECT_EQ(rowsOnDisk().count(300), 1u);
    EXPECT_EQ(rowsOnDisk()[300], "5"); // nothing saved over it
}

TEST_F(ManagersTest, BoostLotteryBandsEffectsAndWeights) {
    quietStartUp();
    struct Roll {
        int roll, prize;
    };
    // Rolls run from 0 to 100. The ten bands cover 0 to 99: for example, 0-21 gives prize 0, 94
    // starts prize 8 and 99 gives prize 9. Roll 100 lies outside every band and gives -1.
    const Roll rolls[] = {{0, 0},  {21, 0}, {22, 1}, {46, 3},  {47, 4},
                          {93, 7}, {94, 8}, {99, 9}, {100, -1}};
    for (const Roll& r : rolls)
        EXPECT_EQ(PromoteLottery::prizeOfRoll(r.roll), r.prize) << r.roll;

    DataCenter* dc = DataCenter::getInstance();
    UserDomain& user = dc->getUserDomain();
    CurRankDomain* run = dc->getCurRankDomain();
    PromoteLottery* lottery = PromoteLottery::getInstance();
    GameTools::getInstance()->seedRandom(2026);
    // Without boost item 12 the start-charge prizes are drawn again.
    for (int i = 0; i < 300; ++i) {
        // Without boost item 12, a draw of prizes 0 to 3 is repeated, so only -1 or prizes of 4
        // and above come back.
        int prize = lottery->drawAndApply();
        EXPECT_TRUE(prize == -1 || prize >= 4) << prize;
    }
    // With items 12 and 13 held, prizes 0-3 charge the values listed below, and coin prizes
    // multiply by 1.2 times their table value.
    user.addUserInfoPromoteItemAcqNum(12, 1, false);
    user.addUserInfoPromoteItemAcqNum(13, 1, false);
    std::array<int, 11> counts{};
    bool sawCharge[4] = {};
    const int charges[] = {12599, 12840, 13200, 26400};
    const float coins[] = {1.05f, 1.1f, 1.2f, 1.3f};
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        int prize = lottery->drawAndApply();
        counts[static_cast<size_t>(prize + 1)]++;
        if (prize >= 0 && prize <= 3) {
            EXPECT_EQ(run->getPrizeValue(), charges[prize]);
            sawCharge[prize] = true;
        } else if (prize >= 4 && prize <= 7) {
            EXPECT_FLOAT_EQ(run->getPrizeMultiplier(), 1.2f * coins[prize - 4]);
        } else if (prize == 8) {
            // Prize 8 grants one begin item of a kind from 3 to 6. Prize 9 adds one to the limits
            // of kinds 0 to 8, and the check shows that the previous draw's begin item is set back
            // to 0.
            int kind = lottery->getLastBeginItem();
            EXPECT_TRUE(kind >= 3 && kind <= 6) << kind;
            EXPECT_EQ(run->getCurRankItemBeginGetNums()[kind], 1);
        } else if (prize == 9) {
            for (int k = 0; k <= 8; ++k)
                EXPECT_EQ(run->getCurRankItemLimitAddNums()[k], 1);
            EXPECT_EQ(run->getCurRankItemBeginGetNums()[lottery->getLastBeginItem() < 0
                                                            ? 4
                                                            : lottery->getLastBeginItem()],
                      0); // each draw resets the last one's grant
        }
        if (prize != 0 && prize != 1 && prize != 2 && prize != 3) {
            // Any prize outside 0-3 leaves the charge value at 0.
            EXPECT_EQ(run->getPrizeValue(), 0);
        }
    }
    for (bool seen : sawCharge)
        EXPECT_TRUE(seen);
    // The ten bands hold 100 of 101 rolls; each prize within 2 points of its weight.
    for (int p = 0; p < PromoteLottery::kPrizeCount; ++p) {
        // With 10000 draws, each share must lie within 0.02 of its weight scaled by 100/101,
        // because one roll in 101 (roll 100) gives -1.
        double share = static_cast<double>(counts[static_cast<size_t>(p + 1)]) / n;
        double expected = PromoteLottery::kWeights[p] * 100.0 / 101.0;
        EXPECT_NEAR(share, expected, 0.02) << p;
    }
    EXPECT_NEAR(static_cast<double>(counts[0]) / n, 1.0 / 101.0, 0.02);
    // A begin item for a kind the run does not count changes nothing.
    run->setCurRankItemBeginGetNum(ItemType_BombPig, 1);
    // ItemType_BombPig has no entry in the begin counts, and setting it does not add one.
    EXPECT_EQ(run->getCurRankItemBeginGetNums().count(ItemType_BombPig), 0u);
}

TEST_F(ManagersTest, LotteryBandsFollowOneScaleAndRatesLoad) {
    GameDataWriter w;
    // Band sizes of 50, 30, 20, 0 and -10 accumulate on one scale: 1-50, 51-80 and 81-100, then
    // 101-100 for the zero size and 101-90 for the negative one. Each prize also gets nine bands
    // of its own, 10 rolls wide, or 60 wide for prize 1.
    const int8_t table[] = {50, 30, 20, 0, -10};
    w.writeShort(5);
    for (int i = 0; i < 5; ++i) {
        w.writeShort(static_cast<int16_t>(i)).writeString("p.png").writeShort(-2).writeShort(7);
        w.writeByte(table[i]);
        for (int b = 0; b < 9; ++b)
            w.writeByte(i == 1 ? 60 : 10);
    }
    save(w, "lotteryData.dat");
    writeResource("images/Scene/Lottery/item/p.png", "png");
    GameDataWriter rates;
    // The rate table holds a count of 2 and the values 1000 and -3, which load unchanged.
    rates.writeShort(2).writeShort(1000).writeShort(-3);
    save(rates, "lotteryRateData.dat");
    quietStartUp();
    const auto& prizes = LotteryManager::getInstance()->getPrizes();
    ASSERT_EQ(prizes.size(), 5u);
    const int starts[] = {1, 51, 81, 101, 101};
    const int ends[] = {50, 80, 100, 100, 90};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(prizes[static_cast<size_t>(i)]->tableBand.start, starts[i]) << i;
        EXPECT_EQ(prizes[static_cast<size_t>(i)]->tableBand.end, ends[i]) << i;
    }
    EXPECT_EQ(prizes[0]->ownBands[8].start, 81);
    EXPECT_EQ(prizes[0]->ownBands[8].end, 90);
    EXPECT_EQ(prizes[1]->ownBands[1].end, 101); // 60 + 60 is cut at 101
    // The band that follows a cut one starts at 102, above the end of the scale, so no roll
    // reaches it.
    EXPECT_EQ(prizes[1]->ownBands[2].start, 102);
    EXPECT_EQ(prizes[0]->image, "images/Scene/Lottery/item/p.png");
    EXPECT_EQ(prizes[0]->firstValue, -2);
    EXPECT_EQ(LotteryManager::getInstance()->getRates(), (std::vector<int32_t>{1000, -3}));
}

TEST_F(ManagersTest, ItemShapesScaleMirrorAndMeasureTheirSlots) {
    // Writes one slot record: a leading 0, x, y, the shape id, the scale in percent, two shorts
    // (the second loads as highestPlacement), a mirror byte, nine flag bytes padded with zeros,
    // and a default kind.
    auto slot = [](GameDataWriter& w, int32_t x, int32_t y, int16_t id, int32_t scale,
                   int8_t mirror, std::vector<int8_t> flags, int8_t kind) {
        w.writeInt(0).writeInt(x).writeInt(y).writeShort(id).writeInt(scale);
        w.writeShort(10).writeShort(60).writeByte(mirror);
        flags.resize(9);
        for (int8_t f : flags)
            w.writeByte(f);
        w.writeByte(kind);
    };
    const int32_t none = GameDataWriter::kNoValue;
    GameDataWriter w;
    // As the expected values show, 100 and 500 are the origin that slot coordinates are measured
    // from. After them, each shape is a count followed by its header slot and count - 1 further
    // slots; a count of 0 still has a header.
    w.writeInt(100).writeInt(500).writeInt(5);
    // Shape 1: scale 50, mirror 1; slots right of and above the origin.
    w.writeInt(3);
    // This is the header of shape 1: scale 50 percent, mirrored, with no x or y value.
    slot(w, none, none, 1, 50, 1, {}, 0);
    // Flags of 1, 1, 2, -1, 0 and 1 give replacement kinds 0, 1 and 5, the indices that hold 1.
    slot(w, 140, 400, 0, 100, 0, {1, 1, 2, -1, 0, 1}, 0);
    slot(w, none, 600, 0, 100, 0, {}, 7);
    // Shape 2: a header only (count 1); shape 3: count 0 still reads the header.
    w.writeInt(1);
    slot(w, 0, 0, 2, 100, 0, {}, 0);
    w.writeInt(0);
    slot(w, 0, 0, 3, 100, 0, {}, 0);
    // Shape 1 again (not kept), then a shape claiming more slots than the file holds.
    w.writeInt(1);
    slot(w, 0, 0, 1, 200, 0, {}, 0);
    w.writeInt(1000000);
    slot(w, 0, 0, 4, 100, 2, {}, 0);
    slot(w, 50, 550, 0, 100, 0, {}, 0);
    ASSERT_TRUE(w.saveTo(resources + "data/itemShape/data.dat"));
    // ItemShapeManager reads the file on its first getInstance, so the capture holds its log.
    kitetest::captureLog();
    ItemShapeManager* shapes = ItemShapeManager::getInstance();
    std::string out = kitetest::capturedLog();
    EXPECT_NE(out.find("ends inside shape 4"), std::string::npos) << out;
    // Shapes 1, 2 and 3 are kept. The second shape 1 and the truncated shape 4 are dropped.
    ASSERT_EQ(shapes->getShapes().size(), 3u);
    ItemShape* one = shapes->getItemShape(1);
    ASSERT_NE(one, nullptr);
    EXPECT_FLOAT_EQ(one->header->scale, 0.5f);
    EXPECT_FLOAT_EQ(one->header->x, 0.0f); // no value, and the header is not scaled
    EXPECT_FLOAT_EQ(one->header->highestPlacement, 60.0f);
    ASSERT_EQ(one->slots.size(), 2u);
    EXPECT_FLOAT_EQ(one->slots[0]->x, -20.0f); // (140 - 100) x 0.5, mirrored
    EXPECT_FLOAT_EQ(one->slots[0]->y, 50.0f);  // (500 - 400) x 0.5
    EXPECT_EQ(one->slots[0]->replacementKinds, (std::vector<int>{0, 1, 5}));
    EXPECT_FLOAT_EQ(one->slots[1]->x, 0.0f);
    EXPECT_FLOAT_EQ(one->slots[1]->y, -50.0f); // below the origin: the axis is flipped
    EXPECT_EQ(one->slots[1]->defaultKind, 7);
    // Extents use the scaled, mirrored slot x values of -20 and 0, so the width is 0 - (-20) = 20.
    // A shape with no slots has width 0.
    EXPECT_FLOAT_EQ(one->leftmostX, -20.0f);
    EXPECT_FLOAT_EQ(one->rightmostX, 0.0f);
    EXPECT_FLOAT_EQ(one->width, 20.0f);
    EXPECT_TRUE(shapes->getItemShape(2)->slots.empty());
    EXPECT_FLOAT_EQ(shapes->getItemShape(3)->width, 0.0f);
    EXPECT_EQ(shapes->getItemShape(4), nullptr);
}

} // namespace
