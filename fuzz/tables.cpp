// The game's binary tables: any bytes, read as each kind of table by the game's own loader, load
// without a crash, a leak or a read outside the data. The first byte picks the kind; the rest is
// the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Classes/data/AchieveManager.h"
#include "Classes/data/DailyLogManager.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/ItemShapeManager.h"
#include "Classes/data/LotteryManager.h"
#include "Classes/data/RankDomain.h"
#include "Classes/data/TaskManager.h"
#include "kite/platform/KTPlatform.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"

namespace {

// Resource root ending in a slash, under which each kind's file is written; set once by setUp.
std::string g_resources;

// Builds a fresh temporary tree with the resource folders and a data home, points the platform and
// file utilities at it, and creates the DataCenter once. Any failure aborts, since no input can
// run without it; it returns true only so a static can hold its result.
bool setUp() {
    char pattern[] = "/tmp/skyrun-fuzz-tables-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    std::string root = pattern;
    g_resources = root + "/res/";
    std::string home = root + "/home";
    // The folder names come from mkdtemp and fixed text, so single quotes keep the shell from
    // splitting them.
    std::string mk = "mkdir -p '" + g_resources + "data/db' '" + g_resources + "data/itemShape' '" +
                     home + "/skyrun'";
    if (std::system(mk.c_str()) != 0)
        std::abort();
    // Saved game data lands under the temporary home; the home/skyrun folder made above matches
    // the application name set next.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    kite::KTApplicationInfo app;
    app.name = "skyrun";
    kite::ktSetApplicationInfo(app);
    kite::KTFileUtilsLinux::setResourceRoot(g_resources);
    DataCenter::getInstance();
    return true;
}

// Order matters: data[0] modulo the count of eight picks an index, and the switch treats 0, 1, 2,
// 3–4, 5 and 6–7 as its cases. For example, a first byte of 13 gives 13 % 8 = 5, the daily log
// file.
const char* const kFiles[] = {
    "data/db/rankData.dat",     "data/itemShape/data.dat",     "data/db/achieveData.dat",
    "data/db/taskTypeData.dat", "data/db/taskData.dat",        "data/db/dailyLogDate.dat",
    "data/db/lotteryData.dat",  "data/db/lotteryRateData.dat",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A function-local static runs setUp exactly once, on the first input, before g_resources is
    // used.
    static bool ready = setUp();
    (void)ready;
    // An empty input has no kind byte to read.
    if (size == 0)
        return 0;
    const size_t kinds = sizeof kFiles / sizeof kFiles[0];
    size_t kind = data[0] % kinds;
    std::string path = g_resources + kFiles[kind];
    {
        // The inner scope closes the stream, so the bytes are on disk before the loader opens the
        // file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    switch (kind) {
        case 0: {
            // Each case purges its singleton first, so getInstance loads the file just written
            // rather than returning data from an earlier input.
            DataCenter::purgeInstance();
            DataCenter* dc = DataCenter::getInstance();
            for (const auto& [id, rank] : dc->getRankMap()) {
                // Every loaded rank goes through its lookup methods, so values read from the table
                // are used and not only stored.
                for (int type = 0; type <= 14; ++type)
                    rank->canItemAppear(type, 50);
                for (int k = 0; k <= 5; ++k)
                    rank->getRandomItemShapeId(k);
                rank->getShapeGapMin();
                rank->getMapImageInfo(0, 1);
            }
            break;
        }
        case 1:
            ItemShapeManager::purgeInstance();
            ItemShapeManager::getInstance()->getItemShape(1);
            break;
        case 2:
            AchieveManager::purgeInstance();
            AchieveManager::getInstance()->getAchieveById(1);
            break;
        case 3:
        // Task types and tasks are both loaded by TaskManager, so either file gets the same calls.
        case 4: {
            TaskManager::purgeInstance();
            TaskManager* tasks = TaskManager::getInstance();
            tasks->ensureCurrentTask();
            tasks->addTaskProgress(0, 1);
            tasks->getFinishedTaskReward();
            break;
        }
        case 5: {
            DailyLogManager::purgeInstance();
            DailyLogManager* daily = DailyLogManager::getInstance();
            if (daily->isRewardAvailable())
                daily->acquireTodayReward();
            break;
        }
        default:
            LotteryManager::purgeInstance();
            LotteryManager::getInstance();
            break;
    }
    // Removing the file leaves the folders as setUp made them, so each input sees only its own
    // file.
    std::remove(path.c_str());
    return 0;
}
