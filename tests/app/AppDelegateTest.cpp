#include "Classes/data/DataCenter.h"
#include "Classes/data/RobotManager.h"
#include "Classes/data/SaveDatabase.h"
#include "audio/AudioEngine.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "proj.linux/AppDelegate.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace kite;
using KiteAudio::AudioEngine;

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::string(::testing::TempDir()) + "/skyrun-app-" + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
        KTFileUtilsLinux::setWritableRoot(dir);
    }
    void TearDown() override {
        if (KTDirector::hasSharedDirector()) {
            KTDirector::sharedDirector()->end();
            KTDirector::sharedDirector()->mainLoop();
        }
        RobotManager::purgeInstance();
        DataCenter::purgeInstance();
        SaveDatabase::purgeInstance();
        SaveDatabase::clearRowReaders();
        AudioEngine::end();
        KTPoolManager::purgePoolManager();
        KTFileUtilsLinux::setWritableRoot("");
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string dir;
};

TEST_F(AppDelegateTest, BackgroundPausesAndForegroundResumesWhatTheSwitchesAllow) {
    AppDelegate app;
    KTDirector* director = KTDirector::sharedDirector();
    AudioEngine* audio = AudioEngine::sharedEngine();

    app.applicationDidEnterBackground();
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->areEffectsPaused());

    // Music switched off, sound on: only the effects come back.
    DataCenter::getInstance()->getSettingDomain().setIsMusicOn(false);
    DataCenter::getInstance()->getSettingDomain().setIsSoundOn(true);
    app.applicationWillEnterForeground();
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_FALSE(audio->areEffectsPaused());

    app.applicationDidEnterBackground();
    DataCenter::getInstance()->getSettingDomain().setIsMusicOn(true);
    DataCenter::getInstance()->getSettingDomain().setIsSoundOn(false);
    app.applicationWillEnterForeground();
    EXPECT_FALSE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->areEffectsPaused());
}

// Hidden and shown before the opening scene read the save: the handler reads it through the
// start-up path, so the saved switches count and no row is written before the read.
TEST_F(AppDelegateTest, ForegroundBeforeTheOpeningSceneReadsTheSaveFirst) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/saveDB.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table db_sheet (id integer primary key,value text);"
                           "insert into db_sheet values(0, '0'); insert into db_sheet values(1, "
                           "'1'); insert into db_sheet values(301, '77');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    AppDelegate app;
    AudioEngine* audio = AudioEngine::sharedEngine();
    app.applicationDidEnterBackground();
    ::testing::internal::CaptureStdout();
    app.applicationWillEnterForeground();
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_FALSE(audio->areEffectsPaused());
    size_t read = log.find("select ok!");
    ASSERT_NE(read, std::string::npos) << log;
    EXPECT_LT(read, log.find("insert ok.")) << log;
    EXPECT_EQ(DataCenter::getInstance()->getUserDomain().getGoldCount(), 77);
}

TEST_F(AppDelegateTest, OnlyOneApplicationMayExist) {
    AppDelegate app;
    EXPECT_EQ(KTApplication::sharedApplication(), &app);
    EXPECT_DEATH({ AppDelegate second; }, "sm_pSharedApplication");
}

} // namespace
