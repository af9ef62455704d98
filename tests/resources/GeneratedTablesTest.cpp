// The data tables of the generated bundle, read by the game's own loaders: a
// launch over the bundle finds every table and takes the tuning written in the
// manifests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kitetest/LogCapture.h"
#include "Classes/data/BossWarDomain.h"
#include "Classes/data/SkyWarDomain.h"
#include "data/DataTestSupport.h"

namespace {

class GeneratedTables : public datatest::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR");
        ASSERT_TRUE(bundle) << "SKYRUN_BUNDLE_DIR not set";
        bundleDir = bundle;
        datatest::useResourceFolder(bundleDir);
    }

    std::string bundleDir;
};

TEST_F(GeneratedTables, LoadThroughTheDataCentreWithTheirTuning) {
    ::kitetest::captureLog();
    DataCenter* dc = DataCenter::getInstance();
    std::string log = ::kitetest::capturedLog();
    std::string toasts;
    for (const std::string& c : hooks.calls)
        if (c.rfind("Show_Toast:", 0) == 0)
            toasts += c + "\n";
    EXPECT_EQ(toasts, "") << "the data centre asked for files the bundle lacks";
    EXPECT_EQ(log.find("not loaded"), std::string::npos) << log;

    BossWarDomain* boss = dc->getBossWarDomain();
    EXPECT_EQ(boss->getFirstBossDistance(), 30000);
    EXPECT_EQ(boss->getNpcGapMax(), 2400);
    EXPECT_EQ(boss->getNpcGapMin(), 1000);
    // From the fourth fight on the upper gap bound is cut by 1000; it must stay above the lower
    // one.
    EXPECT_GT(boss->getNpcGapMax() - 1000, boss->getNpcGapMin());

    SkyWarDomain* sky = dc->getSkyWarDomain();
    EXPECT_EQ(sky->getHeroDuelHp(), 10);
    EXPECT_EQ(sky->getEnemyHitDamage(), 2);
    EXPECT_EQ(sky->getEnemyBaseHp(), 5);
    EXPECT_EQ(sky->getEnemyMaxHp(), 12);
    EXPECT_EQ(sky->getEnemyHpStep(), 3);
    EXPECT_EQ(sky->getDuelInterval(), 40000);
    // The start time comes before the minimum in the file; swapped, these two would trade places.
    EXPECT_FLOAT_EQ(sky->getEnemyMoveTimeStart(), 2.0f);
    EXPECT_FLOAT_EQ(sky->getEnemyMoveTimeMin(), 1.0f);
    EXPECT_FLOAT_EQ(sky->getEnemyMoveTimeStep(), 0.1f);
}

TEST_F(GeneratedTables, HoldExactlyTheRecordsTheLoadersRead) {
    // The loaders never look at the size, so a stray or missing column would go unnoticed there:
    // a 16-bit count, then records of 41 and 36 bytes.
    namespace fs = std::filesystem;
    struct Table {
        const char* path;
        uintmax_t record;
    };
    for (Table t : {Table{"data/db/boosWarDate.dat", 41}, Table{"data/db/skyWarDate.dat", 36}}) {
        fs::path file = fs::path(bundleDir) / t.path;
        ASSERT_TRUE(fs::is_regular_file(file)) << t.path;
        std::ifstream in(file, std::ios::binary);
        unsigned char count[2] = {};
        in.read(reinterpret_cast<char*>(count), 2);
        uintmax_t records = count[0] * 256u + count[1];
        EXPECT_GE(records, 1u) << t.path;
        EXPECT_EQ(fs::file_size(file), 2 + records * t.record) << t.path;
    }
}

} // namespace
