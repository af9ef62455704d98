/*
 * Tests that the application delegate pauses the director, the music and the effects when it goes
 * to the background, and that on return it brings back only what the saved music and sound
 * switches allow. Also tests that a second delegate aborts. Each test gets its own temporary
 * folder as the writable root, so the save database lives there. TearDown ends the director,
 * purges the data singletons and the audio engine, and deletes the folder. The tests play
 * generated tone files and read the effect's OpenAL source state through its handle.
 */
#include "kitetest/LogCapture.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/RobotManager.h"
#include "Classes/data/SaveDatabase.h"
#include "audio/AudioEngine.h"
#include "audio/backend/AudioEngine.h"
#include "audio/backend/KASoundEngine.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "proj.linux/AppDelegate.h"

#include "kitetest/SoundFiles.h"

#include <AL/al.h>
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
        // The process id in the folder name keeps test processes that run in parallel from sharing
        // a save database.
        dir = std::string(::testing::TempDir()) + "/skyrun-app-" + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
        KTFileUtilsLinux::setWritableRoot(dir);
    }
    void TearDown() override {
        // The guard means teardown only ends a director that already exists, and it runs one
        // mainLoop pass after end().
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
    const std::string music = dir + "/music.wav", effect = dir + "/effect.wav";
    // A mono 16-bit PCM WAV at 22050 Hz lasting 5 seconds is long enough to still be playing when
    // the states are checked.
    ASSERT_TRUE(kitetest::writeTone(music, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 5.0));
    ASSERT_TRUE(kitetest::writeTone(effect, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 5.0));
    AppDelegate app;
    KTDirector* director = KTDirector::sharedDirector();
    AudioEngine* audio = AudioEngine::sharedEngine();
    audio->playBackgroundMusic(music.c_str(), true);
    const uint32_t played = audio->playEffect(effect.c_str());
    KiteAudio::backend::AudioEngine* back = KiteAudio::backend::AudioEngine::sharedEngine();
    ASSERT_TRUE(back->isBackgroundMusicPlaying());
    // The lambda asks OpenAL for the state of the source behind the effect's handle each time it
    // runs, so the same effect can be followed through pause and resume.
    auto effectState = [&] {
        ALint state = 0;
        alGetSourcei(KiteAudio::KASoundEngine::sourceIdOfHandle(played), AL_SOURCE_STATE, &state);
        return state;
    };
    ASSERT_EQ(effectState(), AL_PLAYING);

    // Going to the background pauses everything, whatever the switches say; the switches only
    // matter on the way back.
    app.applicationDidEnterBackground();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(back->isBackgroundMusicPlaying());
    EXPECT_EQ(effectState(), AL_PAUSED);

    // Music switched off, sound on: only the effects come back.
    DataCenter::getInstance()->getSettingDomain().setIsMusicOn(false);
    DataCenter::getInstance()->getSettingDomain().setIsSoundOn(true);
    app.applicationWillEnterForeground();
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(back->isBackgroundMusicPlaying());
    EXPECT_EQ(effectState(), AL_PLAYING);

    // This round uses the opposite switches: the music resumes and the effect stays paused.
    app.applicationDidEnterBackground();
    DataCenter::getInstance()->getSettingDomain().setIsMusicOn(true);
    DataCenter::getInstance()->getSettingDomain().setIsSoundOn(false);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(back->isBackgroundMusicPlaying());
    EXPECT_EQ(effectState(), AL_PAUSED);
}

// Hidden and shown before the opening scene read the save: the handler reads it through the
// start-up path, so the saved switches count and no row is written before the read.
TEST_F(AppDelegateTest, ForegroundBeforeTheOpeningSceneReadsTheSaveFirst) {
    // The save is written before the delegate exists. The test later expects row 301's value, 77,
    // to come back as the gold count.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/saveDB.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table db_sheet (id integer primary key,value text);"
                           "insert into db_sheet values(0, '0'); insert into db_sheet values(1, "
                           "'1'); insert into db_sheet values(301, '77');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const std::string music = dir + "/music.wav", effect = dir + "/effect.wav";
    ASSERT_TRUE(kitetest::writeTone(music, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 5.0));
    ASSERT_TRUE(kitetest::writeTone(effect, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 5.0));
    AppDelegate app;
    AudioEngine* audio = AudioEngine::sharedEngine();
    audio->playBackgroundMusic(music.c_str(), true);
    const uint32_t played = audio->playEffect(effect.c_str());
    app.applicationDidEnterBackground();
    // The log is captured only around the foreground call, so the positions of the select and
    // insert messages compare what that call did.
    kitetest::captureLog();
    app.applicationWillEnterForeground();
    std::string log = kitetest::capturedLog();
    // Saved: music off, sound on.
    EXPECT_FALSE(KiteAudio::backend::AudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    ALint state = 0;
    alGetSourcei(KiteAudio::KASoundEngine::sourceIdOfHandle(played), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    size_t read = log.find("select ok!");
    ASSERT_NE(read, std::string::npos) << log;
    // If nothing was inserted, find returns npos, the largest size_t, so any found read position
    // is smaller and the check passes.
    EXPECT_LT(read, log.find("insert ok.")) << log;
    EXPECT_EQ(DataCenter::getInstance()->getUserDomain().getGoldCount(), 77);
}

TEST_F(AppDelegateTest, OnlyOneApplicationMayExist) {
    AppDelegate app;
    // The first delegate registers itself as the shared application.
    EXPECT_EQ(KTApplication::sharedApplication(), &app);
    // EXPECT_DEATH builds the second delegate in a child process, and the abort message must
    // mention sm_pSharedApplication; the first delegate in this process is untouched.
    EXPECT_DEATH({ AppDelegate second; }, "sm_pSharedApplication");
}

} // namespace
