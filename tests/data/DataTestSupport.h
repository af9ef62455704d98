#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/AchieveManager.h"
#include "Classes/data/DailyLogManager.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/DataStartup.h"
#include "Classes/data/GameClock.h"
#include "Classes/data/ItemShapeManager.h"
#include "Classes/data/LotteryManager.h"
#include "Classes/data/PromoteLottery.h"
#include "Classes/data/RewardGrant.h"
#include "Classes/data/RobotManager.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/TaskManager.h"
#include "Classes/data/RunControl.h"
#include "Classes/data/TutorialQueries.h"
#include "Classes/toolkit/PlatformBridge.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"

namespace datatest {

// Points the game's bundle at a folder.
inline void useResourceFolder(const std::string& folder) {
    kite::KTFileUtilsLinux::setResourceRoot(folder);
}

// Stands in for the platform bridge, the run and the tutorial: records what the data layer asks
// of them and answers the platform queries.
class RecordingHooks : public PlatformBridge,
                       public RunControl,
                       public TutorialQueries,
                       public GameClock,
                       public RewardGrant {
public:
    void install() {
        PlatformBridge::set(this);
        RunControl::set(this);
        TutorialQueries::set(this);
        GameClock::set(this);
        RewardGrant::set(this);
    }
    static void uninstall() {
        PlatformBridge::set(nullptr);
        RunControl::set(nullptr);
        TutorialQueries::set(nullptr);
        GameClock::set(nullptr);
        RewardGrant::set(nullptr);
    }

    int64_t now() override { return clock; }
    void grantReward(int type, int value, int sub, bool) override {
        grants.push_back({type, value, sub});
    }
    bool isPlacingItems() override { return placingTutorialItems; }
    int nextItemShapeId() override { return tutorialShapeId; }

    std::string callNative(const std::string& command, const std::string& argument) override {
        calls.push_back(command + ":" + argument);
        if (command == "Get_VersionNumber")
            return versionNumber;
        if (command == "Get_Version")
            return "2.0";
        if (command == "Get_GameId")
            return "game-id";
        if (command == "Get_Channel")
            return "test";
        return "";
    }
    int currentLanguage() override { return language; }
    void pauseRun() override { events.push_back("pause"); }
    void resumeRun() override { events.push_back("resume"); }
    void recoverHeroSpeed() override { events.push_back("recover"); }
    int teachState() override { return teach; }
    bool isTeachFlagSet() override { return teachFlag; }

    int count(const std::string& command) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind(command + ":", 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<std::string> events;
    std::string versionNumber = "7";
    int language = 0;
    int teach = 0;
    bool teachFlag = false;
    // 12:00 local time on the 10th of March 2026 unless a test sets another moment.
    int64_t clock = localMoment(2026, 3, 10);
    std::vector<std::vector<int>> grants;
    bool placingTutorialItems = false;
    int tutorialShapeId = -1;

    // Noon of a local calendar day, as seconds since 1970.
    static int64_t localMoment(int year, int month, int day) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&t));
    }
};

// A fresh install: empty writable and resource folders, no singletons, recording hooks.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skyrun-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        dataHome = root + "/home";
        resources = root + "/res/";
        std::filesystem::create_directories(dataHome + "/skyrun");
        std::filesystem::create_directories(resources);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        useResourceFolder(resources);
        resetSingletons();
        hooks.install();
    }

    void TearDown() override {
        resetSingletons();
        RecordingHooks::uninstall();
        useResourceFolder("");
        std::error_code ec;
        std::filesystem::permissions(dataHome + "/skyrun", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
    }

    static void resetSingletons() {
        RobotManager::purgeInstance();
        TaskManager::purgeInstance();
        AchieveManager::purgeInstance();
        DailyLogManager::purgeInstance();
        LotteryManager::purgeInstance();
        ItemShapeManager::purgeInstance();
        PromoteLottery::purgeInstance();
        DataCenter::purgeInstance();
        SaveDatabase::purgeInstance();
        SaveDatabase::clearRowReaders();
    }

    std::string savePath() const { return dataHome + "/skyrun/saveDB.sqlite3"; }

    void writeResource(const std::string& name, const std::string& content) {
        std::filesystem::path path = resources + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // Every row of the save file, read with SQLite directly.
    std::map<int, std::optional<std::string>> rowsOnDisk() const { return readRows(savePath()); }

    static std::map<int, std::optional<std::string>> readRows(const std::string& path) {
        std::map<int, std::optional<std::string>> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "select id,value from db_sheet", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* v = sqlite3_column_text(st, 1);
                rows[sqlite3_column_int(st, 0)] =
                    v ? std::optional<std::string>(reinterpret_cast<const char*>(v)) : std::nullopt;
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    // The save's folder (and the file too, unless told) loses its write bits, then the save opens.
    // Root writes any file, so a root test process opens it as an ordinary user ("nobody") would;
    // the connection keeps the access it was opened with.
    void makeSaveReadOnly(bool fileToo = true) {
        const std::filesystem::path save = savePath();
        ASSERT_EQ(chmod(save.c_str(), fileToo ? 0444 : 0666), 0);
        ASSERT_EQ(chmod(save.parent_path().c_str(), 0555), 0);
        for (auto folder = save.parent_path().parent_path();
             folder.has_relative_path() && folder != "/tmp"; folder = folder.parent_path())
            chmod(folder.c_str(), 0755);
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(seteuid(65534), 0);
        }
        const bool open = SaveDatabase::getInstance()->isOpen();
        if (root) {
            ASSERT_EQ(seteuid(0), 0);
        }
        ASSERT_TRUE(open);
    }

    // Runs raw SQL on the save file (to plant rows an older or broken build could leave).
    void execOnDisk(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(savePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(
                      db, "create table if not exists db_sheet (id integer primary key,value text)",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    // The opening scene's start-up: open the save file, read every row, then the loading step
    // (data centre, managers, robot field).
    void startUp() {
        DataStartup::readSaveData();
        DataStartup::createManagers();
    }

    // A string table whose robot name list holds count names "robot0", "robot1", ...
    void writeRobotNames(int count) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += (i ? "," : "") + ("robot" + std::to_string(i));
        writeResource("doc/string_cn.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>"
                                           "<string name=\"robotNameList\">" +
                                               list + "</string></resources>\n");
    }

    std::string root;
    std::string dataHome;
    std::string resources;
    RecordingHooks hooks;
};

} // namespace datatest
