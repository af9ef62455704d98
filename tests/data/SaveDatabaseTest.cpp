/*
 * Checks SaveDatabase, which keeps the game's saved values as rows of an id and a text in the
 * table db_sheet, together with the readers that restore each row at launch. DataFixture's startUp
 * runs a launch, and resetSingletons drops the singletons so the next startUp finds the same
 * files. rowsOnDisk and execOnDisk read and plant rows directly. Tests cover the rows of a fresh
 * install and malformed switches, numbers and JSON rows skipped with log lines. They also cover a
 * damaged file kept aside, other connections holding read transactions, a read-only folder and
 * processes killed mid-write; fork gives a test a separate earlier launch.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "kitetest/LogCapture.h"
#include "Classes/data/CurRankDomain.h"
#include "DataTestSupport.h"

using datatest::DataFixture;

namespace {

class SaveDatabaseTest : public DataFixture {};

TEST_F(SaveDatabaseTest, FreshInstallHoldsTheNewPlayerRows) {
    // checkAppVersion stores this version as row 2, checked below.
    hooks.versionNumber = "42";
    writeRobotNames(50);
    ::kitetest::captureLog();
    // Opening scene: open the file, read every row; loading step: the data centre and the
    // managers; main menu: the version check.
    startUp();
    DataCenter* dc = DataCenter::getInstance();
    dc->checkAppVersion();
    std::string log = ::kitetest::capturedLog();

    auto rows = rowsOnDisk();
    std::vector<int> ids;
    for (const auto& row : rows)
        ids.push_back(row.first);
    // No ticket grant yet: row 311 comes with the first day's tickets.
    ASSERT_EQ(ids, (std::vector<int>{2, 308, 501, 502, 600}));
    EXPECT_EQ(dc->getUserDomain().getTicketGetTime(), 0u);
    // A new player starts with 3 tickets.
    EXPECT_EQ(dc->getUserDomain().getTicket(), 3);
    EXPECT_EQ(*rows[600], RobotManager::getInstance()->getSavedText());
    EXPECT_EQ(RobotManager::getInstance()->getRobots().size(), 51u);
    EXPECT_EQ(*rows[2], "42");
    EXPECT_EQ(*rows[501], "0");
    EXPECT_EQ(*rows[502], "0");
    // The launch seeds row 308 with a ranking in this band, writes it and keeps the same value in
    // memory.
    int ranking = std::stoi(*rows[308]);
    EXPECT_GE(ranking, 1005000);
    EXPECT_LE(ranking, 1008000);
    EXPECT_EQ(ranking, dc->getUserDomain().getTotalRanking());
    EXPECT_NE(log.find("Kite: insert ok. id:308 --- value:" + *rows[308]), std::string::npos)
        << log;
    EXPECT_NE(log.find("Kite: readAllDataFromDB : db_sheet select ok!"), std::string::npos) << log;

    dc->getUserDomain().saveProps();
    // Even with nothing bought, saveProps writes ids 1 to 8, each at level 0.
    EXPECT_EQ(*rowsOnDisk()[306], "[[null,1,0],[null,2,0],[null,3,0],[null,4,0],[null,5,0],[null,6,"
                                  "0],[null,7,0],[null,8,0]]");
}

TEST_F(SaveDatabaseTest, WriteReplacesTheRowAndStoresValuesAsTheyStand) {
    SaveDatabase* db = SaveDatabase::getInstance();
    db->write(DB_TICKET, "3");
    // Writing the same id twice replaces the row, so with the token row the table holds two rows,
    // not three.
    db->write(DB_TICKET, "3");
    // Quotes and SQL in a value are stored as text, never run.
    const std::string hostile = "x\"); drop table db_sheet; --'\"";
    db->write(DB_ACCESS_TOKEN, hostile);
    auto rows = rowsOnDisk();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(*rows[310], "3");
    EXPECT_EQ(*rows[302], hostile);
}

struct SwitchCase {
    const char* value;
    bool on;
};

TEST_F(SaveDatabaseTest, RestoresSwitchesOnlyFromExactlyOne) {
    // Only the exact text "1" turns the switch in row 0 on; "0", "true", "01" and an empty value
    // all read as off.
    for (SwitchCase c : {SwitchCase{"1", true}, SwitchCase{"0", false}, SwitchCase{"true", false},
                         SwitchCase{"01", false}, SwitchCase{"", false}}) {
        resetSingletons();
        // The save file is kept between rounds, so insert or replace overwrites row 0 each time.
        execOnDisk(std::string("insert or replace into db_sheet values(0, '") + c.value + "')");
        startUp();
        EXPECT_EQ(DataCenter::getInstance()->getSettingDomain().getIsMusicOn(), c.on) << c.value;
    }
}

TEST_F(SaveDatabaseTest, SkipsRankingUnknownAndNullRowsWithoutHarm) {
    // Each planted row covers one case: 308 is reseeded rather than read, 2 is NULL so the version
    // reads empty, 301 'abc' gives 0 gold, 304 '120xyz' gives distance 120 from its leading
    // digits, 310's twenty digits overflow to 0 tickets, and 250 has no reader.
    execOnDisk(
        "insert into db_sheet values(308, '5'); insert into db_sheet values(503, 'x');"
        "insert into db_sheet values(250, 'y'); insert into db_sheet values(2, NULL);"
        "insert into db_sheet values(301, 'abc'); insert into db_sheet values(304, '120xyz');"
        "insert into db_sheet values(310, '99999999999999999999');");
    ::kitetest::captureLog();
    startUp();
    std::string log = ::kitetest::capturedLog();
    DataCenter* dc = DataCenter::getInstance();
    EXPECT_NE(dc->getUserDomain().getTotalRanking(), 5);
    EXPECT_EQ(dc->getSavedVersionNumber(), "");
    EXPECT_EQ(dc->getUserDomain().getGoldCount(), 0);
    EXPECT_EQ(dc->getUserDomain().getDistance(), 120);
    EXPECT_EQ(dc->getUserDomain().getTicket(), 0);
    EXPECT_NE(log.find("row 250 has no reader"), std::string::npos) << log;
}

TEST_F(SaveDatabaseTest, ALaunchReadsWhatTheLastSavedAndWritesNothingWhileReading) {
    // The last launch granted tickets at some moment and saved its holdings.
    execOnDisk("insert into db_sheet values(0, '0'); insert into db_sheet values(301, '17');"
               "insert into db_sheet values(310, '8'); insert into db_sheet values(311, '1000');"
               "insert into db_sheet values(312, '1');");
    const auto before = rowsOnDisk();
    // readSaveData is called directly, without the rest of startUp.
    DataStartup::readSaveData();
    // The launch's only row is the ranking it seeds anew.
    auto after = rowsOnDisk();
    ASSERT_EQ(after.count(308), 1u);
    // Row 308 is dropped before comparing because the launch reseeds it; every other row must be
    // byte for byte unchanged.
    after.erase(308);
    EXPECT_EQ(after, before);
    DataCenter* dc = DataCenter::getInstance();
    EXPECT_FALSE(dc->getSettingDomain().getIsMusicOn());
    EXPECT_EQ(dc->getUserDomain().getGoldCount(), 17);
    EXPECT_EQ(dc->getUserDomain().getTicket(), 8);
    EXPECT_EQ(dc->getUserDomain().getTicketGetTime(), 1000u);
    EXPECT_EQ(dc->getUserDomain().getIsCostFirstRelive(), 1);
    EXPECT_EQ(std::to_string(dc->getUserDomain().getTotalRanking()), *rowsOnDisk()[308]);

    // A second read of the same file hands nothing out again.
    dc->getUserDomain().setGoldCount(40);
    // After this read, the in-memory 40 still stands rather than the stored 17.
    DataStartup::readSaveData();
    EXPECT_EQ(dc->getUserDomain().getGoldCount(), 40);
}

TEST_F(SaveDatabaseTest, EveryOwnerReadsItsRowsWithoutWritingOne) {
    // A launch that saved a row of every kind: version and badges, robots, holdings, the ticket
    // grant, tasks, achievements and the daily log.
    writeRobotNames(50);
    // Each call below writes rows of a different kind, so the folder ends up holding a row for
    // each reader.
    startUp();
    DataCenter* dc = DataCenter::getInstance();
    dc->checkAppVersion();
    UserDomain& user = dc->getUserDomain();
    user.addGoldCount(250);
    user.addTicket(3);
    user.updateTicketGetTime();
    user.changeNowClothType(static_cast<ClothType>(5));
    user.saveClothes();
    user.saveProps();
    user.savePromoteItems();
    TaskManager::getInstance()->saveTaskProgress();
    AchieveManager::getInstance()->saveAchieveProgress();
    DailyLogManager::getInstance()->acquireTodayReward();

    resetSingletons();
    // The fixture clock moves on 172800 seconds, two days, so readers that depend on the day see a
    // later one than when the rows were written.
    hooks.clock += 2 * 24 * 3600;
    const auto before = rowsOnDisk();
    // At least 14 rows were written by the launch above.
    ASSERT_GE(before.size(), 14u);
    DataStartup::readSaveData();
    auto after = rowsOnDisk();
    after.erase(308);
    auto expected = before;
    expected.erase(308);
    EXPECT_EQ(after, expected);
    // The ticket grant time read back is the stored one, not restamped from the later clock.
    EXPECT_EQ(std::to_string(DataCenter::getInstance()->getUserDomain().getTicketGetTime()),
              *before.at(311));
}

TEST_F(SaveDatabaseTest, FailedOpenMakesWritesAndReadsFailWithLogLines) {
    // A folder where the file should be: SQLite cannot open it.
    std::filesystem::create_directories(root + "/blocked");
    SaveDatabase db(root + "/blocked");
    EXPECT_FALSE(db.isOpen());
    ::kitetest::captureLog();
    // Both a write and a full read must log their failure rather than stop the test.
    db.write(DB_TICKET, "3");
    db.readAllDataFromDB();
    std::string log = ::kitetest::capturedLog();
    EXPECT_NE(log.find("Kite: insert error : "), std::string::npos) << log;
    EXPECT_NE(log.find("Kite: readAllDataFromDB fail to select in sheet:db_sheet"),
              std::string::npos)
        << log;
}

struct DamagedSaveCase {
    const char* name;
    // Damages the save file at the path.
    std::function<void(const std::string&)> damage;
    bool keepsSettings; // rows 0 and 301 sit in the first pages and survive
};

// A save SQLite cannot read is kept beside under a new name, never deleted; the rows still
// readable go into a fresh save, and saving works again in the same launch.
TEST_F(SaveDatabaseTest, DamagedSaveIsKeptAsideAndItsReadableRowsCarriedOver) {
    const DamagedSaveCase cases[] = {
        {"LastPageCutOff",
         [](const std::string& path) {
             // The file loses its final 4096 bytes, so the early rows stay readable while later
             // ones are lost.
             std::filesystem::resize_file(path, std::filesystem::file_size(path) - 4096);
         },
         true},
        {"GarbageBytes",
         [](const std::string& path) {
             // The whole file is replaced by 8192 generated bytes, so nothing in it is readable.
             std::string garbage(8192, '\0');
             for (size_t i = 0; i < garbage.size(); ++i)
                 garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
             std::ofstream(path, std::ios::binary | std::ios::trunc) << garbage;
         },
         false},
        {"TableWithoutItsColumns",
         [](const std::string& path) {
             // A valid SQLite file whose db_sheet lacks the value column; its row 301 cannot be
             // read by the game.
             std::filesystem::remove(path);
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db,
                          "create table db_sheet (id integer primary key, other text);"
                          "insert into db_sheet values(301, '250');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false},
    };
    for (const DamagedSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetSingletons();
        // The save folder is emptied, taking any earlier kept copy with it, so each case's kept
        // path is its own.
        for (const auto& entry : std::filesystem::directory_iterator(dataHome + "/skyrun"))
            std::filesystem::remove(entry.path());
        // Enough rows for several pages: the filler rows fill the pages after the first.
        std::string sql = "insert into db_sheet values(0, '0'); insert into db_sheet "
                          "values(301, '250');";
        // Forty filler rows of 600 bytes each, about 24000 bytes, spread the table past its first
        // pages.
        for (int id = 1000; id < 1040; ++id)
            sql += "insert into db_sheet values(" + std::to_string(id) + ", '" +
                   std::string(600, 'f') + "');";
        // The planted file is sound; the damage comes after.
        execOnDisk(sql);
        c.damage(savePath());
        // Recorded so the kept copy can be shown to be the damaged file, untouched.
        const auto damagedSize = std::filesystem::file_size(savePath());

        kitetest::captureLog();
        startUp();
        DataCenter* dc = DataCenter::getInstance();
        // Gold becomes 255 when row 301's 250 carried over and 5 when it did not, which is what
        // the checks below expect.
        dc->getUserDomain().addGoldCount(5);
        std::string log = kitetest::capturedLog();

        const std::string kept = SaveDatabase::getInstance()->getKeptDamagedPath();
        ASSERT_FALSE(kept.empty()) << log;
        // The kept copy's name starts with the save path followed by ".damaged-".
        EXPECT_EQ(kept.rfind(savePath() + ".damaged-", 0), 0u) << kept;
        EXPECT_EQ(std::filesystem::file_size(kept), damagedSize);
        EXPECT_NE(log.find("is damaged"), std::string::npos) << log;
        EXPECT_NE(log.find("kept as " + kept), std::string::npos) << log;
        // Writes to the fresh save, including the gold above, all succeed.
        EXPECT_EQ(log.find("insert error"), std::string::npos) << log;
        // The player is to be told, once.
        EXPECT_TRUE(SaveDatabase::isDamagedSaveNoticeDue());
        EXPECT_TRUE(SaveDatabase::takeDamagedSaveNotice());
        EXPECT_FALSE(SaveDatabase::isDamagedSaveNoticeDue());
        EXPECT_FALSE(SaveDatabase::takeDamagedSaveNotice());

        auto rows = rowsOnDisk();
        EXPECT_EQ(*rows[301], c.keepsSettings ? "255" : "5");
        // A carried-over row 0 '0' turns music off; without it music stays at its default, on.
        EXPECT_EQ(dc->getSettingDomain().getIsMusicOn(), !c.keepsSettings);
        EXPECT_TRUE(rows.count(600)); // the robot field was saved too
        if (c.keepsSettings) {
            int filler = 0;
            for (int id = 1000; id < 1040; ++id)
                filler += rows.count(id) ? 1 : 0;
            // Some filler rows are lost with the cut-off bytes and some survive: more than 20 and
            // fewer than 40.
            EXPECT_GT(filler, 20);
            EXPECT_LT(filler, 40);
        }

        // The next launch finds a sound save with what this one wrote.
        resetSingletons();
        startUp();
        EXPECT_EQ(DataCenter::getInstance()->getUserDomain().getGoldCount(),
                  c.keepsSettings ? 255 : 5);
        // The next launch finds nothing damaged, so there is no kept path and no notice due.
        EXPECT_TRUE(SaveDatabase::getInstance()->getKeptDamagedPath().empty());
        EXPECT_FALSE(SaveDatabase::isDamagedSaveNoticeDue());
    }
}

// A second copy of the game or a backup tool reading the save makes a write wait, not fail.
TEST_F(SaveDatabaseTest, WriteWaitsForAnotherConnectionsReadTransaction) {
    SaveDatabase* db = SaveDatabase::getInstance();
    // The first write creates the file and row 301 before the other connection opens it.
    db->write(DB_GOLD_COUNT, "1");
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(savePath().c_str(), &reader), SQLITE_OK);
    // A second connection opens a read transaction and keeps it open.
    ASSERT_EQ(
        sqlite3_exec(reader, "begin; select count(*) from db_sheet;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The reader commits after 300 ms from another thread, while the write below is under way.
    std::thread release([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(reader, "commit", nullptr, nullptr, nullptr);
    });
    kitetest::captureLog();
    // This write has to wait for the commit rather than fail; the log then shows it succeeded.
    db->write(DB_GOLD_COUNT, "2");
    std::string log = kitetest::capturedLog();
    release.join();
    sqlite3_close(reader);
    EXPECT_NE(log.find("insert ok. id:301 --- value:2"), std::string::npos) << log;
    EXPECT_EQ(*rowsOnDisk()[301], "2");
}

// Another process reading the save for a whole launch (a backup tool, a second copy of the
// game): every write of the launch is kept, none fails and none waits out the busy timeout.
TEST_F(SaveDatabaseTest, AReaderHeldForAWholeLaunchBlocksNoWrite) {
    writeRobotNames(50);
    startUp();
    // The first launch builds a full save; dropping the singletons lets the next startUp act as a
    // later launch.
    resetSingletons();

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(savePath().c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "begin; select count(*) from db_sheet;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    kitetest::captureLog();
    const auto started = std::chrono::steady_clock::now();
    // A whole launch and several writes run while the reader holds its transaction.
    startUp();
    DataCenter* dc = DataCenter::getInstance();
    dc->checkAppVersion();
    UserDomain& user = dc->getUserDomain();
    user.addGoldCount(300);
    user.addTicket(2);
    user.changePropLevel(static_cast<PropType>(3), 4, true);
    user.changeNowClothType(static_cast<ClothType>(2));
    const std::string tickets = toString(user.getTicket());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string log = kitetest::capturedLog();
    // Autocommit being off shows that the reader's transaction was still open when the launch
    // ended.
    EXPECT_FALSE(sqlite3_get_autocommit(reader)) << "the reader held its transaction throughout";
    sqlite3_exec(reader, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    EXPECT_EQ(log.find("insert error"), std::string::npos) << log;
    // The launch took less than the busy timeout, so no write waited it out.
    EXPECT_LT(seconds, SaveDatabase::kBusyTimeoutMs / 1000.0);
    // The game's singletons are dropped before the rows are read back from disk.
    resetSingletons();
    auto rows = rowsOnDisk();
    EXPECT_EQ(rows[DB_GOLD_COUNT], "300");
    EXPECT_EQ(rows[DB_TICKET], tickets);
    EXPECT_EQ(rows[DB_NOW_CLOTH_TYPE], "2");
    // checkAppVersion wrote the fixture's version during the held read.
    EXPECT_EQ(rows[DB_VERSION_NUMBER], hooks.versionNumber);
}

// Broken JSON rows cost only their bad elements; the rest of the save still loads.
TEST_F(SaveDatabaseTest, BadJsonRowsAreSkippedElementByElement) {
    // In row 305, only [null,6,999] and [null,9,4] are valid elements. A string id, a bare 7, the
    // short [null,7], unknown id 50, the count 2.5 and an object are all skipped. Row 306 is an
    // object and row 307 is not JSON, so both load empty. Row 309 gives worn clothes 6, and row
    // 301 gives 250 gold.
    execOnDisk(
        "insert into db_sheet values(305, '[[null,6,999],[null,\"x\",1],7,[null,7],[null,50,3],"
        "[null,8,2.5],[null,9,4],{\"a\":1}]');"
        "insert into db_sheet values(306, '{\"not\":\"an array\"}');"
        "insert into db_sheet values(307, 'not json');"
        "insert into db_sheet values(309, '6'); insert into db_sheet values(301, '250');");
    ::kitetest::captureLog();
    startUp();
    std::string log = ::kitetest::capturedLog();
    UserDomain& user = DataCenter::getInstance()->getUserDomain();
    EXPECT_EQ(user.getClothesCount(static_cast<ClothType>(6)), 999);
    EXPECT_EQ(user.getClothesCount(static_cast<ClothType>(9)), 4);
    EXPECT_EQ(user.getClothesCount(static_cast<ClothType>(7)), 0);
    EXPECT_EQ(user.getClothesCount(static_cast<ClothType>(8)), 0);
    EXPECT_EQ(user.getOwnedClothes().count(static_cast<ClothType>(50)), 0u);
    EXPECT_TRUE(user.getPropLevels().empty());
    EXPECT_TRUE(user.getPromoteItems().empty());
    EXPECT_EQ(user.getNowClothType(), 6);
    EXPECT_EQ(user.getGoldCount(), 250);
    EXPECT_NE(log.find("element 1 is not [null, id, count], skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("names unknown id 50"), std::string::npos) << log;
    EXPECT_NE(log.find("saved props row is not an array"), std::string::npos) << log;
    EXPECT_NE(log.find("saved promote items row is not JSON"), std::string::npos) << log;
}

struct CorruptRowCase {
    const char* name;
    std::string sql;
    const char* logged;
    std::function<void(DataCenter*)> check;
};

// Rows no build of the game writes: each is skipped with a log line, the launch goes on and the
// good row planted beside it (301) still loads.
TEST_F(SaveDatabaseTest, CorruptRowsAreSkippedAndTheLaunchGoesOn) {
    // Five thousand open brackets, which the JSON reader reports as not parsed.
    const std::string deep(5000, '[');
    const CorruptRowCase cases[] = {
        {"DeeplyNestedClothes", "insert into db_sheet values(305, '" + deep + "')",
         "JSON text not parsed",
         [](DataCenter* dc) { EXPECT_TRUE(dc->getUserDomain().getOwnedClothes().empty()); }},
        {"DeeplyNestedRobots", "insert into db_sheet values(600, '" + deep + "')",
         "saved robots row is not JSON",
         [](DataCenter*) { EXPECT_EQ(RobotManager::getInstance()->getRobots().size(), 51u); }},
        {"IdBeyondThirtyTwoBits", "insert into db_sheet values(4294967296, '0')",
         "row 4294967296 is not a known id",
         [](DataCenter* dc) { EXPECT_TRUE(dc->getSettingDomain().getIsMusicOn()); }},
        {"WornClothesAboveTheCostumes", "insert into db_sheet values(309, '99')",
         "worn clothes 99 is not a costume",
         [](DataCenter* dc) {
             EXPECT_EQ(dc->getUserDomain().getNowClothType(), ClothType_Default);
         }},
        {"WornClothesNegative", "insert into db_sheet values(309, '-3')",
         "worn clothes -3 is not a costume",
         [](DataCenter* dc) {
             EXPECT_EQ(dc->getUserDomain().getNowClothType(), ClothType_Default);
         }},
        {"PropLevelAboveTheTop", "insert into db_sheet values(306, '[[null,4,50],[null,2,7]]')",
         "holds 50 for id 4, above 20, skipped",
         [](DataCenter* dc) {
             EXPECT_EQ(dc->getUserDomain().getPropLevels().count(static_cast<PropType>(4)), 0u);
             EXPECT_EQ(dc->getUserDomain().getPropLevel(static_cast<PropType>(2)), 7);
         }},
    };
    writeRobotNames(50);
    for (const CorruptRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetSingletons();
        std::filesystem::remove(savePath());
        // Each case gets a new file holding its corrupt row plus the good row 301.
        execOnDisk(c.sql + "; insert into db_sheet values(301, '250')");
        ::kitetest::captureLog();
        startUp();
        std::string log = ::kitetest::capturedLog();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        DataCenter* dc = DataCenter::getInstance();
        EXPECT_EQ(dc->getUserDomain().getGoldCount(), 250);
        c.check(dc);
    }
}

// A first process saves, a second one starts up and finds everything again.
TEST_F(SaveDatabaseTest, SecondStartRestoresEverySwitchCountAndJsonRow) {
    writeRobotNames(60);
    // The child stands for an earlier launch in its own process; _exit ends it without running
    // exit handlers in the forked copy.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        startUp();
        DataCenter* dc = DataCenter::getInstance();
        UserDomain& user = dc->getUserDomain();
        SaveDatabase* db = SaveDatabase::getInstance();
        dc->getSettingDomain().setIsMusicOn(false);
        db->write(DB_MUSIC_ON, toString(false));
        db->write(DB_SOUND_ON, toString(true));
        user.addGoldCount(1234);
        user.addTicket(4);
        user.changeClothesCount(static_cast<ClothType>(5), 999, true);
        user.changeClothesCount(static_cast<ClothType>(11), 3, true);
        user.changePropLevel(static_cast<PropType>(4), 9, true);
        user.addUserInfoPromoteItemAcqNum(14, 6, true);
        user.changeNowClothType(static_cast<ClothType>(5));
        user.setDistance(8800);
        db->write(DB_DISTANCE, toString(8800));
        db->write(DB_STORY_SEEN, toString(1));
        db->write(DB_NO_RECORD_RUN_COUNT, toString(2));
        db->write(DB_FIRST_BADGE_SEEN, toString(1));
        db->write(DB_COST_FIRST_RELIVE, toString(1));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have finished normally, or its rows cannot be trusted.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string firstRobots = rowsOnDisk()[600].value_or("");
    ASSERT_FALSE(firstRobots.empty());

    startUp();
    DataCenter* dc = DataCenter::getInstance();
    UserDomain& user = dc->getUserDomain();
    EXPECT_FALSE(dc->getSettingDomain().getIsMusicOn());
    EXPECT_TRUE(dc->getSettingDomain().getIsSoundOn());
    EXPECT_EQ(user.getGoldCount(), 1234);
    // Seven is the new player's 3 tickets plus the 4 the child added.
    EXPECT_EQ(user.getTicket(), 7);
    EXPECT_EQ(user.getClothesCount(static_cast<ClothType>(5)), 999);
    EXPECT_EQ(user.getClothesCount(static_cast<ClothType>(11)), 3);
    EXPECT_EQ(user.getPropLevel(static_cast<PropType>(4)), 9);
    EXPECT_FLOAT_EQ(user.getPropEffectValue(static_cast<PropType>(4)), 3.0f);
    EXPECT_EQ(user.getUserInfoPromoteItemAcqNum(14), 6);
    EXPECT_EQ(user.getNowClothType(), 5);
    EXPECT_EQ(user.getDistance(), 8800);
    EXPECT_EQ(user.getIsCostFirstRelive(), 1);
    EXPECT_EQ(dc->getStorySeen(), 1);
    EXPECT_EQ(dc->getNoRecordRunCount(), 2);
    EXPECT_EQ(dc->getFirstBadgeSeen(), 1);
    // The version row stays empty because the child never ran checkAppVersion.
    EXPECT_EQ(dc->getSavedVersionNumber(), "");
    // Saving again gives the same JSON text as the first process wrote.
    auto before = rowsOnDisk();
    user.saveClothes();
    user.saveProps();
    user.savePromoteItems();
    auto after = rowsOnDisk();
    // Saving the restored rows reproduces the child's JSON text exactly.
    EXPECT_EQ(*before[305], *after[305]);
    EXPECT_EQ(*before[306], *after[306]);
    EXPECT_EQ(*before[307], *after[307]);
    // The robot field the first process built comes back entry for entry, and is not rebuilt.
    RobotManager* robots = RobotManager::getInstance();
    ASSERT_EQ(robots->getRobots().size(), 51u);
    ASSERT_NE(robots->getPlayerEntry(), nullptr);
    EXPECT_EQ(robots->getPlayerEntry()->getRank(), 51);
    // Row 600 is still what the child built, so this launch restored the field rather than
    // rebuilding it.
    EXPECT_EQ(*before[600], firstRobots);
    robots->saveRobots();
    EXPECT_EQ(*rowsOnDisk()[600], firstRobots);
}

// Every file in a folder with its bytes.
std::map<std::string, std::string> folderBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Reading through istreambuf_iterator takes every byte of the file, binary included.
        files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// A save the launch cannot write is the player's progress all the same: every row is read as at
// any launch, writes fail with one log line, and nothing in the folder changes. The game's file
// keeps its write-ahead log: closed cleanly it stands alone, and in a read-only folder SQLite
// cannot make the index file it otherwise needs to read it; left by a killed process its log and
// index stand beside it with the latest rows.
TEST_F(SaveDatabaseTest, AReadOnlySaveIsReadWholeAndLeftAsItWas) {
    const struct {
        const char* name;
        bool killed;
        bool fileReadOnly; // the folder always is
    } cases[] = {
        {"closed cleanly", false, false},
        {"closed cleanly, the file read-only too", false, true},
        {"left by a killed process", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSingletons();
        const std::string folder = dataHome + "/skyrun";
        // Owner rights are added back first because an earlier case left the folder read-only, and
        // remove_all could not clear it otherwise.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The child's output is discarded so it does not mix with the test's own output.
            freopen("/dev/null", "w", stdout);
            startUp();
            UserDomain& user = DataCenter::getInstance()->getUserDomain();
            user.addGoldCount(1234);
            user.setDistance(8800);
            SaveDatabase* db = SaveDatabase::getInstance();
            db->write(DB_DISTANCE, toString(8800));
            db->write(DB_STORY_SEEN, toString(1));
            db->write(DB_MUSIC_ON, toString(false));
            if (c.killed)
                raise(SIGKILL);
            // purgeInstance closes the save before exit, so a clean run leaves the single file.
            SaveDatabase::purgeInstance();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(WIFSIGNALED(status), c.killed) << status;
        const auto before = folderBytes(folder);
        ASSERT_EQ(before.size(), c.killed ? 3u : 1u);

        ::kitetest::captureLog();
        // The folder is always made read-only, and the file too when the case asks.
        makeSaveReadOnly(c.fileReadOnly);
        startUp();
        DataCenter* dc = DataCenter::getInstance();
        EXPECT_EQ(dc->getUserDomain().getGoldCount(), 1234);
        EXPECT_EQ(dc->getUserDomain().getDistance(), 8800);
        EXPECT_EQ(dc->getStorySeen(), 1);
        EXPECT_FALSE(dc->getSettingDomain().getIsMusicOn());
        // Two writes follow, both refused; the log must still show one insert error only.
        dc->getUserDomain().addGoldCount(10);
        SaveDatabase::getInstance()->write(DB_MUSIC_ON, toString(true));
        EXPECT_TRUE(SaveDatabase::getInstance()->hasWriteFailed());
        EXPECT_TRUE(SaveDatabase::isWriteFailureNoticeDue());
        // Dropping the singletons before the folder check means any work done on close would show
        // as a change.
        resetSingletons();
        const std::string log = ::kitetest::capturedLog();
        EXPECT_EQ(log.find("cannot be created"), std::string::npos) << log;
        size_t failures = 0;
        // Each search starts one past the last match, counting every occurrence.
        for (size_t at = log.find("insert error"); at != std::string::npos;
             at = log.find("insert error", at + 1))
            ++failures;
        EXPECT_EQ(failures, 1u) << log;
        EXPECT_TRUE(folderBytes(folder) == before) << "the read-only folder changed";
    }
}

TEST_F(SaveDatabaseTest, ManagerRowsGoToTheirRegisteredReaders) {
    execOnDisk("insert into db_sheet values(200, '[[null,1,2]]'); insert into db_sheet values(600, "
               "'robots');");
    std::map<int, std::string> seen;
    // Readers registered by id receive the raw row text when readAllDataFromDB reaches that row.
    SaveDatabase::setRowReader(DB_TASK_PROGRESS, [&](const std::string& v) { seen[200] = v; });
    SaveDatabase::setRowReader(DB_ROBOTS, [&](const std::string& v) { seen[600] = v; });
    SaveDatabase::getInstance()->readAllDataFromDB();
    EXPECT_EQ(seen[200], "[[null,1,2]]");
    EXPECT_EQ(seen[600], "robots");
}

// A process killed in the middle of a burst of writes leaves a sound file in which every row
// holds its old or its new value.
TEST_F(SaveDatabaseTest, SigkillDuringWriteBurstLeavesOldOrNewValues) {
    const int kRows = 40;
    // New values hold the id, the round and 2000 bytes, far longer than the 300-byte old ones, so
    // a torn row cannot match either exactly.
    auto oldValue = [](int id) { return "old-" + std::to_string(id) + std::string(300, 'o'); };
    auto newValue = [](int id, int round) {
        return "new-" + std::to_string(id) + "-" + std::to_string(round) + std::string(2000, 'n');
    };
    int attemptsWithNewValues = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        resetSingletons();
        std::filesystem::remove(savePath());
        {
            // The scope closes this connection before the fork.
            SaveDatabase db(savePath());
            ASSERT_TRUE(db.isOpen());
            ::kitetest::captureLog();
            for (int id = 1000; id < 1000 + kRows; ++id)
                db.write(id, oldValue(id));
            ::kitetest::capturedLog();
        }
        // The pipe lets the child report its first finished write, so the kill never comes before
        // the burst starts.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(ready[0]);
            freopen("/dev/null", "w", stdout);
            SaveDatabase db(savePath());
            bool signalled = false;
            // The child rewrites every row round after round until it is killed.
            for (int round = 0;; ++round) {
                for (int id = 1000; id < 1000 + kRows; ++id) {
                    db.write(id, newValue(id, round));
                    if (!signalled) {
                        (void)!write(ready[1], "x", 1);
                        signalled = true;
                    }
                }
            }
        }
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // The wait grows with each attempt, from 500 µs at attempt 0 to 29000 µs at attempt 19, so
        // kills land at different points of a burst.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + attempt * 1500));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(savePath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // integrity_check returns the single row "ok" for a sound file.
        ASSERT_EQ(sqlite3_prepare_v2(db, "pragma integrity_check", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok")
            << "attempt " << attempt;
        sqlite3_finalize(st);
        sqlite3_close(db);

        auto rows = rowsOnDisk();
        ASSERT_EQ(rows.size(), static_cast<size_t>(kRows)) << "attempt " << attempt;
        bool sawNew = false;
        for (int id = 1000; id < 1000 + kRows; ++id) {
            ASSERT_TRUE(rows[id].has_value());
            const std::string& v = *rows[id];
            bool isOld = v == oldValue(id);
            bool isNew = false;
            std::string prefix = "new-" + std::to_string(id) + "-";
            if (v.rfind(prefix, 0) == 0) {
                // The round is parsed after the prefix and the whole value rebuilt, so only an
                // exact new value counts as new.
                int round = std::atoi(v.c_str() + prefix.size());
                isNew = v == newValue(id, round);
                sawNew = sawNew || isNew;
            }
            EXPECT_TRUE(isOld || isNew)
                << "attempt " << attempt << " row " << id << ": " << v.substr(0, 40);
        }
        // Counts attempts in which at least one new value reached the file.
        attemptsWithNewValues += sawNew ? 1 : 0;
    }
    // The kills did land in the middle of the bursts.
    EXPECT_GT(attemptsWithNewValues, 0);
}

} // namespace
