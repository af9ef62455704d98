#pragma once

// A run world built headless from the generated bundle: the director over the offscreen
// context, a fresh save in a temporary folder, the bundle's tables, armatures and pictures.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "kitetest/DirectorGLTest.h"

#include "Classes/data/AchieveManager.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/DataStartup.h"
#include "Classes/data/ItemShapeManager.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/TaskManager.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/RunSceneHooks.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {
inline bool operator==(const KTPoint& a, const KTPoint& b) {
    return a.x == b.x && a.y == b.y;
}
inline std::ostream& operator<<(std::ostream& out, const KTPoint& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}
} // namespace kite

namespace runtest {

inline std::string bundleDir() {
    const char* b = std::getenv("SKYRUN_BUNDLE_DIR");
    return b ? std::string(b) + "/" : std::string();
}

// The messages waiting in a queue, popped and deleted: their types in order.
inline std::vector<int> drainTypes(MessageQueue* queue) {
    std::vector<int> types;
    while (Message* m = queue->pop()) {
        types.push_back(m->getType());
        delete m;
    }
    return types;
}

// A row of the save file under a test's folder as SQLite holds it; "" when absent.
inline std::string savedRowIn(const std::string& root, int id) {
    std::string value;
    sqlite3* db = nullptr;
    const std::string path = root + "/home/skyrun/saveDB.sqlite3";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "select value from db_sheet where id=" + std::to_string(id);
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            value = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

class RunWorldTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        char pattern[] = "/tmp/skyrun-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/home/skyrun");
        setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
        ASSERT_FALSE(bundleDir().empty());
        kite::KTFileUtilsLinux::setResourceRoot(bundleDir());
        director->setAnimationInterval(1.0 / 60);
        resetSingletons();
        DataStartup::readSaveData();
        GameTools::getInstance()->adaptToWindow(kite::KTSize(800, 480));
        GameTools::getInstance()->seedRandom(7);
        RunScene::clearRunQueues();
        drainTypes(MessageQueue::topLayerQueue());
        RunScene::loadResources();
        DataCenter::getInstance()->getCurRankDomain()->initData();
        DataCenter::getInstance()->getCurRankDomain()->setRunMode(1);
    }

    void TearDown() override {
        map = nullptr;
        DirectorGLTest::TearDown();
        RunScene::clearRunQueues();
        drainTypes(MessageQueue::topLayerQueue());
        ItemManager::purgeInstance();
        resetSingletons();
        kite::extension::KTArmatureDataManager::purge();
        kite::KTSpriteFrameCache::purgeSharedSpriteFrameCache();
        kite::KTTextureCache::purgeSharedTextureCache();
        kite::KTFileUtilsLinux::setResourceRoot("");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static void resetSingletons() {
        TaskManager::purgeInstance();
        AchieveManager::purgeInstance();
        ItemShapeManager::purgeInstance();
        DataCenter::purgeInstance();
        SaveDatabase::purgeInstance();
        SaveDatabase::clearRowReaders();
    }

    // A map in a running scene, its step driven by the test (the scheduled tick is stopped).
    MapLayer* buildMap() {
        kite::KTScene* scene = kite::KTScene::create();
        map = MapLayer::create();
        EXPECT_NE(map, nullptr);
        scene->addChild(map, kRunZOrderMap);
        director->runWithScene(scene);
        frame();
        map->unschedule(schedule_selector(MapLayer::tick));
        return map;
    }

    MajorRole* hero() { return getRunHero(); }

    // A row of the save file as SQLite holds it; "" when absent.
    std::string savedRow(int id) const { return savedRowIn(root, id); }

    // Runs the director for a number of seconds of 60 Hz frames (actions and schedules).
    void runFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            frame();
    }

    // Steps the map n times at 60 Hz.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            map->updateMap(MapLayer::kStep);
    }

    MapLayer* map = nullptr;
    std::string root;
};

} // namespace runtest
